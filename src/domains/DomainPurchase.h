#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class APIHttpClient;
class Domain;

// Buying a sending domain from the service with the account's domain credits, and
// renewing a bought one: the name rule, the three requests of the main API and what
// an order or a renewal does when the account holds no domain credit.
namespace DomainPurchase {

// A second-level name the user may type: at least two letters, digits or hyphens.
bool isValidName(const QString& name);
// The name followed by the offer's top-level domain (leading dot included).
QString fullName(const QString& name, const QString& topLevelDomain);

// "re/api/domains/<name>/availability", "re/api/domains/<name>",
// "re/api/domains/<name>/renew"; the name percent-encoded.
QString availabilityPath(const QString& fullName);
QString orderPath(const QString& fullName);
QString renewalPath(const QString& domain);
// The expiry as the renewal sends it: UTC, "yyyyMMdd'T'HHmmss'Z'".
QString expirationText(const QDateTime& expiration);

// What an order or a renewal does with the account as it is.
enum class Route
{
    UseCredit, // a domain credit pays: the request is sent
    BuyCredits, // no credit, a card on file: the one-click purchase of domain credits
    WebShop, // no credit, no card: the web shop's domain page
};
Route route(qint64 domainCredits, const std::optional<QString>& creditCard);

// Why a renewal cannot be sent; none when it can. Without a domain, or one without
// an expiry date, the service would renew from no date: the text key of the message.
std::optional<QString> renewalRefusal(const Domain* domain);

// The requests, on the account's main API client; each callback runs once on the main
// thread. The availability answers true only for the answer text "true" exactly; a
// failed request gives none.
void checkAvailability(const APIHttpClient& api, const QString& fullName,
                       std::function<void(std::optional<bool> free)> done);
void order(const APIHttpClient& api, const QString& fullName, std::function<void(bool accepted)> done);
// Refused at once (false, no request) by renewalRefusal.
void renew(const APIHttpClient& api, const std::shared_ptr<Domain>& domain, std::function<void(bool accepted)> done);

} // namespace DomainPurchase
