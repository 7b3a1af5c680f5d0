#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

struct Account;
struct InAppShop;

// What the account tab's offer page says, without its views: the credits offer of the
// account (a monthly subscription or annual purchases), its balance and validity, the
// domain credits, and where the domain shop is.
namespace AccountOfferTexts {

enum class Offer
{
    None,
    Monthly, // credits subscription kind 1
    Annual // kind 2
};
Offer offerOf(const Account& account);

// The description of the offer view: "<subscription> <credits> <per month>\n<balance> :
// <n>\n<next renewal> <date>" (monthly), or "<last purchase> <credits> <credits>\n
// <balance> : <n>\n<validity line>" (annual), whose validity line is the lifetime text
// when the day, in the zone, is 1 January 2100. No validity date counts as `now`.
QString offerDescription(const Account& account, qint64 balance, const QTimeZone& zone, const QDateTime& now);
// The validity date as the page writes it.
QString validityDate(const QDateTime& date, const QTimeZone& zone);
// "<domain credits balance> : <n>".
QString domainCreditsDescription(const Account& account);

// The shop whose domain page opens when the account does not buy inside the
// application: the shop of its currency, else the first one; none without shops.
std::optional<InAppShop> domainShop(const Account& account);
// That shop's domain page; empty without one.
QString domainShopAddress(const Account& account);

} // namespace AccountOfferTexts
