#include "UsersRoutes.h"

#include "CredentialsToken.h"
#include "crypto/PasswordHash.h"
#include "model/LoginRecord.h"
#include "model/UserStore.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"
#include "server/WorkerPool.h"

namespace UsersRoutes {

// The body: "Username", "Token" (the encrypted credentials), "Version", "DeviceName",
// "DeviceType", "Language", "Soft", "IsNewStore". The password is checked before the
// user's state, so that the state is told only to the user himself.
void login(const ServiceRequest& request, ServiceContext& context, ReplySink reply)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    const QString username = body ? body->value(QStringLiteral("Username")).toString().trimmed() : QString();
    const QString token = body ? body->value(QStringLiteral("Token")).toString() : QString();
    if (username.isEmpty() || token.isEmpty())
        return reply(
            ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Username and Token are required")));

    const std::optional<UserRow> user = UserStore(context.database).findByUsername(username);
    const UserStore::SessionDevice device{
        body->value(QStringLiteral("DeviceName")).toString(), body->value(QStringLiteral("DeviceType")).toInt(),
        body->value(QStringLiteral("Version")).toString(),    body->value(QStringLiteral("Language")).toString(),
        body->value(QStringLiteral("Soft")).toString(),
    };
    // An unknown user's password is checked too, against a dummy hash, so that the time
    // of the answer does not tell which user names exist.
    const QString hash = user ? user->passwordHash : PasswordHash::dummyHash();
    // The credentials are decrypted (RSA, milliseconds) on the pool with the password
    // check, so that a burst of sign-ins leaves the server thread free.
    const ServiceKeys& keys = context.keys;
    WorkerPool::run(context.serverThread, [=, &keys, &context]() -> WorkerPool::Continuation {
        const std::optional<CredentialsToken> credentials = CredentialsToken::read(token, keys);
        if (!credentials) {
            return [reply] {
                reply(ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Unreadable credentials")));
            };
        }
        const bool sameName = credentials->username.trimmed().compare(username, Qt::CaseInsensitive) == 0;
        const bool passwordMatches = PasswordHash::verify(credentials->password, hash);
        return [=, &context] {
            if (!user || !sameName || !passwordMatches)
                return reply(
                    ServiceReply::error(401, ServiceCode::BadAccount, QStringLiteral("Bad user name or password")));
            if (user->state != ServiceCode::ActiveUser)
                return reply(ServiceReply::error(403, user->state, QStringLiteral("Inactive account")));
            const std::optional<QString> session = UserStore(context.database).openSession(user->id, device);
            if (!session)
                return reply(
                    ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot open a session")));
            reply(ServiceReply::json(LoginRecord::build(context.database, *user, *session)));
        };
    });
}

} // namespace UsersRoutes
