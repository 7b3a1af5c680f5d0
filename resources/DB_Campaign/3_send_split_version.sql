-- A test or an inbox preview of a split campaign goes out once for message A and once
-- for message B; SplitVersion keeps which one a send carries ("A" or "B") so that the
-- campaign's sends can be told apart. Every other send, and every send stored before
-- the column, holds NULL and reads as it always did.
ALTER TABLE Send ADD COLUMN SplitVersion TEXT;
