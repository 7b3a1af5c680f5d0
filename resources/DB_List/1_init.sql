-- The database of one contact list. Texts and identifiers TEXT, integers and booleans
-- INTEGER, dates DATETIME holding the connection's date text. Contact gets one TEXT
-- column per contact field, added when the field is created.

CREATE TABLE VersionInfo (
    Version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn DATETIME,
    Description TEXT
);

CREATE TABLE Contact ("ID" TEXT NOT NULL PRIMARY KEY, "Index" INTEGER, "State" INTEGER NOT NULL, "LocalPart" TEXT, "Domain" TEXT, "Activity" INTEGER, "Picture" TEXT, "SubscriptionDate" DATETIME, "UnsubscriptionDate" DATETIME);
-- Lookups and deletes by address (events consolidation, analyses) would otherwise
-- scan up to a million rows for each address.
CREATE INDEX Contact_Address ON Contact (LocalPart, Domain);

CREATE TABLE ExcludeContact ("ID" TEXT NOT NULL PRIMARY KEY, "Index" INTEGER, "State" INTEGER NOT NULL, "LocalPart" TEXT, "Domain" TEXT, "Activity" INTEGER, "Picture" TEXT, "SubscriptionDate" DATETIME, "UnsubscriptionDate" DATETIME);

CREATE TABLE ContactField (
    ID TEXT NOT NULL PRIMARY KEY,
    Caption TEXT,
    Type INTEGER,
    Kind INTEGER,
    "Index" INTEGER
);

CREATE TABLE Filter (
    ID TEXT NOT NULL PRIMARY KEY,
    DisplayName TEXT,
    CreationAuthor TEXT,
    CreationDate DATETIME,
    ModificationAuthor TEXT,
    ModificationDate DATETIME,
    LastCount INTEGER
);

CREATE TABLE FilterCriterion (
    ID TEXT NOT NULL PRIMARY KEY,
    NumOrder INTEGER,
    Operator INTEGER,
    Kind INTEGER,
    Target TEXT,
    PrimaryOperation TEXT,
    PrimaryOperand TEXT,
    SecondaryOperand TEXT,
    Filter_ID TEXT
);

CREATE TABLE ImportedSource (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    Source TEXT,
    Info TEXT,
    ImportDate DATETIME
);

CREATE TABLE Activity (
    ID TEXT NOT NULL PRIMARY KEY,
    Day DATETIME,
    ContactCount INTEGER
);

CREATE TABLE ItemActivity (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    Count INTEGER,
    CountDistinct INTEGER,
    Activity_ID TEXT
);

CREATE TABLE Form (
    ID TEXT NOT NULL PRIMARY KEY,
    Kind INTEGER,
    Name TEXT,
    CreationAuthor TEXT,
    CreationDate DATETIME,
    ModificationAuthor TEXT,
    ModificationDate DATETIME,
    Updated TEXT
);

CREATE TABLE FormSettings (
    ID TEXT NOT NULL PRIMARY KEY,
    Form_ID TEXT,
    DeskWidth INTEGER,
    AlignCenter INTEGER,
    PaddingModules INTEGER,
    BorderTemplate INTEGER,
    BorderModules INTEGER,
    LineHeight INTEGER,
    SelectedPolice TEXT,
    SelectedSize INTEGER,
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
    TwoCols INTEGER,
    FollowingPosition INTEGER,
    LabelAlign INTEGER,
    LabelSpacing INTEGER,
    LabelFontStyleUnderline INTEGER,
    LabelFontStyleItalic INTEGER,
    LabelFontStyleBold INTEGER
);

CREATE TABLE Image (
    ID TEXT NOT NULL PRIMARY KEY,
    Updated INTEGER,
    UpdatedOriginal INTEGER,
    UpdatedModified INTEGER,
    Filename TEXT,
    Form_ID TEXT
);
