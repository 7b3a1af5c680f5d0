#include "DomainRoutes.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QDateTime>
#include <QHash>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

#include <mutex>

namespace DomainRoutes {
namespace {

const QString Accepted = QStringLiteral("accepted");
// Scripted configuration verdicts that the service answers with what it found wrong.
const QStringList WrongConfigurations{QStringLiteral("spf"), QStringLiteral("tracking"), QStringLiteral("image")};

// What tests scripted, and the checks received; handlers may run on several threads.
struct Script
{
    std::mutex mutex;
    QHash<QString, QString> configuration;
    QHash<QString, QString> delegation;
    QHash<QString, QString> txt;
    QHash<QString, QString> creation;
    QJsonArray checks;

    QString verdict(const QHash<QString, QString>& verdicts, const QString& domain)
    {
        std::lock_guard lock(mutex);
        return verdicts.value(domain, Accepted);
    }
    void record(const char* kind, const QUrl& url, const QJsonObject& body = {})
    {
        QString path = url.path(QUrl::FullyEncoded);
        if (url.hasQuery())
            path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
        QJsonObject check{{QStringLiteral("kind"), QString::fromLatin1(kind)}, {QStringLiteral("path"), path}};
        if (!body.isEmpty())
            check.insert(QStringLiteral("body"), body);
        std::lock_guard lock(mutex);
        checks.append(check);
    }
};

ServiceReply notADomainName()
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Not a domain name"));
}

bool hasDomain(const AccountRow& account, const QString& domain)
{
    for (const QJsonValue& value : account.details.value(QStringLiteral("Domains")).toArray()) {
        if (value.toObject().value(QStringLiteral("Id")).toString() == domain)
            return true;
    }
    return false;
}

std::optional<ServiceReply> recordCheck(ServiceContext& context, const char* kind, const QString& domain,
                                        const AccountRow& account, const QUrl& url, bool accepted)
{
    const QUrlQuery query(url);
    const auto item = [&query](const QString& name) {
        return query.hasQueryItem(name) ? QVariant(query.queryItemValue(name, QUrl::FullyDecoded)) : QVariant();
    };
    Database::Statement statement(context.database,
                                  "INSERT INTO domain_checks (kind, domain, account_id, tracking_domain, image_domain, "
                                  "accepted, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    statement.bind(1, QString::fromLatin1(kind))
        .bind(2, domain)
        .bind(3, account.id)
        .bind(4, item(QStringLiteral("tkDomain")))
        .bind(5, item(QStringLiteral("imgDomain")))
        .bind(6, accepted)
        .bind(7, ServiceValues::now());
    if (!statement.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the check"));
    return std::nullopt;
}

ServiceReply status(bool accepted)
{
    return ServiceReply::json(
        {{QStringLiteral("status"), accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("REFUSED")}});
}

// Whether the account proved it holds the domain, or the domain it is under, by an
// accepted TXT check.
bool isProven(ServiceContext& context, const QString& accountId, const QString& domain)
{
    Database::Statement statement(context.database,
                                  "SELECT domain FROM domain_checks WHERE account_id = ?1 AND kind = 'txt' AND "
                                  "accepted = 1");
    statement.bind(1, accountId);
    while (statement.next()) {
        const QString owner = statement.text(0);
        if (domain.compare(owner, Qt::CaseInsensitive) == 0 ||
            domain.endsWith(QLatin1Char('.') + owner, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// What a scripted wrong configuration tells, as the service's error answer does.
ServiceReply wrongConfiguration(const QString& verdict)
{
    const QJsonObject found{{QStringLiteral("spfDomain"), verdict != QStringLiteral("spf")},
                            {QStringLiteral("dkimDomain"), verdict != QStringLiteral("spf")},
                            {QStringLiteral("tkDomain"), verdict != QStringLiteral("tracking")},
                            {QStringLiteral("imgDomain"), verdict != QStringLiteral("image")}};
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::InvalidRequest},
                               {QStringLiteral("Message"), QStringLiteral("The configuration is wrong")},
                               {QStringLiteral("tarvonelMessage"), found}},
                              400);
}

ServiceReply checkConfiguration(const ServiceRequest& request, ServiceContext& context, Script& script)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const QString domain = request.arguments.value(0);
    if (!ServiceValues::isDomainName(domain))
        return notADomainName();
    script.record("configuration", request.url);
    const QString verdict = script.verdict(script.configuration, domain);
    if (verdict == QStringLiteral("failed"))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("The check failed"));
    const bool known = hasDomain(*account, domain) || isProven(context, account->id, domain);
    if (known && WrongConfigurations.contains(verdict)) {
        if (std::optional<ServiceReply> failed =
                recordCheck(context, "configuration", domain, *account, request.url, false))
            return *failed;
        return wrongConfiguration(verdict);
    }
    const bool accepted = known && verdict == Accepted;
    if (std::optional<ServiceReply> failed =
            recordCheck(context, "configuration", domain, *account, request.url, accepted))
        return *failed;
    if (verdict == QStringLiteral("garbled"))
        return ServiceReply::bytes("{\"status\": \"ACC", "application/json");
    return status(accepted);
}

ServiceReply checkDelegation(const ServiceRequest& request, ServiceContext& context, Script& script)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const QString domain = request.arguments.value(0);
    if (!ServiceValues::isDomainName(domain))
        return notADomainName();
    script.record("delegation", request.url);
    const bool accepted = hasDomain(*account, domain) && script.verdict(script.delegation, domain) == Accepted;
    if (std::optional<ServiceReply> failed =
            recordCheck(context, "delegation", domain, *account, request.url, accepted))
        return *failed;
    return status(accepted);
}

// Whether the service's last configuration check of the account's domain was accepted.
bool lastCheckAccepted(ServiceContext& context, const QString& accountId, const QString& domain)
{
    Database::Statement statement(context.database,
                                  "SELECT accepted FROM domain_checks WHERE account_id = ?1 AND domain = ?2 AND "
                                  "kind = 'configuration' ORDER BY id DESC LIMIT 1");
    statement.bind(1, accountId).bind(2, domain);
    return statement.next() && statement.integer(0) == 1;
}

ServiceReply saveDomain(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    const QString name = body.value(QStringLiteral("DomainName")).toString();
    const QJsonValue validity = body.value(QStringLiteral("Validity"));
    if (name.isEmpty() || !validity.isDouble())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Missing domain fields"));
    if (!ServiceValues::isDomainName(name))
        return notADomainName();
    const AccountStore accounts(context.database);
    if (!accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId))
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    std::optional<AccountRow> account = accounts.account(accountId);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown account"));
    if (validity.toInteger() == 1 && !lastCheckAccepted(context, accountId, name))
        return ServiceReply::error(403, ServiceCode::InvalidRequest,
                                   QStringLiteral("The domain's configuration was not accepted"));

