/*
 * Turns raw counts into what the home tab shows: rounded rates, localized sentences, three-part
 * shares, and the criteria rows behind its drill-downs. Rounding and number formatting are left to
 * NumberText and NumberString, so this code picks the totals, thresholds and text keys. Nothing is
 * kept between calls.
 */
#include "ReportHomeFigures.h"

#include "core/InterfaceNumbers.h"
#include "core/NumberString.h"
#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"

#include <cmath>

namespace ReportHomeFigures {

namespace {

// Two keys per Figure, in the enum's order: all events, then distinct. Distinct clicks are at 2 *
// 1 + 1 = 3. A new or moved Figure needs its pair at the matching place.
const char* const FigureKeys[] = {
    "UcStatSingleMonitoring_OpenTooltip",         "UcStatSingleMonitoring_OpenDistinct",
    "UcStatSingleMonitoring_ClickTooltip",        "UcStatSingleMonitoring_ClickDistinct",
    "UcStatSingleMonitoring_BounceTooltip",       "UcStatSingleMonitoring_BounceTooltip",
    "UcStatSingleMonitoring_AbuseAndUnsubscribe", "UcStatSingleMonitoring_AbuseAndUnsubscribe"};

// An operation of nullopt or an empty operand leaves that field of the row unset, rather than
// writing a zero or an empty text.
std::shared_ptr<ActivityGlobalFilterStatCriterionEntity> criterion(qint64 kind, std::optional<qint64> operation,
                                                                   const QString& operand, qint64 joinWithOr,
                                                                   qint64 order)
{
    auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    row->setKind(kind);
    if (operation)
        row->setPrimaryOperation(*operation);
    if (!operand.isEmpty())
        row->setPrimaryOperand(operand);
    row->setOperator(joinWithOr);
    row->setNumOrder(order);
    return row;
}

} // namespace

Percent percentOf(qint64 count, qint64 total)
{
    return NumberText::rateOf(count, total);
}

Percent percentOfRate(float rate)
{
    return NumberText::rateOfPercent(double(rate));
}

QString percentText(const Percent& percent)
{
    return NumberText::rateText(percent, InterfaceNumbers::style());
}

QString figureText(Figure figure, qint64 count, bool distinct)
{
    QString key = QString::fromLatin1(FigureKeys[2 * int(figure) + (distinct ? 1 : 0)]);
    // Zero and below take the _empty text, 1 the bare key, 2 and more the _plural one.
    if (count <= 0)
        return Strings::text(key + QStringLiteral("_empty"));
    if (count >= 2)
        key += QStringLiteral("_plural");
    return Strings::text(key).replace(QStringLiteral("%@"),
                                      NumberString::stringWithThousandAndDecimalFormat(double(count)));
}

double barPercent(const Percent& share)
{
    // Tenths of a per cent back to per cent: 333 gives 33.3.
    return double(share.tenths) / 10.0;
}

Shares displayTime(qint64 glance, qint64 read, qint64 inDepth)
{
    const qint64 total = glance + read + inDepth;
    // A total of 50 still returns enough = false; 51 is the first to give shares. The three are
    // rounded apart, so 17, 17 and 17 give 33.3 each, 99.9 in sum.
    if (total <= 50)
        return {};
    return {percentOf(glance, total), percentOf(read, total), percentOf(inDepth, total), true};
}

Shares virality(qint64 facebook, qint64 twitter, qint64 googlePlus)
{
    const qint64 total = facebook + twitter + googlePlus;
    if (total <= 0)
        return {};
    return {percentOf(facebook, total), percentOf(twitter, total), percentOf(googlePlus, total), true};
}

ExactShares exactDisplayTime(qint64 glance, qint64 read, qint64 inDepth)
{
    const qint64 total = glance + read + inDepth;
    if (total <= 0)
        return {};
    // Computed in single precision and only then widened: 10 of 40 gives 25.
    const auto share = [total](qint64 part) { return double(float(part) / float(total) * 100.0f); };
    return {share(glance), share(read), share(inDepth)};
}

ReportViewController::Criteria criteriaFor(DrillDown drill, const QString& campaignID)
{
    // Kinds: 3 campaign, 5 click count, 11 bounce, 13 complaint, 15 unsubscription, 18
    // link kind; operation 3 is "greater than"; Operator 1 joins with a logical or.
    switch (drill) {
    case OpenedDrill:
        return {criterion(3, std::nullopt, campaignID, 0, 0)};
    case ClickedDrill:
        return {criterion(5, 3, QStringLiteral("0"), 0, 0)};
    case BouncedDrill:
        return {criterion(11, 3, QStringLiteral("0"), 0, 0)};
    case AbuseAndUnsubscribeDrill:
        // The first row of a list joins with 0 and each later one with 1, so either count above
        // zero is enough.
        return {criterion(13, 3, QStringLiteral("0"), 0, 1), criterion(15, 3, QStringLiteral("0"), 1, 2)};
    case SharedDrill:
        return {criterion(18, 6, QString(), 0, 0), criterion(18, 7, QString(), 1, 0),
                criterion(18, 8, QString(), 1, 0)};
    }
    return {};
}

} // namespace ReportHomeFigures
