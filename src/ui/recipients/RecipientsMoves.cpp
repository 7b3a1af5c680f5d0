#include "RecipientsMoves.h"

#include "RecipientRowModel.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/StringEmailAddress.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace recipientsmoves {
namespace {

QSet<const BaseRecipientObject*> keysOf(const Selection& selection)
{
    QSet<const BaseRecipientObject*> keys;
    keys.reserve(selection.size());
    for (const auto& recipient : selection)
        if (recipient && !RecipientRowModel::isBound(*recipient))
            keys.insert(recipient.get());
    return keys;
}

// A record's entries as they are, "State" set to 0 unless `keepState`, repacked without
// a map between.
QByteArray repacked(const BaseRecipientObject& record, bool keepState)
{
    static const int stateKey = BaseRecipientObject::columnKey(QStringLiteral("State"));
    BaseRecipientObject::Packer packer;
    record.enumerateEntries([&](int key, const QVariant& value) {
        if (key != stateKey || keepState)
            packer.add(key, value);
    });
    if (!keepState)
        packer.add(stateKey, qint64(0));
    return packer.take();
}

// A record of class To with the packed entries `entries`.
template <typename To> std::shared_ptr<To> recordOver(QByteArray entries)
{
    auto record = std::make_shared<To>(QVariantMap());
    record->setPacked(std::move(entries));
    return record;
}

// Moves the selected records of `from` to `to` as the records of To's class `copyOf`
// makes; `isStored` tells whether a record has a stored row that the save must delete.
template <typename From, typename To, typename IsStored, typename CopyOf>
qsizetype moveRecords(QList<std::shared_ptr<From>>& from, QList<std::shared_ptr<From>>& fromRemoved,
                      QList<std::shared_ptr<To>>& to, QList<std::shared_ptr<To>>& toRemoved, const Selection& selection,
                      IsStored isStored, const CopyOf& copyOf)
{
    const QSet<const BaseRecipientObject*> keys = keysOf(selection);
    if (keys.isEmpty())
        return 0;
    static const QString id = QStringLiteral("ID");
    QSet<QString> movedIDs;
    QList<std::shared_ptr<From>> kept;
    kept.reserve(from.size() - keys.size());
    qsizetype moved = 0;
    for (const auto& record : std::as_const(from)) {
        if (!keys.contains(record.get())) {
            kept.append(record);
            continue;
        }
        std::shared_ptr<To> copy = copyOf(*record);
        // Written by the next save into the other table.
        copy->setUpdate(true);
        if (!toRemoved.isEmpty())
            movedIDs.insert(record->objectForKeyedSubscript(id).toString());
        if (isStored(*record))
            fromRemoved.append(record);
        to.append(std::move(copy));
        ++moved;
    }
    from = std::move(kept);
    // A record coming back to a table it was removed from must not be deleted there by
    // the save, which deletes after it writes.
    if (!toRemoved.isEmpty())
        toRemoved.removeIf([&](const std::shared_ptr<To>& removed) {
            return movedIDs.contains(removed->objectForKeyedSubscript(id).toString());
        });
    return moved;
}

bool isStoredIncluded(const BaseRecipientObject& record)
{
    return !record.isNewRecipient();
}

qsizetype exclude(CampaignManager& campaign, const Selection& selection, bool keepState)
{
    const qsizetype moved =
        moveRecords(campaign.recipientObjects(), campaign.recipientObjectsToRemove(),
                    campaign.recipientExcludeObjects(), campaign.recipientExcludeObjectsToRemove(), selection,
                    isStoredIncluded, [keepState](const BaseRecipientObject& record) {
                        return recordOver<CampaignExcludeRecipientEntity>(repacked(record, keepState));
                    });
    if (moved > 0)
        campaign.setIsRecipientsChanged(true);
    return moved;
}

} // namespace

qsizetype excludeRecipients(CampaignManager& campaign, const Selection& selection)
{
    return exclude(campaign, selection, false);
}

qsizetype excludeAnalysed(CampaignManager& campaign, const Selection& selection)
{
    return exclude(campaign, selection, true);
}

qsizetype includeRecipients(CampaignManager& campaign, const Selection& selection)
{
    const qsizetype moved = moveRecords(
        campaign.recipientExcludeObjects(), campaign.recipientExcludeObjectsToRemove(), campaign.recipientObjects(),
        campaign.recipientObjectsToRemove(), selection,
        [](const BaseRecipientObject& r) { return !r.isNewExcludedRecipient(); },
        [](const BaseRecipientObject& record) { return recordOver<CampaignRecipientEntity>(repacked(record, false)); });
    if (moved > 0)
        campaign.setIsRecipientsChanged(true);
    return moved;
}

qsizetype deleteExcluded(CampaignManager& campaign, const Selection& selection)
{
    const QSet<const BaseRecipientObject*> keys = keysOf(selection);
    if (keys.isEmpty())
        return 0;
    auto& excluded = campaign.recipientExcludeObjects();
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> kept;
    kept.reserve(excluded.size());
    qsizetype deleted = 0;
    for (auto& record : excluded) {
        if (!keys.contains(record.get())) {
            kept.append(std::move(record));
            continue;
        }
        if (!record->isNewExcludedRecipient())
            campaign.recipientExcludeObjectsToRemove().append(std::move(record));
        ++deleted;
    }
    excluded = std::move(kept);
    if (deleted > 0)
        campaign.setIsRecipientsChanged(true);
    return deleted;
}

