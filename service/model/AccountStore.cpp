#include "AccountStore.h"
#include "UserStore.h"

#include "db/Database.h"

#include <QJsonDocument>

namespace {

QJsonObject objectOf(const QString& json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QString textOf(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

bool AccountStore::createAccount(const AccountRow& account)
{
    Database::Statement statement(m_database, "INSERT INTO accounts (id, display_name, currency, details, created_at) "
                                              "VALUES (?1, ?2, ?3, ?4, ?5)");
    statement.bind(1, account.id)
        .bind(2, account.displayName ? QVariant(*account.displayName) : QVariant())
        .bind(3, account.currency)
        .bind(4, textOf(account.details))
        .bind(5, account.createdAt.isEmpty() ? ServiceValues::now() : account.createdAt);
    return statement.run();
}

bool AccountStore::createLicense(const LicenseRow& license)
{
    Database::Statement statement(
        m_database, "INSERT INTO licenses (id, license_key, user_id, account_id, credits, is_admin, state, "
                    "details, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    statement.bind(1, license.id)
        .bind(2, license.key)
        .bind(3, license.userId)
        .bind(4, license.accountId)
        .bind(5, license.credits)
        .bind(6, license.isAdmin)
        .bind(7, license.state)
        .bind(8, textOf(license.details))
        .bind(9, license.createdAt.isEmpty() ? ServiceValues::now() : license.createdAt);
    return statement.run();
}

std::optional<AccountRow> AccountStore::account(const QString& id) const
{
    Database::Statement statement(m_database,
                                  "SELECT id, display_name, currency, details, created_at FROM accounts WHERE id = ?1");
    statement.bind(1, id);
    if (!statement.next())
        return std::nullopt;
    return AccountRow{statement.text(0), statement.optionalText(1), statement.text(2), objectOf(statement.text(3)),
                      statement.text(4)};
}

QList<LicenseRow> AccountStore::licensesWhere(const char* where, const QString& value) const
{
    const QByteArray sql = QByteArrayLiteral("SELECT id, license_key, user_id, account_id, credits, is_admin, state, "
                                             "details, created_at FROM licenses ") +
                           where + QByteArrayLiteral(" ORDER BY rowid");
    Database::Statement statement(m_database, sql.constData());
    statement.bind(1, value);
    QList<LicenseRow> licenses;
    while (statement.next()) {
        licenses.append({statement.text(0), statement.text(1), statement.text(2), statement.text(3),
                         statement.integer(4), statement.integer(5) != 0, static_cast<int>(statement.integer(6)),
                         objectOf(statement.text(7)), statement.text(8)});
    }
    return licenses;
}

QList<LicenseRow> AccountStore::licensesOfUser(const QString& userId) const
{
    return licensesWhere("WHERE user_id = ?1", userId);
}

std::optional<QString> AccountStore::sessionUserOfAccount(const QString& token, const QString& accountId) const
{
    const std::optional<QString> user = token.isEmpty() ? std::nullopt : UserStore(m_database).sessionUser(token);
    if (!user || accountId.isEmpty())
        return std::nullopt;
    for (const LicenseRow& license : licensesOfUser(*user)) {
        if (license.accountId == accountId)
            return user;
    }
    return std::nullopt;
}

QList<LicenseRow> AccountStore::licensesOfAccount(const QString& accountId) const
{
    return licensesWhere("WHERE account_id = ?1", accountId);
}

bool AccountStore::setDetails(const QString& accountId, const QJsonObject& details)
{
    Database::Statement statement(m_database, "UPDATE accounts SET details = ?1 WHERE id = ?2");
    statement.bind(1, textOf(details)).bind(2, accountId);
    return statement.run();
}

bool AccountStore::addCredits(const QString& userId, const QString& accountId, qint64 credits)
{
    Database::Statement statement(m_database,
                                  "UPDATE licenses SET credits = credits + ?1 WHERE user_id = ?2 AND account_id = ?3");
    statement.bind(1, credits).bind(2, userId).bind(3, accountId);
    return statement.run();
}
