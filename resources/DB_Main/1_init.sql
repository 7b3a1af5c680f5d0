-- The main database of an account. Column types follow the row classes: booleans and
-- integers INTEGER, texts and dates TEXT (dates as the connection writes them).

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

CREATE TABLE EmailCorrection (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT,
    Correction TEXT
);

CREATE TABLE InputHistory (
    User_ID TEXT NOT NULL,
    Name TEXT NOT NULL,
    Category TEXT NOT NULL,
    HistoryDate TEXT,
    PRIMARY KEY (User_ID, Name, Category)
);

CREATE TABLE TestContact (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT,
    User_ID TEXT
);
CREATE INDEX TestContact_User_ID ON TestContact (User_ID);

CREATE TABLE User (
    ID TEXT NOT NULL PRIMARY KEY,
    Rights INTEGER,
    ModificationDate TEXT,
    ModificationUser TEXT,
    UserSetting_ID TEXT
);

CREATE TABLE UserSetting (
    ID TEXT NOT NULL PRIMARY KEY,
    DoNotAskAgainForwardLink INTEGER,
    DoNotAskAgainSplitInsufficientSamples INTEGER,
    DoNotAskAgainSplitInsufficientRecipients INTEGER,
    DoNotAskAgainPrintLink INTEGER,
    DoNotAskAgainWebCopyLink INTEGER,
    DoNotAskAgainSendConfirmation INTEGER,
    DoNotAskAgainNoTestInRecipients INTEGER,
    DoNotAskAgainUnsubscribeLink INTEGER,
    SendTimeZoneOffset INTEGER,
    SplitActivated INTEGER,
    GoogleAnalyticsActivated INTEGER,
    UITimeZone TEXT,
    StatIsTestIncluded INTEGER,
    ApiActivated INTEGER,
    MagentoActivated INTEGER,
    PreviewActivated INTEGER,
    PrestaShopActivated INTEGER,
    WordPressActivated INTEGER,
    FormBuilderActivated INTEGER,
    TrellaneActivated INTEGER
);

CREATE TABLE ListSyncSetting (
    ID TEXT NOT NULL PRIMARY KEY,
    DisplayName TEXT,
    Kind INTEGER,
    UrlPath TEXT,
    Key TEXT,
    ShopSettings_ID TEXT
);

CREATE TABLE ShopSettings (
    ID TEXT NOT NULL PRIMARY KEY,
    OptinSync INTEGER,
    UsersSync INTEGER,
    ThemeSync INTEGER,
    BlogContent INTEGER,
    MediaContent INTEGER,
    RssData INTEGER,
    RssUrl TEXT,
    RssMax INTEGER,
    ThemeColor1 TEXT,
    ThemeColor2 TEXT,
    ThemeColor3 TEXT,
    ThemeColor4 TEXT
);

CREATE TABLE CampSettings (
    ID TEXT NOT NULL PRIMARY KEY,
    RemoveDuplicate INTEGER,
    Authenticated INTEGER,
    AlwaysAskDomain INTEGER,
    MonitorEvents INTEGER,
    UseCustomDomain INTEGER,
    EmailFrom TEXT,
    EmailReplyTo TEXT,
    AliasReplyTo TEXT,
    GoogleAnalyticsActivated INTEGER,
    GoogleAnalyticsMedium TEXT,
    GoogleAnalyticsName TEXT,
    GoogleAnalyticsSource TEXT,
    SplitMessageKind INTEGER,
    UseRavensight INTEGER
);
