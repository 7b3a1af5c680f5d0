#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Rows of the service's tables.

struct UserRow
{
    QString id;
    QString username;
    QString passwordHash;
    std::optional<QString> firstname;
    std::optional<QString> lastname;
    std::optional<QString> country;
    std::optional<QString> phone;
    std::optional<QString> company;
    std::optional<QString> language;
    int state = 1;
    QString createdAt;
    // The postal address the sending road asks of the account holder.
    std::optional<QString> address1;
    std::optional<QString> zipCode;
    std::optional<QString> city;
    std::optional<QString> address2;
    // 0 Mr, 1 Mrs.
    std::optional<qint64> gender;
    // The number of a state or province of the country.
    std::optional<qint64> stateCode;
};

struct AccountRow
{
    QString id;
    std::optional<QString> displayName;
    QString currency;
    // Answer fields kept as they are ("Domains", "Signature", "CloudUserCount"…).
    QJsonObject details;
    QString createdAt;
};

struct LicenseRow
{
    QString id;
    QString key;
    QString userId;
    QString accountId;
    qint64 credits = 0;
    bool isAdmin = false;
    int state = 1;
    // Answer fields kept as they are ("DefaultDomain", "TrackingHitURL"…).
    QJsonObject details;
    QString createdAt;
};

// Identifiers, tokens and the time written in rows.
namespace ServiceValues {

QString newId();
// 32 random bytes in URL-safe Base64.
QString newToken();
// 32 random hexadecimal digits.
QString newLicenseKey();
// Now, "yyyy-MM-ddTHH:mm:ssZ" in UTC.
QString now();
// An identifier taken from a path or a body: 1 to 64 characters of the short
// identifiers' alphabet (letters, digits, "-" and "_"). It names rows and, in the
// application, folders: "." and ".." are never one.
bool isIdentifier(const QString& text);
// A domain name of letters, digits and hyphens (see the rules in the definition).
bool isDomainName(const QString& text);
// The signature an account's record carries once it is on: its markup, ISO 8859-1
// text, in Base64.
QString accountSignature();

} // namespace ServiceValues
