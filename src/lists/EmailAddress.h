#pragma once

#include <QString>

// E-mail address values.
class EmailAddress
{
public:
    EmailAddress() = delete;

    // The address of a local part and a domain, each lower-cased and trimmed of blanks
    // and tabs: "local@domain" when both are non-empty, otherwise the non-empty one,
    // otherwise a null text.
    static QString emailAddressStringFromLocalpart(const QString& localPart, const QString& andDomain);
};
