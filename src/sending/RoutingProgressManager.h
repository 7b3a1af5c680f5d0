#pragma once

#include "Routing.h"
#include "RoutingProgressObserver.h"
#include "RoutingProgressSend.h"

#include "core/MultiDelegate.h"
#include "core/TaskNotification.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class APIClient;
class CampaignIndexObject;
class CampaignManager;
class CampaignIndexer;
class RoutingProgressFile;
class RoutingProgressNotices;
struct SendIndexObject;

// The account's history of the sends handed to the sending service, with their progress
// there, kept in the account's encrypted ".routing" file (see RoutingProgressFile), and
// the poll that follows them: every tick of the progress task asks the service for the
// progress of the account's sends while one of the campaign index is in flight, stores
// each answer, hands each send whose state changed to the finalisation (campaign
// database, metadata and index), and tells the observers of every stored record.
//
// Threads: the tick decides on the task's queue whether to poll; one cycle runs at a time
// (a compare-and-set on isInProgress). The answer, the update loop and the observer calls
// run on the main thread, where the API client delivers; each send's finalisation writes
// on a worker and changes the campaign's objects on the main thread, one send at a time,
// and the loop goes on once it is done. The file is written off the main thread, and
// only when the history changed.
class RoutingProgressManager : public std::enable_shared_from_this<RoutingProgressManager>
{
public:
    using ObserverRef = MultiDelegate<RoutingProgressObserver>::Ref;

    // What the history and the poll need of the open account, made by the session layer
    // when the account opens. The functions read the account's objects when they are
    // needed, and must not hold the objects that hold this manager.
    struct Account
    {
        QString accountID;
        QString loginID;
        // <data root>/Data/<account>: the history is kept there.
        QString folder;
        // The account's main API client; null before it is made.
        std::function<std::shared_ptr<APIClient>()> apiClient;
        // The account's campaign index; null before it is made.
        std::function<std::shared_ptr<CampaignIndexer>()> campaignIndexer;
        // The task area, where the sends going out show their progress; none shows nothing.
        TaskNotificationFactory taskNotifications;
    };

    // Made with std::make_shared; loads the history of the account's folder.
    explicit RoutingProgressManager(Account account);
    ~RoutingProgressManager();
    RoutingProgressManager(const RoutingProgressManager&) = delete;
    RoutingProgressManager& operator=(const RoutingProgressManager&) = delete;

    // The account's API client and campaign index; null when not there.
    std::shared_ptr<APIClient> apiClient() const;
    std::shared_ptr<CampaignIndexer> campaignIndexer() const;
    // <account folder>/.routing
    const QString& path() const;
    // "<account>|<short identifier>", made with a fresh history.
    QString uid() const;
    bool isFirstTime() const { return m_isFirstTime.load(); }
    bool isInProgress() const { return m_isInProgress.load(); }

    // What one poll's answer writes into the account goes through its gate, which runs
    // it and answers true, or answers false once the poll's task has stopped (the session
    // closing): the answer is then dropped. None runs everything.
    using Gate = std::function<bool(const std::function<void()>& write)>;
    // One tick of the poll (the progress task's queue).
    void progress(Gate gate = {});
    // Whether a request is worth sending now; the first call after a fresh history
    // answers true. A split test's rest waiting for its winner (on the service's clock,
    // or a person's choice) is asked for every WaitingRestTicks calls only.
    bool progressNeeded();
    // Writes the history (Routing calls it after registering the sends of an upload).
    void save();
    // Stores a record for each send of a successful upload ("RECEIVED", created now,
    // the campaign's requested date), then saves.
    void registerRoutedSends(const QList<Routing::ProgressEntry>& entries);
    // Returns once the history writes queued so far are on disk.
    void waitForWrites();

    std::optional<RoutingProgressSend> objectForKeyedSubscript(const QString& sendID) const;
    // Stores the record under the identifier (replacing any) and tells the observers;
    // does not write the file.
    void setObject(const RoutingProgressSend& send, const QString& forKeyedSubscript);
    QList<RoutingProgressSend> sends() const;
    // The record of the campaign with the latest sentDate; nothing without one.
    std::optional<RoutingProgressSend> lastSendForCampaignId(const QString& campaignID) const;

    void addObserver(const ObserverRef& observer);
    void removeObserver(const RoutingProgressObserver* observer);

    // The local send state of a service state: UNKNOWN and SCHEDULED (and unknown
    // numbers) -100, RECEIVED/RESERVED -1, IN_MODERATION 0, QUEUE/ROUTING 1, FINISH
    // -106, refusals and aborts 2.
    static qint64 sendStateFromRoutingProgressSendState(quint64 state);

    // A split test's rest that waits for its winner is asked for every this many ticks
    // (a minute at the task's 5 s).
    static constexpr int WaitingRestTicks = 12;

    // The winner request of an automatic split test (Routing's winnerSendOf by default);
    // tests may put another in place.
    using WinnerRequest = std::function<void(const QString& campaignID, std::function<void(const QString&)> success,
                                             std::function<void(const Error&)> failure)>;
    void setWinnerRequest(WinnerRequest request) { m_winnerRequest = std::move(request); }

private:
    struct Cycle;

    void load();
    void write();
    QString logPrefix() const;
    QString logPrefix(const QString& campaignID, const QString& sendID) const;
    void handleAnswer(const QByteArray& body, const Gate& gate);
    void endCycle();
    // The update loop through the cycle's gate: runs sends until one waits for a split
    // winner or none is left.
    void updateNextSend(const std::shared_ptr<Cycle>& cycle);
    void runNextSends(const std::shared_ptr<Cycle>& cycle);
    // An answer, or the rest of a cycle, that came once its task had stopped.
    void dropAfterStop();
    // False when the send waits for an asynchronous answer that resumes the loop.
    bool updateSend(const std::shared_ptr<Cycle>& cycle, RoutingProgressSend send);
    // The campaign's database, metadata and index entry take the send's new state: the
    // statements and writes on a worker (the removal of an unused message, say, writes
    // for seconds on a busy disk), the metadata and index entry of a campaign that may be
    // open on screen on the main thread; then the index tells its observers, and the loop
    // goes on.
    struct Finalization;
    void finalizeThenGoOn(const std::shared_ptr<Cycle>& cycle, const std::shared_ptr<CampaignIndexObject>& campaign,
                          const RoutingProgressSend& send, const SendIndexObject& sendIndex, qint64 kind, qint64 state,
                          const QString& winner);
    bool skipsForSplit(const CampaignIndexObject& campaign, const SendIndexObject& send) const;
    bool routedButUnsaved(const SendIndexObject& send) const;

    Account m_account;
    QString m_accountID;
    QString m_loginID;
    std::unique_ptr<RoutingProgressFile> m_file;
    mutable std::mutex m_mutex; // the history
    RoutingProgress m_routing;
    MultiDelegate<RoutingProgressObserver> m_observers;
    std::atomic<bool> m_isFirstTime = false;
    std::atomic<bool> m_isInProgress = false;
    std::atomic<int> m_waitingTicks = 0;
    WinnerRequest m_winnerRequest;
    std::shared_ptr<RoutingProgressNotices> m_notices;
};
