/*
 * Gives the campaigns screen its data and actions without exposing the index or the send history
 * behind them. The reading functions turn index entries and sends into plain row structs on each
 * call, and nothing is cached between calls. Changes are announced by watch, which passes on only
 * the kind of change, so a listener has to read the rows again to see it. The actions go to the
 * indexer, the sending engine or the main metadata taken from the account context, and where one
 * of these is absent the functions answer with an empty or failed result.
 */
#include "CampaignsBoard.h"

#include "AccountContext.h"
#include "StoreManager.h"
#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/SendingEngine.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/SplitDecisionDate.h"
#include "core/Log.h"
#include "sending/RoutingProgressManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainMetadata.h"

namespace CampaignsBoard {
namespace {

// The two option values given to the indexer's copy call by copyCampaign.
constexpr std::uint64_t ContentOnly = 0;
constexpr std::uint64_t AllParameters = 1;
// Names the holder of a campaign loaded for renaming: loadBy and releasedBy must be given the same
// text to form a pair.
const QString RenamingRetainer = QStringLiteral("Renaming");

std::shared_ptr<RoutingProgressManager> progressOf(const AccountContext& context)
{
    return context.storeManager ? context.storeManager->routingProgressManager() : nullptr;
}

SendRow sendRowOf(const RoutingProgressSend& send)
{
    SendRow row;
    row.uid = send.uid;
    row.campaignId = send.campaignId;
    row.name = send.displayName.value_or(QString());
    row.kind = send.kind;
    row.created = send.creationDate;
    row.scheduled = send.scheduledSendDate;
    row.state = send.state();
    // A send without a cost leaves the row's cost at its default.
    if (send.cost)
        row.cost = send.cost->cost;
    row.recipients = send.originalRecipientsCount;
    row.description = send.description();
    return row;
}

// Forwards the index's and the progress's notices to one handler.
class Watcher : public IndexerObserver, public RoutingProgressObserver
{
public:
    // The handler must be callable, as the notices invoke it without a test.
    explicit Watcher(ChangeHandler handler)
        : m_handler(std::move(handler))
    {
    }
    // Takes this object off both observer lists before it is gone. Locking the weak pointers skips
    // a source that was never attached or has already been destroyed.
    ~Watcher() override
    {
        if (const auto index = m_index.lock())
            index->removeObserver(this);
        if (const auto progress = m_progress.lock())
            progress->removeObserver(this);
    }

    void indexWillSave(Indexer&, const std::shared_ptr<Indexable>&) override { m_handler(Change::CampaignWillSave); }
    void indexDidSave(Indexer&, const std::shared_ptr<Indexable>&) override { m_handler(Change::CampaignSaved); }
    void indexDidCreate(Indexer&, const std::shared_ptr<IndexObject>&) override { m_handler(Change::CampaignCreated); }
    void indexDidRemove(Indexer&, const QString&) override { m_handler(Change::CampaignRemoved); }
    void managerDidChange(RoutingProgressManager&, const RoutingProgressSend&) override
    {
        m_handler(Change::SendProgress);
    }

