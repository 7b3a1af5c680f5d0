-- The tables of the global activity database that the events road reads and writes,
-- as the tests build them.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

CREATE TABLE CampaignIDs (ShortCampaignID INTEGER NOT NULL, CampaignID TEXT NOT NULL, DisplayName TEXT,
                          PRIMARY KEY (ShortCampaignID, CampaignID, DisplayName));
CREATE TABLE SendIDs (ShortSendID INTEGER NOT NULL, SendID TEXT NOT NULL, Kind INTEGER, ShortCampaignID INTEGER,
                      PRIMARY KEY (ShortSendID, SendID));
CREATE TABLE ListIDs (ShortListID INTEGER NOT NULL, ListID TEXT NOT NULL, DisplayName TEXT,
                      PRIMARY KEY (ShortListID, ListID));
CREATE TABLE EmailIDs (EmailID INTEGER NOT NULL, Email TEXT NOT NULL, PRIMARY KEY (EmailID, Email));
CREATE TABLE UrlIDs (UrlID INTEGER NOT NULL PRIMARY KEY, Url TEXT, Kind INTEGER, DisplayName TEXT);
CREATE TABLE GeolocationIDs (ShortGeolocationID INTEGER NOT NULL, Longitude REAL, Latitude REAL, City TEXT,
                             PRIMARY KEY (ShortGeolocationID, Longitude, Latitude, City));
CREATE TABLE ShortListIDsCampaignIDs (ShortListID INTEGER NOT NULL, CampaignID TEXT NOT NULL,
                                      PRIMARY KEY (ShortListID, CampaignID));
CREATE TABLE StatCampaignsTotal (ShortCampaignID INTEGER NOT NULL, RecipientCount INTEGER, SentDate TEXT,
                                 OpenCount INTEGER, OpenDistinctCount INTEGER, ClickCount INTEGER,
                                 ClickDistinctCount INTEGER, BounceCount INTEGER, UnsubscribeCount INTEGER,
                                 AbuseCount INTEGER, Test INTEGER NOT NULL, PRIMARY KEY (ShortCampaignID, Test));
CREATE TABLE SplitStat (CampaignID TEXT NOT NULL, SendID TEXT NOT NULL, RecipientCount INTEGER, OpenCount INTEGER,
                        OpenDistinctCount INTEGER, ClickCount INTEGER, ClickDistinctCount INTEGER, LimitDate TEXT,
                        PRIMARY KEY (CampaignID, SendID));
CREATE TABLE Items (ItemID TEXT NOT NULL, ParentID TEXT, ServerID TEXT, Type INTEGER NOT NULL,
                    Version INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (ItemID, Type));
CREATE INDEX ItemsServerID ON Items (ServerID);
CREATE TABLE ItemsInfo (ID TEXT NOT NULL PRIMARY KEY, LastUpdate TEXT);
