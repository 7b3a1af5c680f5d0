#include "LoginRecord.h"

#include "AccountStore.h"
#include "UserStore.h"

#include <QJsonArray>

namespace LoginRecord {
namespace {

void insertText(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

// Fields the client requires, with the values of a plain account; a row's details
// may change them.
QJsonObject accountDefaults()
{
    return {
        {QStringLiteral("CanInAppPurchased"), false},   {QStringLiteral("CloudSubscriptionKind"), 0},
        {QStringLiteral("CreditsSubscriptionKind"), 0}, {QStringLiteral("DomainCredits"), 0},
        {QStringLiteral("CloudInvitedUserCount"), 0},   {QStringLiteral("CloudUserCount"), 1},
        {QStringLiteral("InitialCredits"), 0},          {QStringLiteral("CanUnlockSignature"), false},
        {QStringLiteral("CloudImgLimit"), 0},           {QStringLiteral("CurrentCurrencyPlacement"), 0},
        {QStringLiteral("Domains"), QJsonArray()},      {QStringLiteral("InAppShops"), QJsonArray()},
    };
}

QJsonObject licenseDefaults()
{
    return {
        {QStringLiteral("IsLimited"), false},      {QStringLiteral("CanSendCampaigns"), true},
        {QStringLiteral("YearCreditsUsed"), 0},    {QStringLiteral("MonthCreditsUsed"), 0},
        {QStringLiteral("domains"), QJsonArray()},
    };
}

void merge(QJsonObject& into, const QJsonObject& from)
{
    for (auto it = from.constBegin(); it != from.constEnd(); ++it)
        into.insert(it.key(), it.value());
}

QJsonObject licenseFields(const LicenseRow& license)
{
    QJsonObject object = licenseDefaults();
    merge(object, license.details);
    object.insert(QStringLiteral("Id"), license.id);
    object.insert(QStringLiteral("Key"), license.key);
    object.insert(QStringLiteral("Credits"), license.credits);
    object.insert(QStringLiteral("IsAdmin"), license.isAdmin);
    object.insert(QStringLiteral("State"), license.state);
    object.insert(QStringLiteral("CreationDate"), license.createdAt);
    return object;
}

QJsonObject accountObject(Database& database, const AccountRow& account, const QString& userId)
{
    QJsonObject object = accountDefaults();
    merge(object, account.details);
    object.insert(QStringLiteral("id"), account.id);
    object.insert(QStringLiteral("CurrentCurrency"), account.currency);
    insertText(object, QStringLiteral("DisplayName"), account.displayName);
    object.insert(QStringLiteral("CreationDate"), account.createdAt);

    const UserStore users(database);
    QJsonArray guests;
    for (const LicenseRow& other : AccountStore(database).licensesOfAccount(account.id)) {
        if (other.userId == userId)
            continue;
        QJsonObject guest = licenseFields(other);
        if (const std::optional<UserRow> user = users.findById(other.userId))
            guest.insert(QStringLiteral("User"), userSummary(*user));
        guests.append(guest);
    }
    object.insert(QStringLiteral("Guests"), guests);
    return object;
}

} // namespace

QJsonObject userSummary(const UserRow& user)
{
    QJsonObject object{{QStringLiteral("ID"), user.id}, {QStringLiteral("Username"), user.username}};
    insertText(object, QStringLiteral("Firstname"), user.firstname);
    insertText(object, QStringLiteral("Lastname"), user.lastname);
    return object;
}

QJsonObject build(Database& database, const UserRow& user, const QString& token)
{
    QJsonObject login = userSummary(user);
    login.insert(QStringLiteral("Token"), token);
    insertText(login, QStringLiteral("Country"), user.country);
    insertText(login, QStringLiteral("Phone"), user.phone);
    insertText(login, QStringLiteral("Company"), user.company);
    insertText(login, QStringLiteral("Address1"), user.address1);
    insertText(login, QStringLiteral("ZipCode"), user.zipCode);
    insertText(login, QStringLiteral("City"), user.city);
    insertText(login, QStringLiteral("Address2"), user.address2);
    if (user.gender)
        login.insert(QStringLiteral("Gender"), *user.gender);
    if (user.stateCode)
        login.insert(QStringLiteral("State"), *user.stateCode);
    login.insert(QStringLiteral("S3"), 0);
    login.insert(QStringLiteral("FirstConnection"), 0);

    const AccountStore accounts(database);
    QJsonArray licenses;
    for (const LicenseRow& license : accounts.licensesOfUser(user.id)) {
        QJsonObject object = licenseFields(license);
        if (const std::optional<AccountRow> account = accounts.account(license.accountId))
            object.insert(QStringLiteral("Account"), accountObject(database, *account, user.id));
        licenses.append(object);
    }
    login.insert(QStringLiteral("licenses"), licenses);
    return login;
}

} // namespace LoginRecord
