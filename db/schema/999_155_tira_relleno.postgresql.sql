-- Room on each page of the day's lines for a new version of those a Z marks as posted, so that
-- the mark stays on its page (a HOT update) and adds nothing to the table's indexes.
ALTER TABLE Tira SET (fillfactor = 65);
