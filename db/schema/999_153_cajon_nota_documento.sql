-- A cash machine's note of a cancellation's refund or of a modification's sale names the
-- document it is of by its whole key (department, series, number: the key of its hotel
-- postings' notes), and a modification's note the number of the document modified: the next
-- cancellation or modification of that document, on any terminal, settles a note that a stopped
-- terminal left.
ALTER TABLE CobrosCajonEnVuelo ADD COLUMN Documento VARCHAR(60);
ALTER TABLE CobrosCajonEnVuelo ADD COLUMN Modificado INTEGER;
