/*
 * Lets an administrator of an account rename it and invite people to it. Both handlers first call
 * administeredAccount(), which ties the session, the body's "UserID" and an administrator's
 * license together, and answer 401 when it gives none. They then check the names with nameOf() and
 * answer 400 on bad input. Writing comes last, so a refused request leaves the database unchanged.
 * An invitation is a license row that links the invited user to the account.
 */
#include "AccountSharingRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "model/UserStore.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QRegularExpression>

namespace AccountSharingRoutes {
namespace {

// Counted by QString::size(), in UTF-16 units, so a character outside the basic plane, such as an
// emoji, takes two. The message in changeDisplayName() spells the number out and has to change
// with it.
constexpr int MaxNameLength = 100;

ServiceReply refused(const QString& message)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, message);
}

// The account of the body when the session's user is the body's "UserID" and one of
// the account's administrators.
std::optional<AccountRow> administeredAccount(const ServiceRequest& request, const QJsonObject& body,
                                              Database& database)
{
    const std::optional<AccountRow> account = sessionAccountNamed(request, body, database);
    if (!account)
        return std::nullopt;
    const QString userId = body.value(QStringLiteral("UserID")).toString();
    // A user whose license lacks isAdmin ends at nullopt, just like one without a license, so the
    // callers' 401 does not tell the two cases apart.
    for (const LicenseRow& license : AccountStore(database).licensesOfAccount(account->id)) {
        if (license.userId == userId && license.isAdmin)
            return account;
    }
    return std::nullopt;
}

// Trims before measuring, so a name of blanks counts as empty. A missing or non-string value
// becomes an empty string in toString() and is refused the same way.
std::optional<QString> nameOf(const QJsonObject& body, const char* key)
{
    const QString name = body.value(QLatin1String(key)).toString().trimmed();
    if (name.isEmpty() || name.size() > MaxNameLength)
        return std::nullopt;
    return name;
}

ServiceReply changeDisplayName(const ServiceRequest& request, ServiceContext& context)
{
    // A body that is not a JSON object is handled as an empty one, so it goes through the same
    // checks as a body with its fields missing.
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const std::optional<AccountRow> account = administeredAccount(request, body, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session or account"));
    const std::optional<QString> name = nameOf(body, "DisplayName");
    if (!name)
        return refused(QStringLiteral("DisplayName must hold 1 to 100 characters"));
    // The name is bound as a value and is not part of the SQL text, so quotes in it are stored as
    // typed.
    Database::Statement update(context.database, "UPDATE accounts SET display_name = ?1 WHERE id = ?2");
    update.bind(1, *name).bind(2, account->id);
    if (!update.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the name"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply invite(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const std::optional<AccountRow> account = administeredAccount(request, body, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session or account"));
    const std::optional<QString> firstname = nameOf(body, "Firstname");
    const std::optional<QString> lastname = nameOf(body, "Lastname");
    const QString username = body.value(QStringLiteral("Username")).toString().trimmed();
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    if (!firstname || !lastname || !address.match(username).hasMatch())
        return refused(QStringLiteral("Firstname, Lastname and an e-mail address are required"));

    UserStore users(context.database);
    AccountStore accounts(context.database);
    // Not const, because the transaction below fills it in when the address belongs to nobody yet.
    std::optional<UserRow> guest = users.findByUsername(username);
    // A person unknown so far cannot hold a license, so the search is skipped. The license's state
    // is not looked at: a pending invitation gives 409 as well as an accepted one, and so does an
    // administrator who invites himself.
    if (guest) {
        for (const LicenseRow& license : accounts.licensesOfAccount(account->id)) {
            if (license.userId == guest->id)
                return ServiceReply::error(409, ServiceCode::UserExists, QStringLiteral("Already invited"));
        }
    }
    // The user and the license are written in one transaction, and false from either insert makes
    // the request end with 500. The user comes first because the license needs his id.
    const bool invited = context.database.transaction([&] {
        if (!guest) {
            UserRow made;
            made.id = ServiceValues::newId();
            made.username = username;
            // No password yet ("!" is no hash): the person chooses one when accepting.
            made.passwordHash = QStringLiteral("!");
            // The names of the request are used for a new person; a user who already exists keeps
            // his own.
            made.firstname = *firstname;
            made.lastname = *lastname;
            made.state = 0;
            if (!users.create(made))
                return false;
            // From here on a new and an existing person are handled alike, through guest->id.
            guest = made;
        }
        LicenseRow license;
        license.id = ServiceValues::newId();
        license.key = ServiceValues::newLicenseKey();
        license.userId = guest->id;
        license.accountId = account->id;
        license.state = 0;
        return accounts.createLicense(license);
    });
    if (!invited)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the invitation"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace

// The handlers keep a reference to the context, not a copy, so it must outlive the routes of the
// server.
void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Post, QStringLiteral("/users/account/displayname"),
                    [&context](const ServiceRequest& request) { return changeDisplayName(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/users/invite"),
                    [&context](const ServiceRequest& request) { return invite(request, context); });
}

} // namespace AccountSharingRoutes
