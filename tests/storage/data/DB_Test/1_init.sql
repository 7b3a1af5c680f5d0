CREATE TABLE VersionInfo (
    version INTEGER NOT NULL PRIMARY KEY,
    AppliedOn TEXT,
    Description TEXT
);

CREATE TABLE Sample (
    ID TEXT NOT NULL PRIMARY KEY,
    Name TEXT,
    Active INTEGER,
    Checked INTEGER,
    Total INTEGER CHECK (Total >= 0),
    Quota INTEGER,
    SentDate TEXT,
    OpenDate TEXT,
    Score REAL
);
