#include "DomainShopRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace DomainShopRoutes {
namespace {

const QString DomainsKey = QStringLiteral("Domains");
const QString CreditsKey = QStringLiteral("DomainCredits");

bool isDomainName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9-]{2,}(\\.[a-z0-9-]+)+$"));
    return ServiceValues::isDomainName(name) && pattern.match(name).hasMatch();
}

bool isHeld(Database& database, const QString& name)
{
    Database::Statement statement(database, "SELECT details FROM accounts");
    while (statement.next()) {
        const QJsonObject details = QJsonDocument::fromJson(statement.text(0).toUtf8()).object();
        for (const QJsonValue& domain : details.value(DomainsKey).toArray()) {
            if (domain.toObject().value(QStringLiteral("Id")).toString().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

bool isFree(Database& database, const QString& name)
{
    return isDomainName(name) && !name.startsWith(QStringLiteral("taken")) && !isHeld(database, name);
}

ServiceReply unknownSession()
{
    return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
}

ServiceReply refused(int status, const char* message)
{
    return ServiceReply::error(status, ServiceCode::InvalidRequest, QString::fromLatin1(message));
}

QString isoDate(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

ServiceReply availability(const ServiceRequest& request, ServiceContext& context)
{
    if (!sessionAccount(request, context.database))
        return unknownSession();
    if (!ServiceValues::isDomainName(request.arguments.value(0)))
        return refused(400, "Not a domain name");
    const bool free = isFree(context.database, request.arguments.value(0));
    return ServiceReply::bytes(free ? "true" : "false", "text/plain");
}

// Takes one domain credit of the account and saves its fields; the error answer when
// it has none or cannot be saved.
std::optional<ServiceReply> spendCredit(ServiceContext& context, AccountRow& account)
{
    const qint64 credits = account.details.value(CreditsKey).toInteger();
    if (credits <= 0)
        return refused(402, "No domain credit left");
    account.details.insert(CreditsKey, credits - 1);
    if (!AccountStore(context.database).setDetails(account.id, account.details))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the account"));
    return std::nullopt;
}

ServiceReply order(const ServiceRequest& request, ServiceContext& context)
{
    std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return unknownSession();
    const QString name = request.arguments.value(0);
    if (!ServiceValues::isDomainName(name))
        return refused(400, "Not a domain name");
    if (!isFree(context.database, name))
        return refused(409, "The domain is not free");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray domains = account->details.value(DomainsKey).toArray();
    domains.append(QJsonObject{{QStringLiteral("Id"), name},
                               {QStringLiteral("Validity"), 0},
                               {QStringLiteral("Purchased"), true},
                               {QStringLiteral("TrackingDomain"), QStringLiteral("t.%1").arg(name)},
                               {QStringLiteral("ImgDomain"), QStringLiteral("img.%1").arg(name)},
                               {QStringLiteral("Creation"), isoDate(now)},
                               {QStringLiteral("Expiration"), isoDate(now.addYears(1))}});
    account->details.insert(DomainsKey, domains);
    if (std::optional<ServiceReply> failed = spendCredit(context, *account))
        return *failed;
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply renew(const ServiceRequest& request, ServiceContext& context)
{
    std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return unknownSession();
    const QString name = request.arguments.value(0);
    if (!ServiceValues::isDomainName(name))
        return refused(400, "Not a domain name");
    const QString sent =
        request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("ExpirationDate")).toString();
    QDateTime expiry = QDateTime::fromString(sent, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    expiry.setTimeSpec(Qt::UTC);
    if (!expiry.isValid())
        return refused(400, "ExpirationDate must be yyyyMMddTHHmmssZ");
    QJsonArray domains = account->details.value(DomainsKey).toArray();
    for (qsizetype i = 0; i < domains.size(); ++i) {
        QJsonObject domain = domains.at(i).toObject();
        if (domain.value(QStringLiteral("Id")).toString() != name)
            continue;
        if (!domain.value(QStringLiteral("Purchased")).toBool())
            return refused(403, "The domain was not bought");
        if (domain.value(QStringLiteral("Expiration")).toString() != isoDate(expiry))
            return refused(409, "ExpirationDate is not the domain's expiry");
        domain.insert(QStringLiteral("Expiration"), isoDate(expiry.addYears(1)));
        domains.replace(i, domain);
        account->details.insert(DomainsKey, domains);
        if (std::optional<ServiceReply> failed = spendCredit(context, *account))
            return *failed;
        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
    }
    return refused(404, "No such domain");
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Get, QStringLiteral("/re/api/domains/*/availability"),
                    [&context](const ServiceRequest& request) { return availability(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/re/api/domains/*"),
                    [&context](const ServiceRequest& request) { return order(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/re/api/domains/*/renew"),
                    [&context](const ServiceRequest& request) { return renew(request, context); });
}

} // namespace DomainShopRoutes
