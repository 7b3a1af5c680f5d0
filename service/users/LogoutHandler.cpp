#include "UsersRoutes.h"

#include "model/UserStore.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

namespace UsersRoutes {

// The session token comes in the "Token" header; the body names the user
// ("UserID"), the account record ("LicenseID") and the device ("Version",
// "DeviceName", "DeviceType", "Language", "Soft"), kept with the closed session.
ServiceReply logout(const ServiceRequest& request, ServiceContext& context)
{
    const QString token = QString::fromUtf8(request.header("Token"));
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString userId = body ? body->value(QStringLiteral("UserID")).toString() : QString();

    UserStore users(context.database);
    const std::optional<QString> sessionUser = token.isEmpty() ? std::nullopt : users.sessionUser(token);
    if (!sessionUser || *sessionUser != userId)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const UserStore::SessionDevice device{
        body->value(QStringLiteral("DeviceName")).toString(), body->value(QStringLiteral("DeviceType")).toInt(),
        body->value(QStringLiteral("Version")).toString(),    body->value(QStringLiteral("Language")).toString(),
        body->value(QStringLiteral("Soft")).toString(),
    };
    if (!users.closeSession(token, body->value(QStringLiteral("LicenseID")).toString(), device))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot close the session"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace UsersRoutes
