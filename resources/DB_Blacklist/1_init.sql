-- The database of one blacklist: unsubscribers and complaints, deleted softly
-- (Deleted = 1). Addresses compare without regard to ASCII case, so a later report of
-- the same address finds (and revives) its row whatever case it was written in.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn DATETIME,
    Description TEXT
);

CREATE TABLE Unsubscriber (
    ID TEXT NOT NULL PRIMARY KEY,
    "Index" INTEGER,
    LocalPart TEXT COLLATE NOCASE,
    Domain TEXT COLLATE NOCASE,
    CreationDate DATETIME,
    FeedbackDate DATETIME,
    LastCampaign_ID TEXT,
    LastCampaignName TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Unsubscriber_Address ON Unsubscriber (LocalPart, Domain);

CREATE TABLE Complaint (
    ID TEXT NOT NULL PRIMARY KEY,
    "Index" INTEGER,
    LocalPart TEXT COLLATE NOCASE,
    Domain TEXT COLLATE NOCASE,
    CreationDate DATETIME,
    FeedbackDate DATETIME,
    LastCampaign_ID TEXT,
    LastCampaignName TEXT,
    Deleted INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Complaint_Address ON Complaint (LocalPart, Domain);
