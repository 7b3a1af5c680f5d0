#pragma once

#include "core/NumberText.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The figures of a split test whose test sends went out: the open and click rates of
// groups A and B, the recipients left for the winner and the time left before an
// automatic decision. Pure.
namespace SplitDecisionFigures {

// Each group's distinct openers and clickers over its recipients, rounded as every rate
// the program shows.
struct Rates
{
    NumberText::Rate openA;
    NumberText::Rate openB;
    NumberText::Rate clickA;
    NumberText::Rate clickB;
};
// The height of a rate's bar, in whole per cent of its scale (0 to 100); a rate that is
// not 0 stands at least 1 high.
int barPercent(const NumberText::Rate& rate);
// From the split statistics rows of the campaign (SendID, RecipientCount,
// OpenDistinctCount, ClickDistinctCount): a row without recipients counts for nothing,
// a group without a row is at 0.
Rates ratesFromRows(const QList<QVariantMap>& rows, const QString& sendA, const QString& sendB);

// The recipients the two test groups reached, and the rest the winner goes to.
struct Recipients
{
    qint64 test = 0;
    qint64 rest = 0;
};
Recipients recipientsOf(qint64 count, std::optional<qint64> percent);

// When the service decides alone: the first test send's date plus the delay in hours
// (kind 0) or days (kind 1); none for another unit or without a send date.
std::optional<QDateTime> decisionDate(const QDateTime& sent, qint64 delay, qint64 delayKind);

struct TimeLeft
{
    qint64 days = 0;
    qint64 hours = 0;
    qint64 minutes = 0;
};
// The whole days, hours and minutes in that many seconds; all 0 once past.
TimeLeft timeLeft(qint64 seconds);

} // namespace SplitDecisionFigures
