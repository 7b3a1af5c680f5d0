/*
 * Computes the figures of the technologies tab from a list of counted records, without touching
 * any widget. shares() makes one pass that sums the counts per code and per half, then derives the
 * rounded percentages and the sorted bars. table() groups the same records by the names of two
 * chosen dimensions. Both sort their results, because hash order and record order are not stable
 * enough to show.
 */
#include "ReportTechnologyFigures.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "statistics/TechnologyNames.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace ReportTechnologyFigures {

namespace {

// Indexed by Dimension, so the order here must follow the enumerators.
const char* const TitleKeys[DimensionCount] = {"StatProfilEnum_MESSENGER", "StatProfilEnum_CATEGORY_OS",
                                               "StatProfilEnum_OS", "StatProfilEnum_CATEGORY_MESSENGER"};

// The groups' bars, the largest count first (equal counts by code, so that a redraw
// keeps their order).
QList<Bar> barsOf(const QHash<qint64, qint64>& counts, qint64 total, QString (*name)(qint64))
{
    QList<Bar> bars;
    bars.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // The total is tested first, so counts that sum to 0 give 0 per cent rather than a
        // division by zero.
        const double percent = total > 0 ? double(float(it.value()) / float(total)) * 100.0 : 0.0;
        bars.append({it.key(), name(it.key()), it.value(), percent});
    }
    std::sort(bars.begin(), bars.end(),
              [](const Bar& a, const Bar& b) { return a.count != b.count ? a.count > b.count : a.code < b.code; });
    return bars;
}

} // namespace

QString dimensionTitle(int dimension)
{
    if (dimension < 0 || dimension >= DimensionCount)
        return {};
    return Strings::text(QString::fromLatin1(TitleKeys[dimension]));
}

QString valueOf(const ReportTechnologyEntry& record, int dimension)
{
    switch (dimension) {
    case MailClient:
        return TechnologyNames::mailClientGroup(record.softwareOrBrowser);
    case DeviceCategory:
        return TechnologyNames::deviceCategory(record.operatingSystem);
    case OperatingSystem:
        return TechnologyNames::operatingSystemGroup(record.operatingSystem);
    case ClientCategory:
        return TechnologyNames::clientCategory(record.softwareOrBrowser);
    default:
        return {};
    }
}

// Numbers the 12 ordered pairs from 0 to 11. The second dimension's rank skips the first: (2, 1)
// gives 3 × 2 + 1 = 7, and (2, 3) gives 3 × 2 + 2 = 8. The order of the pair matters: (1, 2) gives
// 4.
int pairKind(int first, int second)
{
    if (first < 0 || first >= DimensionCount || second < 0 || second >= DimensionCount || first == second)
        return -1;
    return 3 * first + (second < first ? second : second - 1);
}

// For 2 and 1 the ratio is 0.667, and 66.7 + 0.5 cut down gives 67. Two zero counts are caught
// first, as their ratio would not be a number.
int roundedShare(qint64 first, qint64 second)
{
    if (first == 0 && second == 0)
        return 0;
    const float ratio = float(first) / float(first + second);
    return int(std::floor(float(double(ratio) * 100.0 + 0.5)));
}

Shares shares(const Records& records)
{
    Shares result;
    QHash<qint64, qint64> systems;
    QHash<qint64, qint64> clients;
    for (const ReportTechnologyEntry& record : records) {
        systems[record.operatingSystem] += record.count;
        clients[record.softwareOrBrowser] += record.count;
        (TechnologyNames::isMobile(record.operatingSystem) ? result.devices.secondCount : result.devices.firstCount) +=
            record.count;
        (TechnologyNames::isEmailApplication(record.softwareOrBrowser) ? result.clients.firstCount
                                                                       : result.clients.secondCount) += record.count;
    }
    for (Split* split : {&result.devices, &result.clients}) {
        split->firstPercent = roundedShare(split->firstCount, split->secondCount);
        // Taking the rest makes the two figures add up to 100, which rounding each one alone would
        // not guarantee. With no counts both stay 0, instead of 0 and 100.
        split->secondPercent = split->firstCount == 0 && split->secondCount == 0 ? 0 : 100 - split->firstPercent;
    }
    result.devices.bars =
        barsOf(systems, result.devices.firstCount + result.devices.secondCount, &TechnologyNames::operatingSystemGroup);
    result.clients.bars =
        barsOf(clients, result.clients.firstCount + result.clients.secondCount, &TechnologyNames::mailClientGroup);
    return result;
}

Table table(const Records& records, int firstDimension, int secondDimension)
{
    Table result;
    result.variable1 = dimensionTitle(firstDimension);
    result.variable2 = dimensionTitle(secondDimension);
    const int kind = pairKind(firstDimension, secondDimension);
    // An invalid pair is logged but not refused: the names below stay empty, so the records fall
    // into a single unnamed row and the total is still summed.
    if (kind < 0)
        QV_LOG_WARN("UNKNOWN VARIABLES FOR TABLE VIEW TECHNOLOGIES KIND = %1", kind);
    // The values of a code are the same for every record: named once per code.
    QHash<qint64, QString> firstNames;
    QHash<qint64, QString> secondNames;
    // Picks the code from the same record field that valueOf() reads for the dimension; the two
    // choices must stay in step, or a name would be cached under the wrong code.
    const auto nameOf = [](QHash<qint64, QString>& names, const ReportTechnologyEntry& record, int dimension) {
        const qint64 code =
            dimension == MailClient || dimension == ClientCategory ? record.softwareOrBrowser : record.operatingSystem;
        auto it = names.find(code);
        if (it == names.end())
            it = names.insert(code, valueOf(record, dimension));
        return *it;
    };
    // Maps a pair of names to its row's index; an index stays right when the list grows. Grouping
    // is by name, not by code, so two systems of the same category share a row: counts 3 and 4
    // with equal names make one row of 7. The indexes hold only until the rows are sorted, which
    // is why that comes last.
    QHash<QString, qsizetype> rowOfKey;
    for (const ReportTechnologyEntry& record : records) {
        QString first;
        QString second;
        if (kind >= 0) {
            first = nameOf(firstNames, record, firstDimension);
            second = nameOf(secondNames, record, secondDimension);
        }
        const QString key = first + QLatin1Char('|') + second;
        const auto found = rowOfKey.constFind(key);
        if (found != rowOfKey.cend()) {
            result.rows[*found].count += record.count;
        } else {
            rowOfKey.insert(key, result.rows.size());
            result.rows.append({first, second, record.count});
        }
        result.countTotal += record.count;
    }
    // The records come in no set order: the rows are shown the largest first, so that
    // the same figures always make the same table.
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [](const ReportTechnologyTableViewEntity& a, const ReportTechnologyTableViewEntity& b) {
                         if (a.count != b.count)
                             return a.count > b.count;
                         if (a.variable1 != b.variable1)
                             return a.variable1 < b.variable1;
                         return a.variable2 < b.variable2;
                     });
    return result;
}

} // namespace ReportTechnologyFigures
