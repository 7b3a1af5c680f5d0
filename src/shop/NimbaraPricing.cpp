/*
 * Works out the totals and builds the sentences that show them, from the shop's cloud record, a
 * currency and a count. The two total functions do the arithmetic; the text functions pass their
 * results through money, which leaves rounding and separators to ShopPurchase::priceText, and join
 * them with translated fragments. Nothing is stored between calls, so a window has to ask again
 * when its count changes. The current time is a parameter of the month calculation rather than
 * read here, so the same arguments give the same number of months.
 */
#include "NimbaraPricing.h"

#include "InAppShop.h"
#include "NimbaraCount.h"
#include "ShopPurchase.h"

#include "core/Functions.h"
#include "core/Strings.h"

#include <cmath>

namespace NimbaraPricing {
namespace {

QString text(const char* key)
{
    return Strings::text(QLatin1String(key));
}

// Money reads in cents, in the interface's separators: "62.50", "62,50".
QString money(double value)
{
    return ShopPurchase::priceText(value);
}

// "<n> users" or "1 user", by the singular and plural keys.
QString usersText(const char* singular, const char* plural, int count)
{
    // Counts up to 1 take the singular key with a literal "1"; 2 and above take the plural key
    // with their own number.
    return count > 1 ? text(plural).arg(count) : text(singular).arg(QStringLiteral("1"));
}

} // namespace

qint64 yearlyTotal(const InAppShopCloud& cloud, int count)
{
    // The price loses its cents before the multiplication, not after: 3 users at 59.90 give 3 * 59
    // = 177, where truncating the product would give 179.
    return qint64(count) * qint64(std::trunc(cloud.nimbaraPrice.value_or(0)));
}

double addedUsersTotal(const InAppShopCloud& cloud, int count)
{
    // Both factors are narrowed to float before they are multiplied. Doing it in double can change
    // the last digits, and with them a cent once the total is rounded for display.
    return double(float(count) * float(cloud.multiNimbaraUserPrice.value_or(0)));
}

QString discoverPriceText(const InAppShopCloud& cloud, const QString& currency, int count)
{
    // Without a count the total is an empty text, but the currency and the price per user still
    // follow it.
    const QString total = count == NimbaraCount::NoCount ? QString() : money(double(yearlyTotal(cloud, count)));
    return text("UcInAppPurchaseCloud_PriceLabel1") + total + currency + text("UcInAppPurchaseCloud_PriceLabel2") +
           money(cloud.nimbaraPrice.value_or(0)) + text("UcInAppPurchaseCloud_PriceLabel3");
}

QString discoverUsersText(int count)
{
    // NoCount is -1 and would otherwise be printed as -1 users and -2 others.
    if (count == NimbaraCount::NoCount) {
        return QStringLiteral("%1 %2").arg(text("UcInAppPurchaseCloud_NbUsersLabel1").arg(QStringLiteral("0")),
                                           text("UcInAppPurchaseCloud_NbUsersLabel2").arg(QStringLiteral("0")));
    }
    // The number of others decides the plural: a count of 2 leaves 1 and takes the singular key, a
    // count of 5 leaves 4 and takes the plural one.
    const QString others = count > 2 ? text("UcInAppPurchaseCloud_NbUsersLabel2_plural").arg(count - 1)
                                     : text("UcInAppPurchaseCloud_NbUsersLabel2").arg(count - 1);
    return QStringLiteral("%1 %2").arg(text("UcInAppPurchaseCloud_NbUsersLabel1").arg(count), others);
}

QString offerDate(const QDateTime& date)
{
    // The day is read in UTC, so the same instant gives the same date whatever the computer's time
    // zone.
    return Functions::shortDateText(date, QTimeZone::utc());
}

int wholeMonthsUntil(const QDateTime& now, const QDateTime& date)
{
    if (!date.isValid() || date <= now)
        return 0;
    // Both ends are reduced to UTC days, so the time of day plays no part in the month count.
    const QDate from = now.toUTC().date();
    const QDate to = date.toUTC().date();
    // From 15 November 2024 to 10 February 2025: 12 + 2 - 11 = 3, then one less because day 10
    // comes before day 15, so 2 whole months.
    int months = (to.year() - from.year()) * 12 + to.month() - from.month();
    if (to.day() < from.day())
        --months;
    return std::max(0, months);
}

QString addUsersDescription(const InAppShopCloud& cloud, const QString& currency, const QDateTime& expiration,
                            const QDateTime& now)
{
    // Without an end to the subscription the explanation stops at the monthly price.
    const QString price =
        QStringLiteral("%1 %2 %3%4")
            .arg(text("UcInAppPurchaseAddCloudUsers_PriceIs"), money(cloud.multiNimbaraUserMonthlyPrice.value_or(0)),
                 currency, text("UcInAppPurchaseAddCloudUsers_AddUserMessage2"));
    if (!expiration.isValid())
        return price;
    // The first arg call fills %1 to %3 together; the later ones take the lowest marker left, so
    // the months land in %4 and the closing text in %5. Changing the order of the calls would swap
    // the texts.
    return QStringLiteral("%1 %2%3 %4 %5")
        .arg(price, offerDate(expiration), text("UcInAppPurchaseAddCloudUsers_AddUserMessage3"))
        .arg(wholeMonthsUntil(now, expiration))
        .arg(text("UcInAppPurchaseAddCloudUsers_AddUserMessage4"));
}

QString addUsersUserPrice(const InAppShopCloud& cloud, const QString& currency)
{
    return QStringLiteral("%1 %2%3%4")
        .arg(money(cloud.multiNimbaraUserPrice.value_or(0)), currency, text("UcInAppPurchaseAddCloudUsers_HT"),
             text("UcInAppPurchaseAddCloudUsers_ByUser"));
}

QString addUsersSummary(const InAppShopCloud& cloud, const QString& currency, int count)
{
    return QStringLiteral("%1 - %2 %3%4 %5")
        .arg(usersText("UcInAppPurchaseAddCloudUsers_For2AdditionalUsers",
                       "UcInAppPurchaseAddCloudUsers_For2AdditionalUsers_plural", count),
             money(addedUsersTotal(cloud, count)), currency, text("UcInAppPurchaseAddCloudUsers_HT"),
             text("UcInAppPurchaseAddCloudUsers_InvoicedForThePurchase"));
}

QString renewExpirationTitle(const QDateTime& expiration)
{
    return QStringLiteral("%1 %2").arg(text("UcInAppPurchaseAddCloudUsers_ExpiredSubscription"), offerDate(expiration));
}

QString renewNewExpiration(const InAppShopCloud& cloud)
{
    return text("UcInAppPurchaseAddCloudUsers_RenowMessage2") + offerDate(cloud.renewNimbaraNewExpirationDate);
}

QString renewUsersPrice(const InAppShopCloud& cloud, const QString& currency, int count)
{
    return QStringLiteral("%1%2%3").arg(money(double(yearlyTotal(cloud, count))), currency,
                                        text("UcInAppPurchaseAddCloudUsers_HTPerYear"));
}

QString renewSummary(const InAppShopCloud& cloud, const QString& currency, int count)
{
    // The first call fills %1 to %3 and the second %4 to %7. The date shown is the end after the
    // renewal, not the current one.
    return QStringLiteral("%1 %2 %3 - %4%5%6 %7")
        .arg(
            text("UcInAppPurchaseAddCloudUsers_NimbaraSubscriptionValidUntil"),
            offerDate(cloud.renewNimbaraNewExpirationDate),
            usersText("UcInAppPurchaseAddCloudUsers_For2Users", "UcInAppPurchaseAddCloudUsers_For2Users_plural", count))
        .arg(money(double(yearlyTotal(cloud, count))), currency, text("UcInAppPurchaseAddCloudUsers_HT"),
             text("UcInAppPurchaseAddCloudUsers_InvoicedForThePurchase"));
}

} // namespace NimbaraPricing
