#pragma once

#include "CreditsPack.h"

#include "api/ServiceFailure.h"

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

class APIHttpClient;

// A one-click purchase paid with the card on file: what it buys, the request that
// orders it from the users API ("users/purchase") and its price texts.
namespace ShopPurchase {

// What the purchase popin sells.
enum Kind
{
    CreditsMonthly = 3,
    CreditsAnnual = 4,
    Domains = 9,
};
constexpr int MaxDomains = 10;

// The pack a credits purchase buys: the annual one for kind 4, else the monthly one.
const InAppShopPack* packFor(const CreditsPack& pack, int kind);

// The service's one-click parameters as a query, when they are a well-formed query
// text ("name=value" items joined by "&", names not empty, only unreserved characters
// and valid percent escapes); an empty text gives an empty query. None otherwise:
// such parameters are never sent.
std::optional<QUrlQuery> oneclickQuery(const QString& parameters);

QString newIdempotencyKey();

struct Order
{
    int kind = CreditsMonthly;
    std::optional<QString> oneclickParams;
    QString accountID;
    QString userID;
    int domainCount = 1;
    // Names this purchase to the service, which charges a key once: a request sent
    // again (a retry after a lost answer) buys nothing more.
    QString idempotencyKey = newIdempotencyKey();

    // "users/purchase", with the one-click parameters as its query; none when they are
    // not a well-formed query.
    std::optional<QString> path() const;
    // Credits: "AccountID" and "UserID"; domains: "AccountID" and "Nb" (the count as
    // text).
    QJsonObject body() const;
};

// Posts the order with the session's users client; `done` runs on the main thread with
// none when the service accepted it, else why it did not. Parameters that are not a
// well-formed query fail at once, without a request, as a refusal.
using Done = std::function<void(const std::optional<ServiceFailure>& failure)>;
void send(const APIHttpClient& users, const Order& order, Done done);

// A price with its grouping and always two decimals, in the interface's separators
// ("1,234.50", "1 234,50").
QString priceText(double price);
// An amount the service wrote as a number with a point and its currency ("83.88 €") in
// the interface's separators ("83,88 €" in French); any other text as it stands.
QString amountText(const QString& amount);

} // namespace ShopPurchase
