#include "DomainRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QUrlQuery>

namespace DomainRoutes {
namespace {

bool hasDomain(const AccountRow& account, const QString& domain)
{
    for (const QJsonValue& value : account.details.value(QStringLiteral("Domains")).toArray()) {
        if (value.toObject().value(QStringLiteral("Id")).toString() == domain)
            return true;
    }
    return false;
}

ServiceReply check(const ServiceRequest& request, ServiceContext& context, const char* kind)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const QString domain = request.arguments.value(0);
    const bool accepted = hasDomain(*account, domain);
    const QUrlQuery query(request.url);
    Database::Statement statement(context.database,
                                  "INSERT INTO domain_checks (kind, domain, account_id, tracking_domain, image_domain, "
                                  "accepted, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.bind(1, QString::fromLatin1(kind))
        .bind(2, domain)
        .bind(3, account->id)
        .bind(4, query.hasQueryItem(QStringLiteral("tkDomain"))
                     ? QVariant(query.queryItemValue(QStringLiteral("tkDomain")))
                     : QVariant())
        .bind(5, query.hasQueryItem(QStringLiteral("imgDomain"))
                     ? QVariant(query.queryItemValue(QStringLiteral("imgDomain")))
                     : QVariant())
        .bind(6, accepted)
        .bind(7, ServiceValues::now());
    if (!statement.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the check"));
    return ServiceReply::json(
        {{QStringLiteral("status"), accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("REFUSED")}});
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Get, QStringLiteral("/re/api/domains/*/configuration/check"),
                    [&context](const ServiceRequest& request) { return checkConfiguration(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/re/api/domains/*/checker/delegation"),
                    [&context](const ServiceRequest& request) { return checkDelegation(request, context); });
}

ServiceReply checkConfiguration(const ServiceRequest& request, ServiceContext& context)
{
    return check(request, context, "configuration");
}

ServiceReply checkDelegation(const ServiceRequest& request, ServiceContext& context)
{
    return check(request, context, "delegation");
}

} // namespace DomainRoutes
