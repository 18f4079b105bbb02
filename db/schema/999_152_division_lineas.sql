-- The split a line belongs to, by the ID of the divided table's first line as it was open:
-- IdDivision on the divided table's own lines and offset lines, IdDivisionParte on each part's
-- line. The closings share a part like its divided table's lines through them, whatever the
-- order of the numbers the documents took.
ALTER TABLE TiraAbierta ADD COLUMN IdDivision BIGINT;
ALTER TABLE TiraAbierta ADD COLUMN IdDivisionParte BIGINT;
ALTER TABLE Tira ADD COLUMN IdDivision BIGINT;
ALTER TABLE Tira ADD COLUMN IdDivisionParte BIGINT;
ALTER TABLE TiraZ ADD COLUMN IdDivision BIGINT;
ALTER TABLE TiraZ ADD COLUMN IdDivisionParte BIGINT;