    QJsonObject record{{QStringLiteral("Id"), name}, {QStringLiteral("Validity"), validity.toInteger()}};
    const char* const copied[] = {"TrackingDomain", "ImgDomain", "Creation", "Expiration", "LastCheck"};
    for (const char* key : copied) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString())
            record.insert(QLatin1String(key), value);
    }
    QJsonArray domains = account->details.value(QStringLiteral("Domains")).toArray();
    bool replaced = false;
    for (qsizetype i = 0; i < domains.size(); ++i) {
        QJsonObject old = domains.at(i).toObject();
        if (old.value(QStringLiteral("Id")).toString() != name)
            continue;
        // What the client cannot change: whether it was bought.
        record.insert(QStringLiteral("Purchased"), old.value(QStringLiteral("Purchased")).toBool());
        domains.replace(i, record);
        replaced = true;
    }
    if (!replaced) {
        record.insert(QStringLiteral("Purchased"), false);
        domains.append(record);
    }
    account->details.insert(QStringLiteral("Domains"), domains);
    Database::Statement update(context.database, "UPDATE accounts SET details = ?1 WHERE id = ?2");
    update.bind(1, QString::fromUtf8(QJsonDocument(account->details).toJson(QJsonDocument::Compact)))
        .bind(2, accountId);
    if (!update.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the domain"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok},
                               {QStringLiteral("Id"), name},
                               {QStringLiteral("TrackingDomainName"), record.value(QStringLiteral("TrackingDomain"))},
                               {QStringLiteral("ImgDomainName"), record.value(QStringLiteral("ImgDomain"))},
                               {QStringLiteral("LastCheck"),
                                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))}});
}

// The TXT record that proves the account holds a domain: its owner ("domainName") must
// carry the value ("txt", 40 upper-case hexadecimal digits).
ServiceReply checkTxt(const ServiceRequest& request, ServiceContext& context, Script& script)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    script.record("txt", request.url, body);
    const QString owner = body.value(QStringLiteral("domainName")).toString();
    static const QRegularExpression digest(QStringLiteral("^[0-9A-F]{40}$"));
    if (owner.isEmpty() || body.value(QStringLiteral("licenseId")).toString().isEmpty() ||
        !digest.match(body.value(QStringLiteral("txt")).toString()).hasMatch())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Missing TXT fields"));
    if (!ServiceValues::isDomainName(owner))
        return notADomainName();
    const bool accepted = script.verdict(script.txt, owner) == Accepted;
    if (std::optional<ServiceReply> failed = recordCheck(context, "txt", owner, *account, request.url, accepted))
        return *failed;
    return status(accepted);
}

