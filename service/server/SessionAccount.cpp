/*
 * Turns a request's token and accountId headers into an account row in two lookups, the session's
 * user first, then that user's licenses.
 */
#include "SessionAccount.h"

#include "ServiceContext.h"
#include "ServiceRequest.h"

#include "model/AccountStore.h"
#include "model/UserStore.h"

std::optional<AccountRow> sessionAccount(const ServiceRequest& request, ServiceContext& context)
{
    const QString token = QString::fromUtf8(request.header("token"));
    const QString accountId = QString::fromUtf8(request.header("accountId"));
    const std::optional<QString> user = token.isEmpty() ? std::nullopt : UserStore(context.database).sessionUser(token);
    if (!user)
        return std::nullopt;
    AccountStore accounts(context.database);
    // The row is loaded only once a license matches, so another user's account ends in none.
    for (const LicenseRow& license : accounts.licensesOfUser(*user)) {
        if (license.accountId == accountId)
            return accounts.account(accountId);
    }
    return std::nullopt;
}
