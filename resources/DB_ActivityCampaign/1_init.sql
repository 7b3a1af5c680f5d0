-- The activity database of one sent campaign. Numbers of addresses, sends, URLs,
-- lists and places are the short numbers of the account's global activity database;
-- dates are TEXT as the connection writes them (UTC).

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

CREATE TABLE Emails (
    EmailID INTEGER NOT NULL,
    ShortSendID INTEGER NOT NULL DEFAULT 0,
    OpenCount INTEGER NOT NULL DEFAULT 0,
    LastOpenDate TEXT,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    LastClickDate TEXT,
    Unsubscribe INTEGER NOT NULL DEFAULT 0,
    Bounce INTEGER NOT NULL DEFAULT 0,
    Abuse INTEGER NOT NULL DEFAULT 0,
    OpenDesktop INTEGER NOT NULL DEFAULT 0,
    OpenMobile INTEGER NOT NULL DEFAULT 0,
    ShortGeolocationID INTEGER,
    ShortListID INTEGER,
    OpenDurationCount INTEGER NOT NULL DEFAULT 0,
    OperatingSystem INTEGER,
    SoftwareOrBrowser INTEGER,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (EmailID, Test)
);

CREATE TABLE Timeframes (
    Year INTEGER NOT NULL,
    Month INTEGER NOT NULL,
    Day INTEGER NOT NULL,
    Hour INTEGER NOT NULL,
    OpenCount INTEGER NOT NULL DEFAULT 0,
    OpenDistinctCount INTEGER NOT NULL DEFAULT 0,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    AbuseCount INTEGER NOT NULL DEFAULT 0,
    AbuseDistinctCount INTEGER NOT NULL DEFAULT 0,
    UnsubscribeCount INTEGER NOT NULL DEFAULT 0,
    UnsubscribeDistinctCount INTEGER NOT NULL DEFAULT 0,
    BounceCount INTEGER NOT NULL DEFAULT 0,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Year, Month, Day, Hour, Test)
);

CREATE TABLE OpenDurations (
    Kind INTEGER NOT NULL,
    OpenDurationCount INTEGER NOT NULL DEFAULT 0,
    OpenDurationDistinctCount INTEGER NOT NULL DEFAULT 0,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (Kind, Test)
);

CREATE TABLE Urls (
    UrlID INTEGER NOT NULL,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UrlID, Test)
);

CREATE TABLE Links (
    LinkID TEXT NOT NULL PRIMARY KEY,
    UrlID INTEGER NOT NULL
);

CREATE TABLE Recipients (
    RecipientID TEXT NOT NULL PRIMARY KEY,
    EmailID INTEGER NOT NULL
);

CREATE TABLE Clicks (
    UrlID INTEGER NOT NULL,
    EmailID INTEGER NOT NULL,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UrlID, EmailID, Test)
);

CREATE TABLE Events (
    ShortSendID INTEGER NOT NULL,
    EmailID INTEGER NOT NULL,
    UrlID INTEGER,
    ShortGeolocationID INTEGER,
    ShortListID INTEGER,
    OperatingSystem INTEGER,
    SoftwareOrBrowser INTEGER,
    Date TEXT NOT NULL,
    Kind INTEGER NOT NULL,
    Test INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Events_Kind ON Events (Kind, Test);

CREATE TABLE LinksRecipients (
    ShortLinkID INTEGER NOT NULL,
    EmailID INTEGER NOT NULL,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    Test INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ShortLinkID, EmailID, Test)
);
