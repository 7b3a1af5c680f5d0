#pragma once

#include <QDateTime>
#include <QString>

struct InAppShopCloud;

// The prices and texts of the paid cloud offer's windows, worked out from the cloud
// record of the account's shop. A price the shop does not give counts as zero.
namespace NimbaraPricing {

// A year for `count` users: the count times the whole-number part of the yearly price
// per user (the discover and renew windows).
qint64 yearlyTotal(const InAppShopCloud& cloud, int count);
// `count` added users at the added user's price, worked out in single precision.
double addedUsersTotal(const InAppShopCloud& cloud, int count);

// The discover window's price line ("For a year: <total><currency> …"); no total for
// NimbaraCount::NoCount.
QString discoverPriceText(const InAppShopCloud& cloud, const QString& currency, int count);
// Its users line: "<n> users: you and <n - 1> more people", "0" for no count.
QString discoverUsersText(int count);

// The add-users window: its explanation, the price of one user and the summary.
QString addUsersDescription(const InAppShopCloud& cloud, const QString& currency, const QDateTime& expiration,
                            const QDateTime& now);
QString addUsersUserPrice(const InAppShopCloud& cloud, const QString& currency);
QString addUsersSummary(const InAppShopCloud& cloud, const QString& currency, int count);

// The renew window: the end of the current subscription, the new end, the yearly price
// and the summary.
QString renewExpirationTitle(const QDateTime& expiration);
QString renewNewExpiration(const InAppShopCloud& cloud);
QString renewUsersPrice(const InAppShopCloud& cloud, const QString& currency, int count);
QString renewSummary(const InAppShopCloud& cloud, const QString& currency, int count);

// The offer's date format; empty for no date.
QString offerDate(const QDateTime& date);
// Whole calendar months from `now` to `date` (0 when it is past).
int wholeMonthsUntil(const QDateTime& now, const QDateTime& date);

} // namespace NimbaraPricing
