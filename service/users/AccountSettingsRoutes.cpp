#include "AccountSettingsRoutes.h"

#include "CredentialsToken.h"
#include "crypto/PasswordHash.h"
#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "model/UserStore.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QRegularExpression>

#include <atomic>
#include <memory>

namespace AccountSettingsRoutes {
namespace {

ServiceReply refused(const QString& message)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, message);
}

ServiceReply unknownSession()
{
    return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
}

bool isEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(text).hasMatch();
}

// The user of the request's session when it is the body's "UserID"; none otherwise.
std::optional<UserRow> sessionUserNamed(const ServiceRequest& request, const QJsonObject& body, Database& database)
{
    const std::optional<QString> user = sessionUser(request, database);
    if (!user || *user != body.value(QStringLiteral("UserID")).toString())
        return std::nullopt;
    return UserStore(database).findById(*user);
}

bool saveDetails(Database& database, const AccountRow& account)
{
    Database::Statement update(database, "UPDATE accounts SET details = ?1 WHERE id = ?2");
    update.bind(1, QString::fromUtf8(QJsonDocument(account.details).toJson(QJsonDocument::Compact)))
        .bind(2, account.id);
    return update.run();
}

std::optional<QString> requiredText(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

ServiceReply updateContact(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    std::optional<UserRow> user = sessionUserNamed(request, body, context.database);
    if (!user)
        return unknownSession();
    const char* const required[] = {"Firstname", "Lastname", "Company", "Address1", "ZipCode", "City", "Country"};
    for (const char* key : required) {
        if (!requiredText(body, key))
            return refused(QStringLiteral("%1 is required").arg(QLatin1String(key)));
    }
    const QString phone = body.value(QStringLiteral("Phone")).toString();
    if (phone.size() < 6)
        return refused(QStringLiteral("Phone is too short"));
    const QString country = body.value(QStringLiteral("Country")).toString();
    if (country.size() != 2)
        return refused(QStringLiteral("Country is not a country code"));
    const QJsonValue gender = body.value(QStringLiteral("Gender"));
    const QJsonValue state = body.value(QStringLiteral("State"));
    if (!gender.isDouble() || (gender.toInteger() != 0 && gender.toInteger() != 1) ||
        !(state.isNull() || state.isDouble()) || !body.value(QStringLiteral("Address2")).isString())
        return refused(QStringLiteral("Malformed contact details"));

    user->firstname = body.value(QStringLiteral("Firstname")).toString();
    user->lastname = body.value(QStringLiteral("Lastname")).toString();
    user->company = body.value(QStringLiteral("Company")).toString();
    user->phone = phone;
    user->address1 = body.value(QStringLiteral("Address1")).toString();
    user->address2 = body.value(QStringLiteral("Address2")).toString();
    user->zipCode = body.value(QStringLiteral("ZipCode")).toString();
    user->city = body.value(QStringLiteral("City")).toString();
    user->country = country;
    user->gender = gender.toInteger();
    user->stateCode = state.isNull() ? std::nullopt : std::optional<qint64>(state.toInteger());
    if (!UserStore(context.database).updateContact(*user))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the details"));
    QJsonObject saved = body;
    saved.remove(QStringLiteral("UserID"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("User"), saved}});
}

