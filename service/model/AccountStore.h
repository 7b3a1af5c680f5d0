#pragma once

#include "Records.h"

#include <QList>
#include <QString>

#include <optional>

class Database;

// Customer accounts and their account records (licenses).
class AccountStore
{
public:
    explicit AccountStore(Database& database)
        : m_database(database)
    {
    }

    bool createAccount(const AccountRow& account);
    bool createLicense(const LicenseRow& license);
    std::optional<AccountRow> account(const QString& id) const;
    // In order of creation.
    QList<LicenseRow> licensesOfUser(const QString& userId) const;
    QList<LicenseRow> licensesOfAccount(const QString& accountId) const;
    // The user whose open session the token is, when that user may work on the account
    // (holds one of its records); none otherwise.
    std::optional<QString> sessionUserOfAccount(const QString& token, const QString& accountId) const;
    // Replaces the account's answer fields.
    bool setDetails(const QString& accountId, const QJsonObject& details);
    // Adds to the credits of the user's record of the account.
    bool addCredits(const QString& userId, const QString& accountId, qint64 credits);

private:
    QList<LicenseRow> licensesWhere(const char* where, const QString& value) const;
    Database& m_database;
};
