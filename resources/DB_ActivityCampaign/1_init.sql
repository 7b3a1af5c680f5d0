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

-- Totals of the Emails rows by kind (Test 0 real, 1 test) and of the Clicks rows by
-- URL, kept by triggers so that the report reads them without a pass over a million
-- address rows. Writers replace rows with upserts, which fire the update triggers.
CREATE TABLE EmailTotals (
    Test INTEGER NOT NULL PRIMARY KEY,
    OpenCount INTEGER NOT NULL DEFAULT 0,
    OpenDistinctCount INTEGER NOT NULL DEFAULT 0,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    BounceCount INTEGER NOT NULL DEFAULT 0,
    AbuseCount INTEGER NOT NULL DEFAULT 0,
    RecipientCount INTEGER NOT NULL DEFAULT 0,
    DesktopCount INTEGER NOT NULL DEFAULT 0,
    MobileCount INTEGER NOT NULL DEFAULT 0
);
INSERT INTO EmailTotals (Test) VALUES (0), (1);

CREATE TRIGGER Emails_totals_insert AFTER INSERT ON Emails BEGIN
    UPDATE EmailTotals SET OpenCount = OpenCount + NEW.OpenCount,
        OpenDistinctCount = OpenDistinctCount + (NEW.OpenCount > 0),
        ClickCount = ClickCount + NEW.ClickCount, ClickDistinctCount = ClickDistinctCount + (NEW.ClickCount > 0),
        BounceCount = BounceCount + (NEW.Bounce = 1), AbuseCount = AbuseCount + (NEW.Abuse = 1),
        RecipientCount = RecipientCount + 1, DesktopCount = DesktopCount + NEW.OpenDesktop,
        MobileCount = MobileCount + NEW.OpenMobile
    WHERE Test = (NEW.Test != 0);
END;
CREATE TRIGGER Emails_totals_delete AFTER DELETE ON Emails BEGIN
    UPDATE EmailTotals SET OpenCount = OpenCount - OLD.OpenCount,
        OpenDistinctCount = OpenDistinctCount - (OLD.OpenCount > 0),
        ClickCount = ClickCount - OLD.ClickCount, ClickDistinctCount = ClickDistinctCount - (OLD.ClickCount > 0),
        BounceCount = BounceCount - (OLD.Bounce = 1), AbuseCount = AbuseCount - (OLD.Abuse = 1),
        RecipientCount = RecipientCount - 1, DesktopCount = DesktopCount - OLD.OpenDesktop,
        MobileCount = MobileCount - OLD.OpenMobile
    WHERE Test = (OLD.Test != 0);
END;
CREATE TRIGGER Emails_totals_update AFTER UPDATE ON Emails BEGIN
    UPDATE EmailTotals SET OpenCount = OpenCount - OLD.OpenCount,
        OpenDistinctCount = OpenDistinctCount - (OLD.OpenCount > 0),
        ClickCount = ClickCount - OLD.ClickCount, ClickDistinctCount = ClickDistinctCount - (OLD.ClickCount > 0),
        BounceCount = BounceCount - (OLD.Bounce = 1), AbuseCount = AbuseCount - (OLD.Abuse = 1),
        RecipientCount = RecipientCount - 1, DesktopCount = DesktopCount - OLD.OpenDesktop,
        MobileCount = MobileCount - OLD.OpenMobile
    WHERE Test = (OLD.Test != 0);
    UPDATE EmailTotals SET OpenCount = OpenCount + NEW.OpenCount,
        OpenDistinctCount = OpenDistinctCount + (NEW.OpenCount > 0),
        ClickCount = ClickCount + NEW.ClickCount, ClickDistinctCount = ClickDistinctCount + (NEW.ClickCount > 0),
        BounceCount = BounceCount + (NEW.Bounce = 1), AbuseCount = AbuseCount + (NEW.Abuse = 1),
        RecipientCount = RecipientCount + 1, DesktopCount = DesktopCount + NEW.OpenDesktop,
        MobileCount = MobileCount + NEW.OpenMobile
    WHERE Test = (NEW.Test != 0);
END;

CREATE TABLE ClickTotals (
    UrlID INTEGER NOT NULL,
    Test INTEGER NOT NULL,
    ClickCount INTEGER NOT NULL DEFAULT 0,
    ClickDistinctCount INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (UrlID, Test)
);
CREATE TRIGGER Clicks_totals_insert AFTER INSERT ON Clicks BEGIN
    INSERT INTO ClickTotals (UrlID, Test, ClickCount, ClickDistinctCount)
        VALUES (NEW.UrlID, NEW.Test != 0, NEW.ClickCount, NEW.ClickDistinctCount)
        ON CONFLICT (UrlID, Test) DO UPDATE SET ClickCount = ClickCount + excluded.ClickCount,
            ClickDistinctCount = ClickDistinctCount + excluded.ClickDistinctCount;
END;
CREATE TRIGGER Clicks_totals_delete AFTER DELETE ON Clicks BEGIN
    UPDATE ClickTotals SET ClickCount = ClickCount - OLD.ClickCount,
        ClickDistinctCount = ClickDistinctCount - OLD.ClickDistinctCount
    WHERE UrlID = OLD.UrlID AND Test = (OLD.Test != 0);
END;
CREATE TRIGGER Clicks_totals_update AFTER UPDATE ON Clicks BEGIN
    UPDATE ClickTotals SET ClickCount = ClickCount - OLD.ClickCount,
        ClickDistinctCount = ClickDistinctCount - OLD.ClickDistinctCount
    WHERE UrlID = OLD.UrlID AND Test = (OLD.Test != 0);
    INSERT INTO ClickTotals (UrlID, Test, ClickCount, ClickDistinctCount)
        VALUES (NEW.UrlID, NEW.Test != 0, NEW.ClickCount, NEW.ClickDistinctCount)
        ON CONFLICT (UrlID, Test) DO UPDATE SET ClickCount = ClickCount + excluded.ClickCount,
            ClickDistinctCount = ClickDistinctCount + excluded.ClickDistinctCount;
END;
