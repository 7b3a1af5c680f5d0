#pragma once

#include <QString>

// What the requests of an open account carry: its identifiers and credentials. The
// session layer reads them from the account's record and hands them down to the areas
// between it and the API (report exports), which never include the session layer.
struct APISessionFacts
{
    QString loginID;
    QString accountID;
    QString token;
    QString licenseID;
    QString licenseKey;
    // The account record's default image domain: addresses of the account's images.
    QString defaultImageDomain;
};