ServiceReply changeUsername(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const std::optional<UserRow> user = sessionUserNamed(request, body, context.database);
    if (!user)
        return unknownSession();
    const QString username = body.value(QStringLiteral("Username")).toString().trimmed();
    if (!isEmailAddress(username))
        return refused(QStringLiteral("Username is not an e-mail address"));
    UserStore users(context.database);
    const std::optional<UserRow> holder = users.findByUsername(username);
    if (holder && holder->id != user->id)
        return ServiceReply::error(409, ServiceCode::UserExists, QStringLiteral("Username already taken"));
    if (!users.setUsername(user->id, username))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the user name"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

// The body: "UserID"; "Password", the bcrypt hash of the new password; "Token", the
// credentials of the user name and the new password; "CurrentToken", those of the
// user name and the current password, the proof that the person knows it. The new
// hash is accepted only when it is the hash of the new password of "Token".
ServiceReply changePassword(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const std::optional<UserRow> user = sessionUserNamed(request, body, context.database);
    if (!user)
        return unknownSession();
    const QString hash = body.value(QStringLiteral("Password")).toString();
    const std::optional<CredentialsToken> current =
        CredentialsToken::read(body.value(QStringLiteral("CurrentToken")).toString(), context.keys);
    const std::optional<CredentialsToken> next =
        CredentialsToken::read(body.value(QStringLiteral("Token")).toString(), context.keys);
    if (!current || !next || hash.isEmpty())
        return refused(QStringLiteral("Unreadable credentials"));
    const auto sameUser = [&user](const CredentialsToken& token) {
        return token.username.trimmed().compare(user->username, Qt::CaseInsensitive) == 0;
    };
    if (!sameUser(*current) || !PasswordHash::verify(current->password, user->passwordHash))
        return ServiceReply::error(403, ServiceCode::BadAccount, QStringLiteral("Wrong current password"));
    if (!sameUser(*next) || next->password.size() < 6 || !PasswordHash::verify(next->password, hash))
        return refused(QStringLiteral("The new password does not match its hash"));
    if (!UserStore(context.database).setPasswordHash(user->id, hash))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the password"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply changeNotifications(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    std::optional<AccountRow> account = sessionAccountNamed(request, body, context.database);
    if (!account)
        return unknownSession();
    const char* const keys[] = {"RoutingRecipient", "SubscriptionRecipient", "InvoiceRecipient"};
    for (const char* key : keys) {
        if (!isEmailAddress(body.value(QLatin1String(key)).toString()))
            return refused(QStringLiteral("%1 is not an e-mail address").arg(QLatin1String(key)));
    }
    for (const char* key : keys)
        account->details.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
    if (!saveDetails(context.database, *account))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the recipients"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

// Only the account's administrators turn its signature on or off.
ServiceReply changeSignature(const ServiceRequest& request, ServiceContext& context, const std::atomic<bool>& garbled)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    std::optional<AccountRow> account = sessionAccountNamed(request, body, context.database);
    if (!account)
        return unknownSession();
    const QJsonValue on = body.value(QStringLiteral("Signature"));
    if (!on.isBool())
        return refused(QStringLiteral("Signature must be a boolean"));
    const QString userId = body.value(QStringLiteral("UserID")).toString();
    bool isAdmin = false;
    for (const LicenseRow& license : AccountStore(context.database).licensesOfAccount(account->id))
        isAdmin = isAdmin || (license.userId == userId && license.isAdmin);
    if (!isAdmin)
        return ServiceReply::error(403, ServiceCode::InvalidRequest, QStringLiteral("Not an administrator"));
    if (garbled)
        return ServiceReply::bytes(QByteArrayLiteral("<html>maintenance</html>"), "text/html");
    account->details.insert(QStringLiteral("Signature"), on.toBool() ? ServiceValues::accountSignature() : QString());
    if (!saveDetails(context.database, *account))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the signature"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Signature"), on.toBool()}});
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    auto bind = [&context](ServiceReply (*handler)(const ServiceRequest&, ServiceContext&)) {
        return [handler, &context](const ServiceRequest& request) { return handler(request, context); };
    };
    server.addRoute(Method::Post, QStringLiteral("/users/update"), bind(updateContact));
    server.addRoute(Method::Post, QStringLiteral("/users/username"), bind(changeUsername));
    server.addRoute(Method::Post, QStringLiteral("/users/password/update"), bind(changePassword));
    server.addRoute(Method::Post, QStringLiteral("/users/account/notifications"), bind(changeNotifications));
    // A test may make the signature's answers unreadable ({"Garbled": true}).
    auto garbled = std::make_shared<std::atomic<bool>>(false);
    server.addRoute(
        Method::Post, QStringLiteral("/users/signature"),
        [&context, garbled](const ServiceRequest& request) { return changeSignature(request, context, *garbled); });
    server.addRoute(Method::Post, QStringLiteral("/standin/users/signature"), [garbled](const ServiceRequest& request) {
        *garbled = request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("Garbled")).toBool();
        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
    });
}

} // namespace AccountSettingsRoutes
