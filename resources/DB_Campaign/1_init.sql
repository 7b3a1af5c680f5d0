-- The database of one campaign. Column types follow the row classes: booleans and
-- integers INTEGER, texts and dates TEXT (dates as the connection writes them).
-- Identifiers compare exactly (binary collation). Apart from the keys and the
-- recipients' State, every column accepts NULL: some writers name only a few columns.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

CREATE TABLE Send (
    ID TEXT NOT NULL PRIMARY KEY,
    Type INTEGER,
    CampaignID TEXT,
    RoutingID TEXT,
    AuthID TEXT,
    Kind INTEGER,
    TotalEmailCount INTEGER,
    SentDate TEXT,
    ProgressSentEmailCount INTEGER,
    ProgressBounceCount INTEGER,
    RejectedReason INTEGER,
    OpenCount INTEGER,
    UnsubscribeCount INTEGER,
    BounceCount INTEGER,
    AbuseCount INTEGER,
    State INTEGER,
    Credits INTEGER,
    SendSetting_ID TEXT
);

CREATE TABLE SendSetting (
    ID TEXT NOT NULL PRIMARY KEY,
    TextualContentKind INTEGER,
    UnsubscriptionKind INTEGER,
    UnsubscriptionEmailAdmin TEXT,
    UnsubscriptionLanguage TEXT,
    UnsubscriptionTemplate INTEGER,
    EmailFrom TEXT,
    AliasFrom TEXT,
    EmailTo TEXT,
    AliasTo TEXT,
    EmailReplyTo TEXT,
    AliasReplyTo TEXT,
    CopyFromToReplyTo INTEGER,
    EmailCC TEXT,
    AliasCC TEXT,
    Subject TEXT,
    Priority INTEGER,
    MonitorEvents INTEGER,
    Authenticated INTEGER,
    GoogleAnalyticsActivated INTEGER,
    GoogleAnalyticsSource TEXT,
    GoogleAnalyticsMedium TEXT,
    GoogleAnalyticsName TEXT,
    SplitMessageKind INTEGER,
    SplitPercent INTEGER,
    SplitDelay INTEGER,
    SplitDelayKind INTEGER,
    SplitTriggerKind INTEGER,
    RequestedSendDate TEXT,
    ForwardTemplate INTEGER,
    WebCopyKind INTEGER,
    UnsubscribeLinkNeeded INTEGER,
    AdvancedFieldsUsed INTEGER,
    Company TEXT,
    TrackingDomain TEXT,
    SendingDomain TEXT,
    ObjectDomain TEXT,
    UseCustomDomain INTEGER
);

CREATE TABLE Content (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    Updated INTEGER,
    URI TEXT,
    UpdatedThumbnail INTEGER,
    UpdatedFull INTEGER,
    HtmlContentLastUpdate TEXT,
    TextContentHtmlBaseDate TEXT,
    EditorUsed INTEGER,
    Send_ID TEXT
);
CREATE INDEX Content_Send_ID ON Content (Send_ID);

CREATE TABLE Link (
    ID TEXT NOT NULL PRIMARY KEY,
    DisplayName TEXT,
    TrackingID TEXT,
    Kind INTEGER,
    URL TEXT,
    GoogleAnalyticsContent TEXT,
    XPath TEXT,
    Content_ID TEXT
);
CREATE INDEX Link_Content_ID ON Link (Content_ID);

CREATE TABLE Object (
    ID TEXT NOT NULL PRIMARY KEY,
    SourceType INTEGER,
    StorageType INTEGER,
    Updated INTEGER,
    UpdatedOriginal INTEGER,
    UpdatedModified INTEGER,
    URI TEXT,
    XPath TEXT,
    Send_ID TEXT
);
CREATE INDEX Object_Send_ID ON Object (Send_ID);

CREATE TABLE Attachment (
    ID TEXT NOT NULL PRIMARY KEY,
    Updated INTEGER,
    URI TEXT,
    Send_ID TEXT
);
CREATE INDEX Attachment_Send_ID ON Attachment (Send_ID);

CREATE TABLE TestEmail (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT
);

CREATE TABLE TestRecipient (
    Recipient_ID TEXT NOT NULL,
    LocalPart TEXT,
    Domain TEXT,
    Send_ID TEXT NOT NULL,
    PRIMARY KEY (Recipient_ID, Send_ID)
);
CREATE INDEX TestRecipient_Send_ID ON TestRecipient (Send_ID);

CREATE TABLE SendPreview (
    ID TEXT NOT NULL PRIMARY KEY,
    Send_ID TEXT,
    PreviewEngine_ID TEXT,
    CreationDate TEXT,
    State INTEGER,
    HtmlContentLastUpdate TEXT
);
CREATE INDEX SendPreview_Send_ID ON SendPreview (Send_ID);