    std::weak_ptr<CampaignIndexer> m_index;
    std::weak_ptr<RoutingProgressManager> m_progress;

private:
    ChangeHandler m_handler;
};

} // namespace

// An entry that is null or not a campaign still gives a row, with only its entry field set, so
// campaigns() returns exactly one row per index entry.
CampaignRow rowOf(const std::shared_ptr<IndexObject>& entry)
{
    CampaignRow row;
    row.entry = entry;
    const auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
    if (!campaign)
        return row;
    row.uid = campaign->uid();
    row.name = campaign->displayName();
    row.subject = campaign->subject();
    row.count = campaign->count().value_or(0);
    row.created = campaign->creationDate();
    row.modified = campaign->modificationDate();
    row.sent = campaign->sentDate();
    row.state = campaign->state();
    const std::optional<SplitIndexObject> split = campaign->split();
    row.hasSplit = split.has_value();
    // A decision date needs both a trigger other than 0 and a delay; a missing trigger counts as
    // 0. Otherwise the date keeps its default, although hasSplit still tells that the campaign has
    // a split.
    if (split && split->trigger.value_or(0) != 0 && split->delay)
        row.splitDecision = splitDecisionDate(CampaignEntries::firstSendDateOf(entry), split->delay->value.value_or(0),
                                              split->delay->type.value_or(-1));
    row.isSaving = campaign->isSaving();
    row.hasSentSend = campaign->isOneOrMoreSentSend();
    return row;
}

QList<CampaignRow> campaigns(const AccountContext& context)
{
    QList<CampaignRow> rows;
    if (!context.campaignIndexer)
        return rows;
    const QList<std::shared_ptr<IndexObject>> entries = context.campaignIndexer->allObjects();
    rows.reserve(entries.size());
    for (const auto& entry : entries)
        rows.append(rowOf(entry));
    return rows;
}

QList<SendRow> sends(const AccountContext& context)
{
    QList<SendRow> rows;
    const auto progress = progressOf(context);
    if (!progress)
        return rows;
    for (const RoutingProgressSend& send : progress->sends())
        rows.append(sendRowOf(send));
    return rows;
}

QHash<QString, SendRow> lastSends(const AccountContext& context)
{
    QHash<QString, SendRow> last;
    const auto progress = progressOf(context);
    if (!progress)
        return last;
    // One pass over the history instead of one search per campaign.
    for (const RoutingProgressSend& send : progress->sends()) {
        // Keeps the send with the latest sent date for each campaign, whatever the order of the
        // history. With sends of days 3, 9 and 5, the first is inserted, the second replaces it
        // and the third is ignored. The comparison is strict, so of two equal dates the one met
        // first stays.
        const auto found = last.constFind(send.campaignId);
        if (found == last.cend() || found->sentDate() < send.sentDate())
            last.insert(send.campaignId, sendRowOf(send));
    }
    return last;
}

// The caller must hold on to the returned pointer for as long as it wants notices. Its void type
// hides the Watcher, yet releasing the last reference still runs the Watcher's destructor, which
// unsubscribes.
std::shared_ptr<void> watch(const AccountContext& context, ChangeHandler handler)
{
    auto watcher = std::make_shared<Watcher>(std::move(handler));
    if (context.campaignIndexer) {
        context.campaignIndexer->addObserver(std::static_pointer_cast<IndexerObserver>(watcher));
        // Recorded so that the destructor knows where to unsubscribe; weak, so watching does not
        // prolong the life of the index.
        watcher->m_index = context.campaignIndexer;
    }
    if (const auto progress = progressOf(context)) {
        progress->addObserver(std::static_pointer_cast<RoutingProgressObserver>(watcher));
        watcher->m_progress = progress;
    }
    return watcher;
}

bool removeCampaign(const AccountContext& context, const QString& uid)
{
    if (!context.campaignIndexer || !context.campaignIndexer->objectForKey(uid))
        return false;
    context.campaignIndexer->removeItemForIndexKey(uid);
    // The removal call's own result is not used: looking the key up again tells whether the entry
    // has really gone.
    return !context.campaignIndexer->objectForKey(uid);
}

std::shared_ptr<IndexObject> copyCampaign(const AccountContext& context, const QString& uid, bool allParameters)
{
    if (!context.campaignIndexer)
        return nullptr;
    return context.campaignIndexer->copyItemForIndexKey(uid, allParameters ? AllParameters : ContentOnly);
}

// Loads the campaign, saves the new name in its metadata, then brings the index up to date. On
// failure the reason goes to error, which may be null.
bool renameCampaign(const AccountContext& context, const QString& uid, const QString& name, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const std::shared_ptr<IndexObject> entry =
        context.campaignIndexer ? context.campaignIndexer->objectForKey(uid) : nullptr;
    if (!entry)
        return fail(QStringLiteral("The campaign %1 is not in the index").arg(uid));
    const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(RenamingRetainer));
    if (!campaign || !campaign->metadata()) {
        // The hold is given back here too, because loadBy was already called under this name even
        // though no usable campaign came of it.
        entry->releasedBy(RenamingRetainer);
        return fail(QStringLiteral("The campaign %1 could not be loaded").arg(uid));
    }
    campaign->metadata()->setDisplayName(name);
    Error written;
    const bool saved = campaign->metadata()->saveToMetadataWithError(&written);
    // The index is given the campaign only after the name was written, so a failed save does not
    // publish a name that is not on disk.
    if (saved) {
        campaign->reloadIndexObject();
        context.campaignIndexer->setItem(campaign);
    }
    // Released after the last use of the campaign and before the result is examined, so that
    // success and failure share this one release.
    entry->releasedBy(RenamingRetainer);
    if (!saved)
        return fail(written.description());
    return true;
}

void cancelSend(const AccountContext& context, const QString& sendID, const QString& campaignID,
                std::function<void()> success, std::function<void(const QString& reason)> failure)
{
    // Without an engine the failure callback runs at once, before this function returns; with one,
    // the answer comes through the engine's callbacks.
    const std::shared_ptr<SendingEngine> engine = context.sendingEngine;
    if (!engine) {
        if (failure)
            failure(SendingEngine::noEngineError().description());
        return;
    }
    // Only the failure callback is wrapped: it may be empty, and it expects the reason as text
    // where the engine gives an Error.
    engine->cancelRoutingSend(sendID, campaignID, std::move(success), [failure](const Error& error) {
        if (failure)
            failure(error.description());
    });
}

CampaignsRange savedRange(const AccountContext& context)
{
    CampaignsRange range;
    if (!context.mainMetadata)
        return range;
    range.code = context.mainMetadata->PreselectedPredefinedDateRangeCampaigns();
    range.start = context.mainMetadata->PreselectedDateRangeStartCampaigns();
    range.end = context.mainMetadata->PreselectedDateRangeEndCampaigns();
    return range;
}

// True means that the period was set in memory and its save requested, not that it is on disk. A
// write that fails later is only logged, and savedRange reads the new values from the same
// metadata object meanwhile.
bool storeRange(const AccountContext& context, const CampaignsRange& range)
{
    if (!context.mainMetadata)
        return false;
    context.mainMetadata->setPreselectedPredefinedDateRangeCampaigns(range.code);
    context.mainMetadata->setPreselectedDateRangeStartCampaigns(range.start);
    context.mainMetadata->setPreselectedDateRangeEndCampaigns(range.end);
    // Applied when the campaigns show, on the GUI thread: written off it, in turn with the
    // file's other saves.
    context.mainMetadata->saveToMetadataLater([](bool saved) {
        if (!saved)
            QV_LOG_WARN("The campaigns' period could not be written in the main metadata");
    });
    return true;
}

} // namespace CampaignsBoard
