#include "UsersRoutes.h"

#include "model/UserStore.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

namespace UsersRoutes {

// The body: "Username" (the e-mail address), "Language", "Soft". The request is kept
// (the mail itself is not sent here) and answered the same whether or not the address
// belongs to a user, so that the answer does not tell who has an account.
ServiceReply resetPassword(const ServiceRequest& request, ServiceContext& context)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString username = body ? body->value(QStringLiteral("Username")).toString().trimmed() : QString();
    if (username.isEmpty())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Username is required"));

    UserStore users(context.database);
    const std::optional<UserRow> user = users.findByUsername(username);
    if (!users.recordPasswordReset(username, user ? std::optional<QString>(user->id) : std::nullopt,
                                   body->value(QStringLiteral("Language")).toString(),
                                   body->value(QStringLiteral("Soft")).toString()))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the request"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace UsersRoutes
