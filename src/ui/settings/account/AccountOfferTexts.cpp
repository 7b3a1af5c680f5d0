/*
 * Turns an account record into the lines of text the offer page shows, and finds the web shop that
 * sells domain credits. The functions keep no state: the caller passes the account, balance, time
 * zone and current time, and gets finished strings back. offerOf picks the wording
 * offerDescription uses, and domainShopAddress relies on domainShop for its choice.
 */
#include "AccountOfferTexts.h"

#include "account/Account.h"
#include "core/Functions.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "shop/InAppShop.h"

namespace AccountOfferTexts {
namespace {

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// The formatter takes a double, so whole amounts stay exact up to 2^53.
QString number(qint64 value)
{
    return NumberString::stringWithThousandAndDecimalFormat(double(value));
}

} // namespace

Offer offerOf(const Account& account)
{
    switch (account.creditsSubscriptionKind) {
    case 1:
        return Offer::Monthly;
    case 2:
        return Offer::Annual;
    default:
        return Offer::None;
    }
}

QString validityDate(const QDateTime& date, const QTimeZone& zone)
{
    return Functions::shortDateText(date, zone);
}

// The lifetime test compares the calendar day in the zone, not the instant: an end of 31 December
// 2099 23:00 UTC is 1 January 2100 at UTC+1 and gives the lifetime text, but at UTC it gives the
// dated line. An invalid zone counts as UTC in that test.
QString offerDescription(const Account& account, qint64 balance, const QTimeZone& zone, const QDateTime& now)
{
    const QDateTime end = account.creditsExpirationDate.isValid() ? account.creditsExpirationDate : now;
    const QString date = validityDate(end, zone);
    const QString credits = number(account.initialCredits);
    const QString balanceLine =
        QStringLiteral("%1 : %2").arg(text("UcSettingsAccountOffer_CreditBalance"), number(balance));
    // Each kind other than monthly, None included, falls through to the last-purchase wording.
    if (offerOf(account) == Offer::Monthly) {
        return QStringLiteral("%1 %2 %3\n%4\n%5 %6")
            .arg(text("UcSettingsAccountOffer_Subscription"), credits, text("UcSettingsAccountOffer_CreditsMonth"),
                 balanceLine, text("UcSettingsAccountOffer_NextRenewal"), date);
    }
    // Credits bought without end are valid until the first day of 2100.
    const QString validity = end.toTimeZone(zone.isValid() ? zone : QTimeZone::utc()).date() == QDate(2100, 1, 1)
                                 ? text("UcInAppPurchaseCreditsBelvio_Lifetime")
                                 : QStringLiteral("%1 %2").arg(text("UcSettingsAccountOffer_CreditsValidUntil"), date);
    return QStringLiteral("%1 %2 %3\n%4\n%5")
        .arg(text("UcSettingsAccountOffer_LastPurchase"), credits, text("UcSettingsAccountOffer_Credits"), balanceLine,
             validity);
}

QString domainCreditsDescription(const Account& account)
{
    return QStringLiteral("%1 : %2").arg(text("UcSettingsAccountOffer_DomainCreditBalance"),
                                         number(account.domainCredits));
}

std::optional<InAppShop> domainShop(const Account& account)
{
    const QList<InAppShop> shops = InAppShop::listFromJson(account.inAppShops);
    if (std::optional<InAppShop> shop = InAppShop::forCurrency(shops, account.currentCurrency))
        return shop;
    // first() must not be called on an empty list, so this test has to stay before it.
    if (shops.isEmpty())
        return std::nullopt;
    return shops.first();
}

QString domainShopAddress(const Account& account)
{
    const std::optional<InAppShop> shop = domainShop(account);
    // The result is empty in two cases: no shop at all, or a shop whose record carries no address.
    return shop ? shop->domain.url.value_or(QString()) : QString();
}

} // namespace AccountOfferTexts