Lists listsOf(CampaignManager& campaign)
{
    return {campaign.recipientObjects(), campaign.recipientObjectsToRemove(), campaign.recipientExcludeObjects(),
            campaign.recipientExcludeObjectsToRemove()};
}

bool unchangedSince(CampaignManager& campaign, const Lists& taken)
{
    // A list changed since was detached from the copy taken: its entries moved.
    const auto same = [](const auto& now, const auto& then) {
        return now.size() == then.size() && now.constData() == then.constData();
    };
    return same(campaign.recipientObjects(), taken.included) &&
           same(campaign.recipientObjectsToRemove(), taken.includedRemoved) &&
           same(campaign.recipientExcludeObjects(), taken.excluded) &&
           same(campaign.recipientExcludeObjectsToRemove(), taken.excludedRemoved);
}

void adoptLists(CampaignManager& campaign, Lists& lists)
{
    std::swap(campaign.recipientObjects(), lists.included);
    std::swap(campaign.recipientObjectsToRemove(), lists.includedRemoved);
    std::swap(campaign.recipientExcludeObjects(), lists.excluded);
    std::swap(campaign.recipientExcludeObjectsToRemove(), lists.excludedRemoved);
}

qsizetype excludeRewritten(Lists& lists, const Selection& selection, const CopyOf& copyOf)
{
    return moveRecords(lists.included, lists.includedRemoved, lists.excluded, lists.excludedRemoved, selection,
                       isStoredIncluded, copyOf);
}

qsizetype excludeRows(Lists& lists, const QList<qsizetype>& rows,
                      QList<std::shared_ptr<CampaignExcludeRecipientEntity>> copies)
{
    if (rows.isEmpty())
        return 0;
    const auto& from = std::as_const(lists.included);
    const int workers = int(std::clamp<qsizetype>(from.size() / 100'000, 1, 8));
    const qsizetype part = (from.size() + workers - 1) / workers;
    // Where the kept recipients of part w begin in the new list: the rows of the parts
    // before it, less the rejected ones among them.
    const auto keptBefore = [&](int w) {
        const qsizetype begin = std::min(from.size(), w * part);
        return begin - (std::lower_bound(rows.cbegin(), rows.cend(), begin) - rows.cbegin());
    };
    const auto inParts = [workers](const std::function<void(int)>& work) {
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back(work, w);
        for (std::thread& thread : threads)
            thread.join();
    };
    // The new list's pages are first touched by the workers, each its own part, before
    // the list is made over them: the first touch of fresh memory is most of the cost of
    // a list of a million.
    QList<std::shared_ptr<CampaignRecipientEntity>> kept;
    kept.reserve(from.size() - rows.size());
    auto* const storage = reinterpret_cast<char*>(kept.data());
    if (kept.capacity() > 0)
        inParts([&](int w) {
            const qsizetype begin = keptBefore(w);
            const qsizetype end = w + 1 < workers ? keptBefore(w + 1) : from.size() - rows.size();
            constexpr auto size = qsizetype(sizeof(std::shared_ptr<CampaignRecipientEntity>));
            std::memset(storage + begin * size, 0, std::size_t((end - begin) * size));
        });
    kept.resize(from.size() - rows.size());
    // The kept recipients, copied part by part into their places of the new list.
    std::shared_ptr<CampaignRecipientEntity>* to = kept.data();
    inParts([&](int w) {
        const qsizetype begin = std::min(from.size(), w * part);
        const qsizetype end = std::min(from.size(), begin + part);
        // The rejected rows before the part, and those in it, in order.
        auto next = std::lower_bound(rows.cbegin(), rows.cend(), begin);
        qsizetype out = keptBefore(w);
        for (qsizetype i = begin; i < end; ++i) {
            if (next != rows.cend() && *next == i) {
                ++next;
                continue;
            }
            to[out++] = from.at(i);
        }
    });

    QSet<QString> movedIDs;
    for (const qsizetype row : rows) {
        const auto& record = from.at(row);
        if (!lists.excludedRemoved.isEmpty())
            movedIDs.insert(record->objectForKeyedSubscript(QStringLiteral("ID")).toString());
        if (isStoredIncluded(*record))
            lists.includedRemoved.append(record);
    }
    for (const auto& copy : std::as_const(copies))
        copy->setUpdate(true);
    lists.excluded.append(std::move(copies));
    lists.included = std::move(kept);
    // A record coming back to a table it was removed from must not be deleted there.
    if (!movedIDs.isEmpty())
        lists.excludedRemoved.removeIf([&](const std::shared_ptr<CampaignExcludeRecipientEntity>& removed) {
            return movedIDs.contains(removed->objectForKeyedSubscript(QStringLiteral("ID")).toString());
        });
    return rows.size();
}

bool addRecipientByHand(CampaignManager& campaign, const QString& address)
{
    const QString typed = address.trimmed();
    if (!StringEmailAddress::isValidEmailAddress(typed))
        return false;
    auto recipient = std::make_shared<CampaignRecipientEntity>();
    const qsizetype at = typed.indexOf(QLatin1Char('@'));
    recipient->setObject(typed.left(at).toLower(), QStringLiteral("LocalPart"));
    recipient->setObject(typed.mid(at + 1).toLower(), QStringLiteral("Domain"));
    for (const auto& field : campaign.recipientFields())
        recipient->setObject(QString(), field->ID().toString());
    recipient->setIsNewRecipient(true);
    campaign.recipientObjects().append(std::move(recipient));
    campaign.setIsRecipientsChanged(true);
    return true;
}

} // namespace recipientsmoves
