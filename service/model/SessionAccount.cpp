#include "SessionAccount.h"

#include "AccountStore.h"
#include "UserStore.h"

#include "server/ServiceRequest.h"

std::optional<AccountRow> sessionAccount(const ServiceRequest& request, Database& database)
{
    const QString token = QString::fromUtf8(request.header("token"));
    const QString accountId = QString::fromUtf8(request.header("accountId"));
    const std::optional<QString> user = token.isEmpty() ? std::nullopt : UserStore(database).sessionUser(token);
    if (!user)
        return std::nullopt;
    AccountStore accounts(database);
    for (const LicenseRow& license : accounts.licensesOfUser(*user)) {
        if (license.accountId == accountId)
            return accounts.account(accountId);
    }
    return std::nullopt;
}
