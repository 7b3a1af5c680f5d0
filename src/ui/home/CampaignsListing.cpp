/*
 * Filters and sorts the rows of two tables, campaigns and sends, without keeping any state.
 * campaigns() and sends() copy the rows that pass the search and the date bounds, then sort the
 * copy; the lists they are given stay as they were. The comparison functions answer with a sign,
 * for ascending order, and the two sort functions apply the direction. firstCreation and firstSent
 * find the oldest date of a list.
 */
#include "CampaignsListing.h"

#include <algorithm>

namespace CampaignsListing {
namespace {

// -1, 0 or 1; an absent value comes before every present one.
template <typename T> int compareOptional(const std::optional<T>& a, const std::optional<T>& b)
{
    // With a absent and b = 3 the result is -1; two absent values tie, which the sort needs to
    // have a consistent order.
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int compareDates(const QDateTime& a, const QDateTime& b)
{
    // An invalid date plays the part of an absent value, as in compareOptional.
    if (!a.isValid() || !b.isValid())
        return a.isValid() ? 1 : (b.isValid() ? -1 : 0);
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // An absent text comes before an empty one. Callers may rely only on the sign of the result,
    // as compare can return more than 1 or less than -1.
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    // The plain comparison: upper-case letters before lower-case ones.
    return a->compare(*b, Qt::CaseSensitive);
}

int compareCampaigns(const CampaignRow& a, const CampaignRow& b, int column)
{
    switch (column) {
    case NameColumn:
        return compareText(a.name, b.name);
    case SubjectColumn:
        return compareText(a.subject, b.subject);
    case CountColumn:
        return a.count < b.count ? -1 : (b.count < a.count ? 1 : 0);
    case CreationColumn:
        return compareDates(a.created, b.created);
    case ModificationColumn:
        return compareDates(a.modified, b.modified);
    case SentColumn:
        return compareDates(a.sent, b.sent);
    case StateColumn:
        return compareOptional(a.state, b.state);
    default:
        // An unknown column makes all rows tie, so the stable sort leaves them in the order given.
        return 0;
    }
}

int compareSends(const SendRow& a, const SendRow& b, int column)
{
    switch (column) {
    case SendDateColumn:
        return compareDates(a.sentDate(), b.sentDate());
    case KindColumn:
        return compareOptional(a.kind, b.kind);
    case CreditsColumn:
        return compareOptional(a.cost, b.cost);
    case SendNameColumn:
        return a.name.compare(b.name, Qt::CaseSensitive);
    case RecipientsColumn:
        return compareOptional(a.recipients, b.recipients);
    case SendStateColumn:
        return a.state < b.state ? -1 : (b.state < a.state ? 1 : 0);
    default:
        // The initial order: the creation date.
        return compareDates(a.created, b.created);
    }
}

// The end of the end's day in the zone.
QDateTime endOfDay(const QDateTime& end, const QTimeZone& zone)
{
    // The day is the one seen in the zone, or in local time when the zone is invalid: 22:30 UTC on
    // 3 March is 00:30 on 4 March at UTC+2, so the bound becomes 23:59:59 on 4 March there.
    const QDateTime local = zone.isValid() ? end.toTimeZone(zone) : end.toLocalTime();
    QDateTime last = local;
    last.setTime(QTime(23, 59, 59));
    return last;
}

} // namespace

bool sortsCampaigns(int column)
{
    // A plain range test: a column that compareCampaigns handles must be numbered between these
    // two to count as sortable.
    return column >= NameColumn && column <= StateColumn;
}

bool sortsSends(int column)
{
    return column >= SendDateColumn && column <= SendStateColumn;
}

void sortCampaigns(QList<CampaignRow>& rows, const Sort& sort)
{
    std::stable_sort(rows.begin(), rows.end(), [&sort](const CampaignRow& a, const CampaignRow& b) {
        const int order = compareCampaigns(a, b, sort.column);
        // Descending reverses the test, not the sorted list, so tied rows keep their earlier order
        // both ways. Both tests must stay strict: with >= a row would come before itself, which
        // std::stable_sort does not allow. Absent values come first ascending and last descending.
        return sort.ascending ? order < 0 : order > 0;
    });
}

void sortSends(QList<SendRow>& rows, const Sort& sort)
{
    std::stable_sort(rows.begin(), rows.end(), [&sort](const SendRow& a, const SendRow& b) {
        const int order = compareSends(a, b, sort.column);
        return sort.ascending ? order < 0 : order > 0;
    });
}

QList<CampaignRow> campaigns(const QList<CampaignRow>& all, const QString& search, const QDateTime& start,
                             const QDateTime& end, const Sort& sort, const QTimeZone& zone)
{
    const QDateTime last = end.isValid() ? endOfDay(end, zone) : QDateTime();
    QList<CampaignRow> kept;
    kept.reserve(all.size());
    for (const CampaignRow& row : all) {
        // A row without a name fails any search, but passes when the search is empty.
        if (!search.isEmpty() && (!row.name || !row.name->contains(search, Qt::CaseInsensitive)))
            continue;
        // Both bounds are inclusive, and an invalid one filters nothing. A row without a creation
        // date is dropped as soon as either bound is set.
        if (start.isValid() && (!row.created.isValid() || row.created < start))
            continue;
        if (last.isValid() && (!row.created.isValid() || row.created > last))
            continue;
        kept.append(row);
    }
    sortCampaigns(kept, sort);
    return kept;
}

QList<SendRow> sends(const QList<SendRow>& all, const QString& search, const QDateTime& start, const QDateTime& end,
                     const Sort& sort)
{
    QList<SendRow> kept;
    for (const SendRow& row : all) {
        // A state the service names but the history does not know is never listed.
        if (row.state == 0)
            continue;
        if (!search.isEmpty() && !row.name.contains(search, Qt::CaseInsensitive) &&
            !row.uid.contains(search, Qt::CaseInsensitive))
            continue;
        const QDateTime sent = row.sentDate();
        if (start.isValid() && (!sent.isValid() || sent < start))
            continue;
        // Compared to the instant, where campaigns() extends its end to the end of the day: an end
        // of 3 March 00:00 drops a send made at 09:00 that day.
        if (end.isValid() && (!sent.isValid() || sent > end))
            continue;
        kept.append(row);
    }
    sortSends(kept, sort);
    return kept;
}

QDateTime firstCreation(const QList<CampaignRow>& all)
{
    // Stays invalid when no row has a valid date, the empty list included.
    QDateTime first;
    for (const CampaignRow& row : all)
        if (row.created.isValid() && (!first.isValid() || row.created < first))
            first = row.created;
    return first;
}

QDateTime firstSent(const QList<SendRow>& all)
{
    QDateTime first;
    for (const SendRow& row : all) {
        // Uses the same date as the bounds of sends(), so the result can serve as its start; an
        // invalid one sets no bound.
        const QDateTime sent = row.sentDate();
        if (sent.isValid() && (!first.isValid() || sent < first))
            first = sent;
    }
    return first;
}

} // namespace CampaignsListing
