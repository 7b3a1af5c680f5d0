#pragma once

#include "EventsAccount.h"
#include "EventsMetadataWatcher.h"
#include "EventsTaskObserver.h"

#include "core/MultiDelegate.h"
#include "core/Task.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

// The one-second task of the events road. Starting it starts the account's events
// manager (the events websocket) before its timer; stopping it closes the manager
// first, which also ends the download tries of a run in progress. Its observers are
// held weakly and told, on the task's queue, which parents changed.
class EventsTask : public Task
{
public:
    explicit EventsTask(EventsAccount account);

    QString className() const override { return QStringLiteral("EventsTask"); }
    void start() override;
    void stop() override;
    // One run: every 2 minutes a pull of every item's version; the import step; then the
    // queued versions downloaded, unpacked into a fresh temporary folder, consolidated
    // and the folder removed; last, the observers told of the parents that changed.
    void execute() override;

    // True once after a consolidation into a global activity store that held no
    // campaign began (read and cleared).
    bool beginFirstConsolidation();
    // True while a consolidation into a global activity store that held no campaign
    // runs: the account's statistics are being made for the first time.
    bool isInFirstConsolidation() const { return m_inFirstConsolidation; }
    // What a run does around such a consolidation: the flags above are raised, then the
    // running one lowered and the observers told (on the task's queue) at its end.
    void firstConsolidationBegan();
    void firstConsolidationEnded();

    // Rebuilds a campaign's statistics at the next run: they are removed, the import step
    // registers the campaign's sends again and every item's version is asked of the
    // service, so that its events are downloaded and consolidated from the start.
    // `ended` is told on the task's queue: true once they were (or the service holds
    // none), false when the statistics could not be removed or the service did not
    // answer (the periodic pull brings them back later).
    using RebuildEnded = std::function<void(bool rebuilt)>;
    void rebuildCampaignStatistics(const QString& campaignID, RebuildEnded ended);

    void addObserver(const MultiDelegate<EventsTaskObserver>::Ref& observer);
    void removeObserver(const EventsTaskObserver* observer);

    // The step that registers new sends, lists and blacklists as events items and
    // answers the parents it imported; run at the start of every run with what changed
    // among the campaign, list and blacklist folders since the previous run (everything
    // on the first). None by default.
    using ImportStep = std::function<QSet<QString>(const EventsAccount& account, const EventsMetadataChanges& changes)>;
    static void setImportStep(ImportStep step);

    // The pull of every item's version comes this often (2 minutes); tests shorten it.
    static void setVersionsPullInterval(std::chrono::milliseconds interval);

private:
    struct Rebuild
    {
        QString campaignID;
        RebuildEnded ended;
        // The pull of versions asked for it: 0 waiting, 1 answered, 2 failed.
        std::shared_ptr<std::atomic<int>> pull;
    };
    std::shared_ptr<EventsManager> eventsManager() const;
    // Removes the statistics of the rebuilds asked since the previous run; true when the
    // import step is to register sends again.
    bool beginRebuilds();

    EventsAccount m_account;
    MultiDelegate<EventsTaskObserver> m_observers;
    std::atomic<bool> m_beginFirstConsolidation{false};
    std::atomic<bool> m_inFirstConsolidation{false};
    std::mutex m_mutex;
    QDateTime m_lastUpdateDate;
    QList<Rebuild> m_rebuildsAsked; // under m_mutex
    QList<Rebuild> m_rebuilding; // the task's queue only
};