CREATE TABLE Preview (
    ID TEXT NOT NULL PRIMARY KEY,
    Type INTEGER,
    Picture TEXT,
    Name TEXT,
    IsNoImage INTEGER,
    SendPreview_ID TEXT,
    State INTEGER,
    IsWebmail INTEGER
);
CREATE INDEX Preview_SendPreview_ID ON Preview (SendPreview_ID);

CREATE TABLE "Recipient" ("ID" TEXT NOT NULL PRIMARY KEY, "Index" INTEGER, "State" INTEGER NOT NULL, "LocalPart" TEXT, "Domain" TEXT, "ListOrigin" TEXT, "ContactOrigin" TEXT, "Activity" INTEGER, "Picture" TEXT, "Send_ID" TEXT);

CREATE TABLE "ExcludeRecipient" ("ID" TEXT NOT NULL PRIMARY KEY, "Index" INTEGER, "State" INTEGER NOT NULL, "LocalPart" TEXT, "Domain" TEXT, "ListOrigin" TEXT, "ContactOrigin" TEXT, "Activity" INTEGER, "Picture" TEXT, "Send_ID" TEXT);

CREATE TABLE RecipientField (
    ID TEXT NOT NULL PRIMARY KEY,
    "Index" INTEGER,
    Caption TEXT,
    Type INTEGER,
    Kind INTEGER,
    ActivityKind INTEGER
);

CREATE TABLE WizardContent (
    ID TEXT NOT NULL PRIMARY KEY,
    ResponsiveActivated INTEGER,
    DeskWidth INTEGER,
    AlignCenter INTEGER,
    PaddingModules INTEGER,
    BorderTemplate INTEGER,
    BorderModules INTEGER,
    LineHeight INTEGER,
    FontFamilyAllElements TEXT,
    FontFamilyTexts TEXT,
    FontFamilyButtons TEXT,
    FontFamilyLinks TEXT,
    FontSizeAllElements TEXT,
    FontSizeTexts TEXT,
    FontSizeButtons TEXT,
    FontSizeLinks TEXT,
    SelectedItemPoliceIndex INTEGER,
    SelectedItemSizeIndex INTEGER,
    StyleTheme1 INTEGER,
    StyleTheme2 INTEGER,
    StyleTheme3 INTEGER,
    Theme_ID INTEGER,
    GeneralBackground TEXT,
    GeneralBackgroundCustom INTEGER,
    MainContainerBackground TEXT,
    MainContainerBackgroundCustom INTEGER,
    MainContainerBorder TEXT,
    MainContainerBorderCustom INTEGER,
    ModulesBackground TEXT,
    ModulesBackgroundCustom INTEGER,
    ModulesBorder TEXT,
    ModulesBorderCustom INTEGER,
    ButtonsBackground TEXT,
    ButtonsBackgroundCustom INTEGER,
    ButtonsBorder TEXT,
    ButtonsBorderCustom INTEGER,
    Links TEXT,
    LinksCustom INTEGER,
    TextModules TEXT,
    TextModulesCustom INTEGER,
    TextTerms TEXT,
    TextTermsCustom INTEGER,
    TextButtons TEXT,
    TextButtonsCustom INTEGER,
    UnsubscriptionKind INTEGER,
    UnsubscriptionTemplate INTEGER,
    UnsubscriptionEmailAdmin TEXT,
    UnsubscriptionUserWebSiteLink TEXT,
    ForwardTemplate INTEGER,
    WebCopyKind INTEGER,
    WebCopieUserWebSiteLink TEXT
);

CREATE TABLE RecipientsSource (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    List TEXT,
    Filter TEXT,
    ImportDate TEXT
);

CREATE TABLE FilterAddress (
    ID TEXT NOT NULL PRIMARY KEY,
    Domain TEXT,
    LocalPart TEXT,
    InsertionDate TEXT,
    Kind INTEGER,
    KindInfo TEXT,
    Recipient TEXT,
    Send_ID TEXT
);

CREATE TABLE LinkActivity (
    ID TEXT NOT NULL PRIMARY KEY,
    Day TEXT,
    Count INTEGER,
    CountDistinct INTEGER,
    Link_ID TEXT
);

CREATE TABLE SendActivity (
    ID TEXT NOT NULL PRIMARY KEY,
    Day TEXT,
    Send_ID TEXT
);

CREATE TABLE SendItemActivity (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    Count INTEGER,
    CountDistinct INTEGER,
    SendActivity_ID TEXT
);
