CREATE TABLE ExcludeRecipient (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT
);

CREATE INDEX SampleSentDate ON Sample (SentDate);

-- Rows named "locked" refuse to be deleted.
CREATE TRIGGER SampleLockedRows BEFORE DELETE ON Sample WHEN old.Name = 'locked'
BEGIN
    SELECT RAISE(ABORT, 'locked row');
END;
