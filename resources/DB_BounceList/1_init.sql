-- The account's bounce list: one row per bounced address, deleted softly
-- (Deleted = 1). Addresses compare without regard to ASCII case.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn DATETIME,
    Description TEXT
);

CREATE TABLE Bounce (
    ID TEXT NOT NULL PRIMARY KEY,
    "Index" INTEGER,
    Kind INTEGER,
    LocalPart TEXT COLLATE NOCASE,
    Domain TEXT COLLATE NOCASE,
    CreationDate DATETIME,
    FeedbackDate DATETIME,
    LastCampaign_ID TEXT,
    LastCampaignName TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Bounce_Address ON Bounce (LocalPart, Domain);
