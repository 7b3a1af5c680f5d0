#include "SessionAccount.h"

#include "AccountStore.h"
#include "UserStore.h"

#include "server/ServiceRequest.h"

std::optional<AccountRow> sessionAccount(const ServiceRequest& request, Database& database)
{
    const QString accountId = QString::fromUtf8(request.header("accountId"));
    const AccountStore accounts(database);
    if (!accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId))
        return std::nullopt;
    return accounts.account(accountId);
}

std::optional<QString> sessionUser(const ServiceRequest& request, Database& database)
{
    const QString token = QString::fromUtf8(request.header("token"));
    return token.isEmpty() ? std::nullopt : UserStore(database).sessionUser(token);
}
