CREATE TABLE InputHistory (
    User_ID TEXT NOT NULL,
    Name TEXT NOT NULL,
    Category TEXT NOT NULL,
    HistoryDate TEXT,
    PRIMARY KEY (User_ID, Name, Category)
);

CREATE TABLE Counter (
    ID INTEGER NOT NULL PRIMARY KEY,
    Label TEXT
);

CREATE TABLE Contact (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT
);

CREATE TABLE Recipient (
    ID TEXT NOT NULL PRIMARY KEY,
    Email TEXT
);
