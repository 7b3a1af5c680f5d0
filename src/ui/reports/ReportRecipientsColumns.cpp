/*
 * Answers, for a column identifier, what header, cell text, check mark, sort order and footer
 * total a recipients grid shows. One table holds the known identifiers with their header keys, and
 * the functions choose the row's field by comparing the identifier. A column falls in one of four
 * groups, address, check mark, count or rate, and both the cell text and the sort go through these
 * groups. Rates are shown as the row's text but sorted by a number worked out from its counts.
 * Nothing here keeps state beyond lists built once, and rows are only read.
 */
#include "ReportRecipientsColumns.h"

#include "core/NumberString.h"
#include "core/Strings.h"
#include "graphics/ColorSystem.h"

#include <algorithm>

namespace {

using Row = ReportRecipientTableViewEntity;

// One known column. The identifier is compared as it stands, case included, and the header key is
// translated when the title is asked for, not when the table is built.
struct Column
{
    const char* identifier;
    const char* headerKey;
};

// The table of the known columns, in order.
const Column Columns[] = {
    {"EmailColumn", "UcStatAllRecipients_GridHeader_Email"},
    {"CountSendEmailColumn", "UcStatAllRecipients_GridHeader_EmailSent"},
    {"OpenColumn", "UcStatAllRecipients_GridHeader_Open"},
    {"ClickColumn", "UcStatAllRecipients_GridHeader_Click"},
    {"OpenCampaignColumn", "UcStatAllRecipients_GridHeader_OpenDistinctCampaigns"},
    {"ClickCampaignColumn", "UcStatAllRecipients_GridHeader_ClickDistinctCampaigns"},
    {"UnsubscribeColumn", "UcStatAllRecipients_GridHeader_Unsubscribe"},
    {"BounceColumn", "UcStatAllRecipients_GridHeader_Bounce"},
    {"OpenDistinctDesktopColumn", "UcStatAllRecipients_GridHeader_OpenDistinctDesktop"},
    {"OpenDistinctMobileColumn", "UcStatAllRecipients_GridHeader_OpenDistinctMobile"},
    {"OpenPercentageColumn", "UcStatAllRecipients_GridHeader_OpenDistinctPercent"},
    {"ClickDistinctPercentageColumn", "UcStatAllRecipients_GridHeader_ClickDistinctPercent"},
    {"ClickPercentageColumn", "UcStatAllRecipients_GridHeader_ClickPercent"},
    {"ReactivityPercentageColumn", "UcStatAllRecipients_GridHeader_ReactivityPercent"},
};

// The pointer leads into the static table, so it stays valid; null means the identifier is
// unknown.
const Column* find(const QString& identifier)
{
    for (const Column& column : Columns) {
        if (identifier == QLatin1String(column.identifier))
            return &column;
    }
    return nullptr;
}

QString count(qint64 value)
{
    return NumberString::stringWithThousandAndDecimalFormat(double(value));
}

// A count column's value; -1 for a column that is not one.
qint64 countOf(const Row& row, const QString& identifier)
{
    if (identifier == u"CountSendEmailColumn")
        return row.countSendEmail;
    if (identifier == u"OpenColumn")
        return row.openCount;
    if (identifier == u"ClickColumn")
        return row.clickCount;
    if (identifier == u"OpenCampaignColumn")
        return row.openDistinctCount;
    if (identifier == u"ClickCampaignColumn")
        return row.clickDistinctCount;
    // Not zero, which is a real count that cellText has to show. A negative value tells cellText
    // to go on to the rates.
    return -1;
}

QString rateOf(const Row& row, const QString& identifier)
{
    if (identifier == u"OpenPercentageColumn")
        return row.openRate();
    if (identifier == u"ClickDistinctPercentageColumn")
        return row.clickDistinctRate();
    if (identifier == u"ClickPercentageColumn")
        return row.clickRate();
    if (identifier == u"ReactivityPercentageColumn")
        return row.reactivityRate();
    return {};
}

bool isRate(const QString& identifier)
{
    // The four rate identifiers in the table share this ending and no other column has it. A new
    // rate column needs the ending, and a branch in both rateOf and rateValue, or its cells stay
    // empty and its sort sees equal values.
    return identifier.endsWith(QLatin1String("PercentageColumn"));
}

// The unrounded rate a rate column shows, to sort by.
double rateValue(const Row& row, const QString& identifier)
{
    if (identifier == u"OpenPercentageColumn")
        return ReportRates::percentValue(row.openDistinctCount, row.countSendEmail);
    if (identifier == u"ClickDistinctPercentageColumn")
        return ReportRates::percentValue(row.clickDistinctCount, row.countSendEmail);
    if (identifier == u"ClickPercentageColumn")
        return ReportRates::percentValue(row.clickCount, row.countSendEmail);
    // The one rate over opens instead of sends. With 30 sends, 12 opens and 3 clicks, the click
    // rate is 3 of 30, or 10 percent, and the reactivity 3 of 12, or 25 percent.
    if (identifier == u"ReactivityPercentageColumn")
        return ReportRates::percentValue(row.clickCount, row.openCount);
    return 0;
}

QString withShare(qint64 sum, qint64 divisor)
{
    // Both values go in by one arg call, which fills the two markers in a single pass, so a
    // percent sign in the share is not read as a marker.
    return QStringLiteral("%1 (%2)").arg(count(sum), ReportRates::percentText(sum, divisor));
}

} // namespace

