-- The global activity database of an account: the maps of the service's long
-- identifiers to short numbers, the totals and split figures of the campaigns, the
-- items the events synchronisation follows and the saved report filters. Texts and
-- dates are TEXT (dates as the connection writes them); short numbers are INTEGER,
-- so that a number compared as quoted text still matches.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

-- A campaign may have several rows: one per name it was mapped under.
CREATE TABLE CampaignIDs (
    ShortCampaignID INTEGER NOT NULL,
    CampaignID TEXT NOT NULL,
    DisplayName TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (ShortCampaignID, CampaignID, DisplayName)
);
CREATE INDEX CampaignIDs_CampaignID ON CampaignIDs (CampaignID);

CREATE TABLE SendIDs (
    ShortSendID INTEGER NOT NULL PRIMARY KEY,
    SendID TEXT NOT NULL UNIQUE,
    Kind INTEGER,
    ShortCampaignID INTEGER NOT NULL
);
CREATE INDEX SendIDs_ShortCampaignID ON SendIDs (ShortCampaignID);

CREATE TABLE ListIDs (
    ShortListID INTEGER NOT NULL PRIMARY KEY,
    ListID TEXT NOT NULL UNIQUE,
    DisplayName TEXT NOT NULL DEFAULT ''
);

-- Millions of rows: the number is the row identifier, the address has one index.
CREATE TABLE EmailIDs (
    EmailID INTEGER NOT NULL PRIMARY KEY,
    Email TEXT NOT NULL UNIQUE
);

CREATE TABLE UrlIDs (
    UrlID INTEGER NOT NULL PRIMARY KEY,
    Url TEXT NOT NULL DEFAULT '',
    Kind INTEGER NOT NULL,
    DisplayName TEXT NOT NULL DEFAULT ''
);

CREATE TABLE GeolocationIDs (
    ShortGeolocationID INTEGER NOT NULL PRIMARY KEY,
    Longitude REAL NOT NULL,
    Latitude REAL NOT NULL,
    City TEXT NOT NULL DEFAULT ''
);
CREATE INDEX GeolocationIDs_Place ON GeolocationIDs (Latitude, Longitude, City);

CREATE TABLE ShortListIDsCampaignIDs (
    ShortListID INTEGER NOT NULL,
    CampaignID TEXT NOT NULL,
    PRIMARY KEY (ShortListID, CampaignID)
);
CREATE INDEX ShortListIDsCampaignIDs_CampaignID ON ShortListIDsCampaignIDs (CampaignID);

CREATE TABLE LinkIDs (
    ShortLinkID INTEGER,
    LinkID TEXT,
    URL TEXT,
    Kind INTEGER,
    DisplayName TEXT,
    UrlID INTEGER
);
CREATE INDEX LinkIDs_LinkID ON LinkIDs (LinkID);

CREATE TABLE StatCampaignsTotal (
    ShortCampaignID INTEGER NOT NULL,
    RecipientCount INTEGER NOT NULL DEFAULT 0,
    SentDate TEXT,
    OpenCount INTEGER NOT NULL DEFAULT 0,
    OpenDistinctCount INTEGER NOT NULL DEFAULT 0,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    BounceCount INTEGER NOT NULL DEFAULT 0,
    UnsubscribeCount INTEGER NOT NULL DEFAULT 0,
    AbuseCount INTEGER NOT NULL DEFAULT 0,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ShortCampaignID, Test)
);
CREATE INDEX StatCampaignsTotal_SentDate ON StatCampaignsTotal (SentDate);

CREATE TABLE SplitStat (
    CampaignID TEXT NOT NULL,
    SendID TEXT NOT NULL,
    RecipientCount INTEGER NOT NULL DEFAULT 0,
    OpenCount INTEGER NOT NULL DEFAULT 0,
    OpenDistinctCount INTEGER NOT NULL DEFAULT 0,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    LimitDate TEXT,
    PRIMARY KEY (CampaignID, SendID)
);

CREATE TABLE Items (
    ItemID TEXT NOT NULL,
    ParentID TEXT,
    ServerID TEXT,
    Type INTEGER NOT NULL,
    Version INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemID, Type)
);
CREATE INDEX Items_ServerID ON Items (ServerID);
CREATE INDEX Items_ParentID ON Items (ParentID);

CREATE TABLE ItemsInfo (
    ID TEXT NOT NULL PRIMARY KEY,
    LastUpdate TEXT
);

CREATE TABLE FilterStat (
    ID TEXT NOT NULL PRIMARY KEY,
    DisplayName TEXT,
    CreationAuthor TEXT,
    CreationDate TEXT,
    ModificationAuthor TEXT,
    ModificationDate TEXT
);

CREATE TABLE FilterStatCriterion (
    ID TEXT NOT NULL PRIMARY KEY,
    NumOrder INTEGER NOT NULL DEFAULT 0,
    Operator INTEGER NOT NULL DEFAULT 0,
    Kind INTEGER NOT NULL DEFAULT 0,
    PrimaryOperation INTEGER NOT NULL DEFAULT 0,
    PrimaryOperand TEXT,
    SecondaryOperand TEXT,
    FilterStat_ID TEXT NOT NULL
);
CREATE INDEX FilterStatCriterion_FilterStat_ID ON FilterStatCriterion (FilterStat_ID);
