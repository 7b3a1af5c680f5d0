#include "UsersRoutes.h"

#include "CredentialsToken.h"
#include "model/LoginRecord.h"
#include "model/UserStore.h"
#include "crypto/PasswordHash.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

namespace UsersRoutes {

// The body: "Username", "Token" (the encrypted credentials), "Version", "DeviceName",
// "DeviceType", "Language", "Soft", "IsNewStore". The password is checked before the
// user's state, so that the state is told only to the user himself.
ServiceReply login(const ServiceRequest& request, ServiceContext& context)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString username = body ? body->value(QStringLiteral("Username")).toString().trimmed() : QString();
    const QString token = body ? body->value(QStringLiteral("Token")).toString() : QString();
    if (username.isEmpty() || token.isEmpty())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Username and Token are required"));

    const std::optional<CredentialsToken> credentials = CredentialsToken::read(token, context.keys);
    if (!credentials)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Unreadable credentials"));

    UserStore users(context.database);
    const std::optional<UserRow> user = users.findByUsername(username);
    // An unknown user's password is checked too, against a dummy hash, so that the time
    // of the answer does not tell which user names exist.
    const bool passwordMatches
        = PasswordHash::verify(credentials->password, user ? user->passwordHash : PasswordHash::dummyHash());
    if (!user || credentials->username.trimmed().compare(username, Qt::CaseInsensitive) != 0 || !passwordMatches)
        return ServiceReply::error(401, ServiceCode::BadAccount, QStringLiteral("Bad user name or password"));
    if (user->state != ServiceCode::ActiveUser)
        return ServiceReply::error(403, user->state, QStringLiteral("Inactive account"));

    const UserStore::SessionDevice device{
        body->value(QStringLiteral("DeviceName")).toString(),
        body->value(QStringLiteral("DeviceType")).toInt(),
        body->value(QStringLiteral("Version")).toString(),
        body->value(QStringLiteral("Language")).toString(),
        body->value(QStringLiteral("Soft")).toString(),
    };
    const std::optional<QString> session = users.openSession(user->id, device);
    if (!session)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot open a session"));
    return ServiceReply::json(LoginRecord::build(context.database, *user, *session));
}

} // namespace UsersRoutes