namespace ReportRecipientsColumns {

const QStringList& allIdentifiers()
{
    // Built on the first call and kept, so the returned reference stays valid and later calls cost
    // nothing.
    static const QStringList identifiers = [] {
        QStringList list;
        for (const Column& column : Columns)
            list.append(QString::fromLatin1(column.identifier));
        return list;
    }();
    return identifiers;
}

const QStringList& campaignReportIdentifiers()
{
    // A fixed choice among the known columns, with neither the distinct campaign counts nor the
    // rates. The identifiers must be spelled as in the table, or headerTitle gives an empty title.
    static const QStringList identifiers{QStringLiteral("EmailColumn"),
                                         QStringLiteral("CountSendEmailColumn"),
                                         QStringLiteral("OpenColumn"),
                                         QStringLiteral("ClickColumn"),
                                         QStringLiteral("UnsubscribeColumn"),
                                         QStringLiteral("BounceColumn"),
                                         QStringLiteral("OpenDistinctDesktopColumn"),
                                         QStringLiteral("OpenDistinctMobileColumn")};
    return identifiers;
}

bool isKnown(const QString& identifier)
{
    return find(identifier) != nullptr;
}

QString headerTitle(const QString& identifier)
{
    const Column* column = find(identifier);
    if (!column)
        return {};
    const QString title = Strings::text(QString::fromLatin1(column->headerKey));
    return identifier == u"EmailColumn" ? QStringLiteral("   ") + title : title;
}

bool isCheckColumn(const QString& identifier)
{
    // This list must agree with the branches of checkState: a column named only here would show an
    // empty cell in each row.
    return identifier == u"UnsubscribeColumn" || identifier == u"BounceColumn" ||
           identifier == u"OpenDistinctDesktopColumn" || identifier == u"OpenDistinctMobileColumn";
}

QColor checkColor(const QString& identifier)
{
    if (identifier == u"UnsubscribeColumn")
        return ColorSystem::unsubscribeStatColor();
    if (identifier == u"BounceColumn")
        return ColorSystem::bounceStatColor();
    // Unsubscribe and bounce are check columns too, so they are tested first to get their own
    // colours. Only the desktop and mobile columns reach this line as check columns.
    if (isCheckColumn(identifier))
        return ColorSystem::darkGreyColor();
    return ColorSystem::greyColor();
}

bool checkState(const Row& row, const QString& identifier)
{
    if (identifier == u"UnsubscribeColumn")
        return row.unsubscribe();
    if (identifier == u"BounceColumn")
        return row.bounce();
    if (identifier == u"OpenDistinctDesktopColumn")
        return row.openDesktop();
    if (identifier == u"OpenDistinctMobileColumn")
        return row.openMobile();
    return false;
}

QString cellText(const Row& row, const QString& identifier)
{
    if (identifier == u"EmailColumn")
        return row.email;
    if (isCheckColumn(identifier))
        return checkState(row, identifier) ? QStringLiteral("1") : QString();
    // Counts come before rates. A count of 0 passes the test and is shown as a number, while an
    // unknown identifier gets -1 here and then an empty text from rateOf.
    const qint64 value = countOf(row, identifier);
    if (value >= 0)
        return count(value);
    return rateOf(row, identifier);
}

bool sort(std::vector<int>& order, const QList<Row>& rows, const QString& identifier, bool ascending)
{
    // An unknown column leaves the order untouched.
    if (!isKnown(identifier))
        return false;
    // Moves positions, not rows, so each entry of order must be a valid index in rows. The sort is
    // stable, and descending swaps the operands instead of reversing the result, so ties keep
    // their former order both ways. For clicks 5, 2, 5 and order 0, 1, 2, ascending gives 1, 0, 2
    // and descending 0, 2, 1. Sorting by address first and then by clicks therefore leaves equal
    // clicks in address order.
    const auto sortBy = [&](auto&& key) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const auto& left = key(rows.at(a));
            const auto& right = key(rows.at(b));
            return ascending ? left < right : right < left;
        });
    };
    // The return type is written out so that the key is a reference; a plain lambda would copy the
    // string at each comparison.
    if (identifier == u"EmailColumn")
        sortBy([](const Row& row) -> const QString& { return row.email; });
    else if (isCheckColumn(identifier))
        sortBy([&](const Row& row) { return checkState(row, identifier); });
    else if (isRate(identifier))
        sortBy([&](const Row& row) { return rateValue(row, identifier); });
    else
        sortBy([&](const Row& row) { return countOf(row, identifier); });
    return true;
}

