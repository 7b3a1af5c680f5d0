/*
 * Reads and changes an index's campaigns through free functions that keep no state and accept null
 * pointers. The campaign readers go through campaignOf, which casts an entry down to a campaign,
 * so an entry of another type ends in the same fallback as a null one: an empty string, an invalid
 * date or zero. The two sorted listings reorder their own copy of the entry list. Copying and
 * removing hand the entry's uid to the index, while loading and releasing go to the entry itself.
 */
#include "CampaignEntries.h"

#include "CampaignManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <algorithm>

namespace CampaignEntries {
namespace {

// How an index copies a campaign.
constexpr std::uint64_t ContentOnly = 0;
constexpr std::uint64_t AllParameters = 1;

// The cast of a null pointer is null too, so callers test one result for both "no entry" and "not
// a campaign".
std::shared_ptr<CampaignIndexObject> campaignOf(const std::shared_ptr<IndexObject>& entry)
{
    return std::dynamic_pointer_cast<CampaignIndexObject>(entry);
}

QDateTime creationOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = campaignOf(entry);
    return campaign ? campaign->creationDate() : QDateTime();
}

} // namespace

// The implicit upcast compiles only where CampaignIndexer is fully defined; callers that see just
// the forward declarations go through here. The result shares ownership with the argument.
std::shared_ptr<Indexer> asIndex(const std::shared_ptr<CampaignIndexer>& index)
{
    return index;
}

QList<std::shared_ptr<IndexObject>> newestFirst(const std::shared_ptr<Indexer>& index)
{
    QList<std::shared_ptr<IndexObject>> entries = index ? index->allObjects() : QList<std::shared_ptr<IndexObject>>();
    // Qt orders an invalid date before all valid ones, so entries without a creation date end up
    // last. Being stable, the sort leaves equal dates in the index's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return creationOf(a) > creationOf(b); });
    return entries;
}

QString uidOf(const std::shared_ptr<IndexObject>& entry)
{
    return entry ? entry->uid() : QString();
}

QString nameOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = campaignOf(entry);
    return campaign ? campaign->displayName().value_or(QString()) : QString();
}

QDateTime modificationOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = campaignOf(entry);
    return campaign ? campaign->modificationDate() : QDateTime();
}

qint64 stateOf(const std::shared_ptr<IndexObject>& entry)
{
    // An unset state reads as 0, so the result cannot be told apart from that of a real 0 or of an
    // entry that is no campaign.
    const auto campaign = campaignOf(entry);
    return campaign ? campaign->state().value_or(0) : 0;
}

QDateTime firstSendDateOf(const std::shared_ptr<IndexObject>& entry)
{
    const auto campaign = campaignOf(entry);
    // The first send in list order counts; the dates are not compared to find the earliest.
    const auto sends = campaign ? campaign->sends() : std::nullopt;
    return sends && !sends->isEmpty() ? sends->first().sentDate : QDateTime();
}

QList<std::shared_ptr<IndexObject>> lastModifiedFirst(const std::shared_ptr<Indexer>& index)
{
    QList<std::shared_ptr<IndexObject>> entries = index ? index->allObjects() : QList<std::shared_ptr<IndexObject>>();
    // Each date is read once: the entries lock their properties on every read.
    QList<std::pair<QDateTime, std::shared_ptr<IndexObject>>> dated;
    dated.reserve(entries.size());
    for (const auto& entry : entries) {
        const QDateTime modified = modificationOf(entry);
        // A campaign without a modification date is ranked by its creation: created on 3 May, it
        // lands between campaigns changed on 5 May and on 1 May.
        dated.append({modified.isValid() ? modified : creationOf(entry), entry});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Both lists have the same length, so each slot is overwritten in place.
    for (qsizetype i = 0; i < dated.size(); ++i)
        entries[i] = dated[i].second;
    return entries;
}

QString accountOf(const std::shared_ptr<Indexer>& index)
{
    return index ? index->account() : QString();
}

QStringList lowerCaseNames(const std::shared_ptr<Indexer>& index)
{
    QStringList names;
    if (!index)
        return names;
    // Campaigns without a display name add nothing, so the list can be shorter than the index, and
    // equal names stay in it twice.
    for (const auto& object : index->allObjects()) {
        if (const auto campaign = campaignOf(object))
            if (const auto displayName = campaign->displayName())
                names.append(displayName->toLower());
    }
    return names;
}

std::shared_ptr<IndexObject> create(const std::shared_ptr<Indexer>& index)
{
    return index ? index->createItem() : nullptr;
}

void remove(const std::shared_ptr<Indexer>& index, const std::shared_ptr<IndexObject>& entry)
{
    if (index && entry)
        index->removeItemForIndexKey(entry->uid());
}

std::shared_ptr<IndexObject> copy(const std::shared_ptr<Indexer>& index, const std::shared_ptr<IndexObject>& entry,
                                  bool allParameters)
{
    if (!index || !entry)
        return nullptr;
    return index->copyItemForIndexKey(entry->uid(), allParameters ? AllParameters : ContentOnly);
}

std::shared_ptr<CampaignManager> loadBy(const std::shared_ptr<IndexObject>& entry, const QString& retainer)
{
    return entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(retainer)) : nullptr;
}

void releaseBy(const std::shared_ptr<IndexObject>& entry, const QString& retainer)
{
    if (entry)
        entry->releasedBy(retainer);
}

} // namespace CampaignEntries