// The delegation of a subdomain whose parent the account proved it holds.
ServiceReply createDelegation(const ServiceRequest& request, ServiceContext& context, Script& script)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const QString name = request.arguments.value(0);
    if (!ServiceValues::isDomainName(name))
        return notADomainName();
    script.record("creation", request.url);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const bool accepted = dot > 0 && isProven(context, account->id, name.mid(dot + 1)) &&
                          script.verdict(script.creation, name) == Accepted;
    return status(accepted);
}

ServiceReply deleteDomain(const ServiceRequest& request, ServiceContext& context)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString accountId = body.value(QStringLiteral("AccountID")).toString();
    const QString name = body.value(QStringLiteral("DomainName")).toString();
    if (name.isEmpty())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Missing domain fields"));
    AccountStore accounts(context.database);
    if (!accounts.sessionUserOfAccount(QString::fromUtf8(request.header("token")), accountId))
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    std::optional<AccountRow> account = accounts.account(accountId);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown account"));
    QJsonArray domains = account->details.value(QStringLiteral("Domains")).toArray();
    for (qsizetype i = 0; i < domains.size(); ++i) {
        const QJsonObject domain = domains.at(i).toObject();
        if (domain.value(QStringLiteral("Id")).toString() != name)
            continue;
        // A bought domain ends with its registration.
        if (domain.value(QStringLiteral("Purchased")).toBool())
            return ServiceReply::error(403, ServiceCode::InvalidRequest, QStringLiteral("The domain was bought"));
        domains.removeAt(i);
        account->details.insert(QStringLiteral("Domains"), domains);
        if (!accounts.setDetails(accountId, account->details))
            return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot save the account"));
        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
    }
    return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such domain"));
}

ServiceReply setVerdicts(const ServiceRequest& request, Script& script)
{
    const QJsonObject body = request.jsonObject().value_or(QJsonObject());
    const QString domain = body.value(QStringLiteral("Domain")).toString();
    if (domain.isEmpty())
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("No domain"));
    std::lock_guard lock(script.mutex);
    if (body.contains(QStringLiteral("Configuration")))
        script.configuration.insert(domain, body.value(QStringLiteral("Configuration")).toString());
    if (body.contains(QStringLiteral("Delegation")))
        script.delegation.insert(domain, body.value(QStringLiteral("Delegation")).toString());
    if (body.contains(QStringLiteral("Txt")))
        script.txt.insert(domain, body.value(QStringLiteral("Txt")).toString());
    if (body.contains(QStringLiteral("Create")))
        script.creation.insert(domain, body.value(QStringLiteral("Create")).toString());
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    auto script = std::make_shared<Script>();
    server.addRoute(
        Method::Get, QStringLiteral("/re/api/domains/*/configuration/check"),
        [&context, script](const ServiceRequest& request) { return checkConfiguration(request, context, *script); });
    server.addRoute(
        Method::Post, QStringLiteral("/re/api/domains/*/checker/delegation"),
        [&context, script](const ServiceRequest& request) { return checkDelegation(request, context, *script); });
    server.addRoute(Method::Post, QStringLiteral("/users/domains"),
                    [&context](const ServiceRequest& request) { return saveDomain(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/users/domains/delete"),
                    [&context](const ServiceRequest& request) { return deleteDomain(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/re/api/domains/check/txt"),
                    [&context, script](const ServiceRequest& request) { return checkTxt(request, context, *script); });
    server.addRoute(
        Method::Post, QStringLiteral("/re/api/domains/*/create/delegation"),
        [&context, script](const ServiceRequest& request) { return createDelegation(request, context, *script); });
    server.addRoute(Method::Post, QStringLiteral("/standin/domains/verdicts"),
                    [script](const ServiceRequest& request) { return setVerdicts(request, *script); });
    server.addRoute(Method::Get, QStringLiteral("/standin/domains/checks"), [script](const ServiceRequest&) {
        std::lock_guard lock(script->mutex);
        return ServiceReply::json({{QStringLiteral("checks"), script->checks}});
    });
}

} // namespace DomainRoutes