QHash<QString, QString> footerTotals(const QList<Row>& rows, const std::vector<int>& shown)
{
    qint64 sends = 0, opens = 0, clicks = 0, openDistinct = 0, clickDistinct = 0, unsubscribes = 0, bounces = 0,
           desktop = 0, mobile = 0;
    // Only the shown positions count, so the totals follow the filter; their order does not
    // matter.
    for (const int index : shown) {
        const Row& row = rows.at(index);
        sends += row.countSendEmail;
        opens += row.openCount;
        clicks += row.clickCount;
        openDistinct += row.openDistinctCount;
        clickDistinct += row.clickDistinctCount;
        unsubscribes += row.unsubscribeCount;
        bounces += row.bounceCount;
        desktop += row.openDistinctDesktopCount;
        mobile += row.openDistinctMobileCount;
    }
    // Desktop and mobile are shares of the rows shown, not of the sends: 3 openers in 12 rows make
    // 25 percent, however many emails those rows were sent.
    const auto rowCount = qint64(shown.size());
    // Rates are worked out from the sums, not averaged over the rows. One row with 1 click of 1
    // send and one with 0 of 9 give 1 of 10, or 10 percent, where the mean of the two rates would
    // be 50. The address and sends columns have no entry, so a caller must expect a missing key.
    return {{QStringLiteral("OpenColumn"), withShare(opens, sends)},
            {QStringLiteral("ClickColumn"), withShare(clicks, sends)},
            {QStringLiteral("OpenCampaignColumn"), withShare(openDistinct, sends)},
            {QStringLiteral("ClickCampaignColumn"), withShare(clickDistinct, sends)},
            {QStringLiteral("UnsubscribeColumn"), count(unsubscribes)},
            {QStringLiteral("BounceColumn"), count(bounces)},
            {QStringLiteral("OpenDistinctDesktopColumn"), withShare(desktop, rowCount)},
            {QStringLiteral("OpenDistinctMobileColumn"), withShare(mobile, rowCount)},
            {QStringLiteral("OpenPercentageColumn"), ReportRates::percentText(openDistinct, sends)},
            {QStringLiteral("ClickDistinctPercentageColumn"), ReportRates::percentText(clickDistinct, sends)},
            {QStringLiteral("ClickPercentageColumn"), ReportRates::percentText(clicks, sends)},
            {QStringLiteral("ReactivityPercentageColumn"), ReportRates::percentText(clicks, opens)}};
}

} // namespace ReportRecipientsColumns
