/*
 * Creates a user together with his first account and the license that joins them. signUp() checks
 * the request and the encrypted credentials, then hands the password to the worker pool for
 * hashing. The continuation calls createUser(), which writes the three rows in one transaction and
 * sends the reply's outcome back. Since time passes between the two halves, the user name is
 * looked up in both.
 */
#include "UsersRoutes.h"

#include "CredentialsToken.h"
#include "crypto/PasswordHash.h"
#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/UserStore.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"
#include "server/WorkerPool.h"

namespace UsersRoutes {
namespace {

// Gives the trimmed text, or none when the field is missing, not a string or blank, so that "  "
// is stored as no value and not as an empty one.
std::optional<QString> optionalText(const QJsonObject& body, const char* key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    return value.isString() && !value.toString().trimmed().isEmpty()
               ? std::optional<QString>(value.toString().trimmed())
               : std::nullopt;
}

// Compares the whole code without regard to case: "gb" gives GBP, while "FR", "USA" or no country
// at all falls through to EUR.
QString currencyOf(const std::optional<QString>& country)
{
    const QString code = country.value_or(QString()).toUpper();
    if (code == u"US")
        return QStringLiteral("USD");
    if (code == u"GB")
        return QStringLiteral("GBP");
    if (code == u"CH")
        return QStringLiteral("CHF");
    return QStringLiteral("EUR");
}

// Runs after the hashing, so the hash may be missing; that is answered with 500 before the
// database is touched.
ServiceReply createUser(ServiceContext& context, const QString& username, const std::optional<QString>& hash,
                        const QJsonObject& body)
{
    if (!hash)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot hash the password"));
    // The name may have been taken while the password was hashed.
    UserStore users(context.database);
    if (users.findByUsername(username))
        return ServiceReply::error(200, ServiceCode::UserExists, QStringLiteral("This user name is taken"));

    UserRow user;
    user.id = ServiceValues::newId();
    user.username = username;
    user.passwordHash = *hash;
    user.firstname = optionalText(body, "Firstname");
    user.lastname = optionalText(body, "Lastname");
    user.country = optionalText(body, "Country");
    user.phone = optionalText(body, "Phone");
    user.company = optionalText(body, "Company");
    user.language = optionalText(body, "Language");
    user.state = ServiceCode::ActiveUser;

    // A new user starts with an account of his own and a few credits to try it.
    const QString displayName =
        QStringList{user.firstname.value_or(QString()), user.lastname.value_or(QString())}.join(u' ').trimmed();
    // The values are matched to the fields by position. The id, name and currency are all strings,
    // so swapping two of them would still compile. With neither first nor last name the joined
    // text trims to nothing and the user name is shown instead.
    const AccountRow account{ServiceValues::newId(),
                             displayName.isEmpty() ? username : displayName,
                             currencyOf(user.country),
                             QJsonObject{{QStringLiteral("InitialCredits"), 250}},
                             {}};
    // Refers to the ids made just above for the user and the account. The 250 repeats the
    // account's "InitialCredits".
    const LicenseRow license{
        ServiceValues::newId(), ServiceValues::newLicenseKey(), user.id, account.id, 250, true, 1, QJsonObject{}, {}};
    AccountStore accounts(context.database);
    // The && stops at the first insert that fails, and the license comes last because it names
    // both other rows.
    const bool created = context.database.transaction(
        [&] { return users.create(user) && accounts.createAccount(account) && accounts.createLicense(license); });
    if (!created)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot create the user"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("ID"), user.id}});
}

} // namespace

// The body carries the user's details, "Token" (the encrypted credentials) and
// "Password" (the client's own hash, not used: the service hashes the password it
// reads from the credentials). The outcome is in "Code", with status 200 when the
// request itself was understood.
void signUp(const ServiceRequest& request, ServiceContext& context, ReplySink reply)
{
    const std::optional<QJsonObject> body = request.jsonObject();
    if (!body)
        return reply(
            ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("A JSON object is required")));
    const QString username = optionalText(*body, "Username").value_or(QString());
    const std::optional<CredentialsToken> credentials =
        CredentialsToken::read(body->value(QStringLiteral("Token")).toString(), context.keys);
    if (!username.contains(u'@') || !credentials || credentials->password.isEmpty() ||
        credentials->username.trimmed().compare(username, Qt::CaseInsensitive) != 0)
        return reply(ServiceReply::error(400, ServiceCode::InvalidRequest,
                                         QStringLiteral("An e-mail address and readable credentials are required")));

    // Answers a taken name before any work is spent on hashing; createUser() repeats the lookup
    // for names taken in the meantime.
    if (UserStore(context.database).findByUsername(username))
        return reply(ServiceReply::error(200, ServiceCode::UserExists, QStringLiteral("This user name is taken")));
    // The password and the body are copied because the work goes on after this function has
    // returned, when its locals and the request may be gone.
    const QString password = credentials->password;
    const QJsonObject details = *body;
    // The worker computes the hash and nothing else; the database work and the reply wait for the
    // continuation it returns.
    WorkerPool::run(context.serverThread, [=, &context]() -> WorkerPool::Continuation {
        const std::optional<QString> hash = PasswordHash::make(password);
        return [=, &context] { reply(createUser(context, username, hash, details)); };
    });
}

} // namespace UsersRoutes
