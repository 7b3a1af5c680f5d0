/*
 * Picks the bought domains whose end date falls inside the notice window, in the order given.
 */
#include "DomainExpiration.h"

#include "domains/Domain.h"

namespace DomainExpiration {

qint64 relativeDays(const QDateTime& date, const QDateTime& now)
{
    // Integer division truncates toward zero either side of the date.
    return now.secsTo(date) / (24 * 60 * 60);
}

QList<Notice> notices(const QList<std::shared_ptr<Domain>>& domains, const QDateTime& now)
{
    QList<Notice> found;
    for (const std::shared_ptr<Domain>& domain : domains) {
        if (!domain || !domain->purchased() || !domain->expiration().isValid())
            continue;
        const qint64 days = relativeDays(domain->expiration(), now);
        // The window works on truncated days: an end 15 days and 23 hours away counts as 15 and is
        // kept, one 16 days away is dropped.
        if (days < -DaysAfter || days > DaysBefore)
            continue;
        found.append({domain->uid(), domain->expiration(), days, domain->validity() == Domain::Valid});
    }
    return found;
}

} // namespace DomainExpiration
