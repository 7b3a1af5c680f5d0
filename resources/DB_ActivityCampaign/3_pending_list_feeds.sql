-- The addresses a consolidation counted as unsubscribed (Kind 0), complaining (1) or
-- bounced (2, Info: the bounce's kind) and has yet to hand to the blacklists and the
-- bounce list. Written in the transaction of the campaign's rows and removed once the
-- lists hold them: a run stopped in between feeds them on the next run.
CREATE TABLE IF NOT EXISTS PendingListFeeds (
    Kind INTEGER NOT NULL,
    EmailID INTEGER NOT NULL,
    Info INTEGER,
    PRIMARY KEY (Kind, EmailID)
) WITHOUT ROWID;
