/*
 * Builds the paths and sends the requests for looking up, ordering and renewing a purchased
 * domain, and decides beforehand whether a credit, a card or the web shop serves. The three
 * requests share one pattern: the HTTP client answers through a success or a failure callback,
 * each logs the body and hands a plain result to `done`, which may be empty. No state is kept
 * between calls.
 */
#include "DomainPurchase.h"

#include "Domain.h"

#include "api/APIHttpClient.h"
#include "core/Log.h"

#include <QRegularExpression>
#include <QUrl>

namespace DomainPurchase {
namespace {

// Keeps the name one path segment: a "/" in it becomes "%2F" instead of splitting the path.
QString encoded(const QString& name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

} // namespace

bool isValidName(const QString& name)
{
    // Compiled once and reused. "a" is too short, "my-shop" passes, and "shop.com" fails on its
    // dot, since the top-level domain is added by fullName.
    static const QRegularExpression pattern(QStringLiteral("^([a-zA-Z0-9-]){2,}$"));
    return pattern.match(name).hasMatch();
}

QString fullName(const QString& name, const QString& topLevelDomain)
{
    return name + topLevelDomain;
}

QString availabilityPath(const QString& fullName)
{
    return QStringLiteral("re/api/domains/%1/availability").arg(encoded(fullName));
}

QString orderPath(const QString& fullName)
{
    return QStringLiteral("re/api/domains/%1").arg(encoded(fullName));
}

QString renewalPath(const QString& domain)
{
    return QStringLiteral("re/api/domains/%1/renew").arg(encoded(domain));
}

// Compact form, without the dashes and colons that DomainManager::save puts in its dates.
QString expirationText(const QDateTime& expiration)
{
    return expiration.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Credits come before the card: 2 credits with a card give UseCredit, 0 with a card BuyCredits,
// and 0 with an empty card text WebShop.
Route route(qint64 domainCredits, const std::optional<QString>& creditCard)
{
    if (domainCredits > 0)
        return Route::UseCredit;
    return creditCard && !creditCard->isEmpty() ? Route::BuyCredits : Route::WebShop;
}

// Only a missing date refuses; an expiry already past does not.
std::optional<QString> renewalRefusal(const Domain* domain)
{
    if (!domain || !domain->expiration().isValid())
        return QStringLiteral("UcSettingsDomainsRenew_NoExpiration");
    return std::nullopt;
}

void checkAvailability(const APIHttpClient& api, const QString& fullName,
                       std::function<void(std::optional<bool> free)> done)
{
    // A readable but unexpected body such as "True" counts as not free; nullopt is kept for the
    // failed request, so a caller can tell "taken" from "unknown".
    api.getPath(
        availabilityPath(fullName), {},
        [done](const APIOperation&, const QByteArray& body) {
            QV_LOG_INFO("Domains Availability => success response = %1", QString::fromUtf8(body));
            if (done)
                done(body == "true");
        },
        [done](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("Domains Availability => failure response = %1", QString::fromUtf8(operation.body));
            if (done)
                done(std::nullopt);
        });
}

// The body is only logged: a successful response is in itself the acceptance.
void order(const APIHttpClient& api, const QString& fullName, std::function<void(bool accepted)> done)
{
    api.postPath(
        orderPath(fullName), {},
        [done](const APIOperation&, const QByteArray& body) {
            QV_LOG_DEBUG("Domain Order => success response = %1", QString::fromUtf8(body));
            if (done)
                done(true);
        },
        [done](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("Domain Order => failure response = %1", QString::fromUtf8(operation.body));
            if (done)
                done(false);
        });
}

void renew(const APIHttpClient& api, const std::shared_ptr<Domain>& domain, std::function<void(bool accepted)> done)
{
    // This also covers a null domain, so the code after the block may use the pointer. `done` runs
    // here before renew returns.
    if (const std::optional<QString> refusal = renewalRefusal(domain.get())) {
        QV_LOG_ERROR("Renew Domain '%1' => not sent: the domain has no expiry date",
                     domain ? domain->uid() : QStringLiteral("NULL"));
        if (done)
            done(false);
        return;
    }
    const QString name = domain->uid();
    api.postPath(
        renewalPath(name), {{QStringLiteral("ExpirationDate"), expirationText(domain->expiration())}},
        [done](const APIOperation&, const QByteArray& body) {
            QV_LOG_INFO("Renew Domain => success response = %1", QString::fromUtf8(body));
            if (done)
                done(true);
        },
        [done, name](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("Renew Domain '%1' => failure response = %2", name, QString::fromUtf8(operation.body));
            if (done)
                done(false);
        });
}

} // namespace DomainPurchase
