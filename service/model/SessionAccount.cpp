/*
 * Ties a request to the user and account it may act for, reading the session token from its
 * headers and leaving the lookups to AccountStore and UserStore.
 */
#include "SessionAccount.h"

#include "AccountStore.h"
#include "UserStore.h"

#include "server/ServiceRequest.h"

#include <QJsonObject>

std::optional<AccountRow> sessionAccount(const ServiceRequest& request, Database& database)
{
    const QString accountId = QString::fromUtf8(request.header("accountId"));
    const AccountStore accounts(database);
    // The session is matched with the account first; the account's row is read after that has
    // succeeded.
    if (!accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId))
        return std::nullopt;
    return accounts.account(accountId);
}

std::optional<QString> sessionUser(const ServiceRequest& request, Database& database)
{
    const QString token = QString::fromUtf8(request.header("token"));
    // A missing or empty header ends here without a query.
    return token.isEmpty() ? std::nullopt : UserStore(database).sessionUser(token);
}

std::optional<AccountRow> sessionAccountNamed(const ServiceRequest& request, const QJsonObject& body,
                                              Database& database)
{
    const QString userId = body.value(QStringLiteral("UserID")).toString();
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    const AccountStore accounts(database);
    const std::optional<QString> user =
        accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId);
    // The body's user is just compared with the session's, so naming another user gains no access.
    if (!user || *user != userId)
        return std::nullopt;
    return accounts.account(accountId);
}
