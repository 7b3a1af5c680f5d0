-- The items whose events a consolidation counted into the campaign, with the version of
-- the changes it reached and the global records it left. Written in the transaction of
-- the campaign's rows: a run stopped before the global database was written finishes
-- that write from here instead of counting the same events again.
CREATE TABLE IF NOT EXISTS ConsolidatedItems (
    ItemID TEXT PRIMARY KEY NOT NULL,
    Version INTEGER NOT NULL,
    GlobalRecords BLOB
);
