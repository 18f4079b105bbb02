-- The hotel database's business date, when the terminal reads it from SQL.
CREATE TABLE Pms_Hotels (
    FECHA DATE
);
