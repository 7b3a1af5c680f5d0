/*
 * Keeps the history of an account's sends, asks the service how they progress and brings the
 * campaign index in line. progress() runs one cycle at a time: progressNeeded() decides whether to
 * ask, handleAnswer() parses the answer, and runNextSends() takes its sends in turn. updateSend()
 * records a send in the history and hands one whose state changed to finalizeThenGoOn(), which
 * suspends the loop until updateNextSend() resumes it. m_isInProgress stays set across those
 * waits, so whatever ends a cycle has to clear it. m_mutex guards the history in m_routing, and
 * observers are told outside it.
 */
#include "RoutingProgressManager.h"

#include "Routing.h"
#include "RoutingProgressFile.h"
#include "RoutingProgressNotices.h"

#include "api/APIClient.h"
#include "core/Clock.h"
#include "core/DateManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QDir>

#include <algorithm>

namespace {

// The local states that keep the poll going (3 only once its sent date has passed).
bool isInFlight(qint64 state)
{
    return state == -1 || state == 0 || state == 1 || state == -104 || state == -100;
}

} // namespace

struct RoutingProgressManager::Cycle
{
    QList<RoutingProgressSend> sends;
    // Index of the send to take next. It moves on before that send is handled, so a resumed loop
    // does not take the same one again.
    qsizetype next = 0;
    Gate gate;
};

RoutingProgressManager::RoutingProgressManager(Account account)
    : m_account(std::move(account))
    , m_accountID(m_account.accountID)
    , m_loginID(m_account.loginID)
{
    // Without a folder the path is empty: load() then starts a new history and write() does
    // nothing, so the history lives in memory only.
    const QString& folder = m_account.folder;
    m_file = std::make_unique<RoutingProgressFile>(
        folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral(".routing")));
    m_observers.setSilentWhenEmpty(true);
    if (m_account.taskNotifications) {
        m_notices = std::make_shared<RoutingProgressNotices>(m_account.taskNotifications);
        addObserver(m_notices);
    }
    // The client is asked for at each request, not once here, so a request uses the one the
    // account gives at that moment.
    m_winnerRequest = [this](const QString& campaignID, std::function<void(const QString&)> success,
                             std::function<void(const Error&)> failure) {
        Routing::Environment environment;
        environment.accountID = m_accountID;
        environment.loginID = m_loginID;
        environment.apiClient = apiClient();
        Routing::winnerSendOf(campaignID, environment, std::move(success), std::move(failure));
    };
    load();
}

RoutingProgressManager::~RoutingProgressManager() = default;

std::shared_ptr<APIClient> RoutingProgressManager::apiClient() const
{
    return m_account.apiClient ? m_account.apiClient() : nullptr;
}

std::shared_ptr<CampaignIndexer> RoutingProgressManager::campaignIndexer() const
{
    return m_account.campaignIndexer ? m_account.campaignIndexer() : nullptr;
}

const QString& RoutingProgressManager::path() const
{
    return m_file->path();
}

QString RoutingProgressManager::uid() const
{
    std::lock_guard lock(m_mutex);
    return m_routing.uid;
}

QString RoutingProgressManager::logPrefix() const
{
    return QStringLiteral("[aid:%1-uid:%2|ROUTING_PROGRESS]").arg(m_accountID, m_loginID);
}

QString RoutingProgressManager::logPrefix(const QString& campaignID, const QString& sendID) const
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3-sid:%4|ROUTING_PROGRESS]")
        .arg(m_accountID, m_loginID, campaignID, sendID);
}

// --- The history ------------------------------------------------------------------------------

void RoutingProgressManager::load()
{
    QByteArray plain;
    const RoutingProgressFile::ReadResult read =
        m_file->path().isEmpty() ? RoutingProgressFile::ReadResult::Missing : m_file->read(&plain);
    bool unreadable = read == RoutingProgressFile::ReadResult::Unreadable;
    if (read == RoutingProgressFile::ReadResult::Read) {
        Error error;
        if (std::optional<RoutingProgress> routing = RoutingProgress::fromData(plain, &error)) {
            m_routing = std::move(*routing);
            // With a known history progressNeeded() judges by the index; without one, its first
            // call asks the service unconditionally.
            m_isFirstTime = false;
            return;
        }
        QV_LOG_ERROR("[ROUTING_PROGRESS] Unable to read routing progress file %1 due to : %2", m_file->path(), error);
        unreadable = true;
    }
    // No history yet is the first open of the account, not a fault.
    if (read == RoutingProgressFile::ReadResult::Missing)
        QV_LOG_INFO("[ROUTING_PROGRESS] No sending history yet: a new one starts");
    else
        QV_LOG_ERROR("[ROUTING_PROGRESS] Unable to decrypt data");
    m_isFirstTime = true;
    // Set before write() below, which serialises m_routing.
    m_routing = RoutingProgress{QStringLiteral("%1|%2").arg(m_accountID, UUIDShort::UUIDShortString()), {}};
    // A damaged history is kept aside and replaced at once, so that the next start does
    // not meet it again; a missing one is written with the next write.
    if (unreadable && m_file->moveAside())
        write();
}

void RoutingProgressManager::write()
{
    if (m_file->path().isEmpty())
        return;
    QByteArray bytes;
    {
        // Held only while the JSON is built; the file compares and queues the bytes without it.
        std::lock_guard lock(m_mutex);
        bytes = m_routing.toJSONData();
    }
    m_file->write(bytes);
}

void RoutingProgressManager::save()
{
    write();
}

void RoutingProgressManager::waitForWrites()
{
    m_file->waitForWrites();
}

void RoutingProgressManager::registerRoutedSends(const QList<Routing::ProgressEntry>& entries)
{
    for (const Routing::ProgressEntry& entry : entries) {
        RoutingProgressSend send;
        send.uid = entry.uid;
        send.campaignId = entry.campaignId;
        send.displayName = entry.displayName;
        send.sendState = entry.sendState;
        send.creationDate = entry.creationDate;
        send.scheduledSendDate = entry.scheduledSendDate;
        send.kind = entry.kind;
        // Each entry is announced to the observers on its own, while the file gets a single write
        // after the loop.
        setObject(send, send.uid);
    }
    save();
}

std::optional<RoutingProgressSend> RoutingProgressManager::objectForKeyedSubscript(const QString& sendID) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_routing.sends.constFind(sendID);
    return it == m_routing.sends.constEnd() ? std::nullopt : std::optional<RoutingProgressSend>(*it);
}

void RoutingProgressManager::setObject(const RoutingProgressSend& send, const QString& forKeyedSubscript)
{
    {
        std::lock_guard lock(m_mutex);
        m_routing.sends.insert(forKeyedSubscript, send);
    }
    // Sent after the lock is released, so that an observer may read the history back through
    // sends() or objectForKeyedSubscript(), which take the same mutex. Nothing is saved here:
    // registerRoutedSends() and endCycle() do that once for many records.
    m_observers.send(&RoutingProgressObserver::managerDidChange, *this, send);
}

QList<RoutingProgressSend> RoutingProgressManager::sends() const
{
    std::lock_guard lock(m_mutex);
    return m_routing.sends.values();
}

// Goes by sent date, not by order in the history. With records dated none, 3 May, 5 May and 4 May,
// it moves to 3 May, then to 5 May, and stays there. If no record has a date, the first one met is
// returned.
std::optional<RoutingProgressSend> RoutingProgressManager::lastSendForCampaignId(const QString& campaignID) const
{
    std::optional<RoutingProgressSend> last;
    for (const RoutingProgressSend& send : sends()) {
        if (send.campaignId != campaignID)
            continue;
        // An invalid date sorts before every date.
        if (!last || (send.sentDate().isValid() && (!last->sentDate().isValid() || send.sentDate() > last->sentDate())))
            last = send;
    }
    return last;
}

void RoutingProgressManager::addObserver(const ObserverRef& observer)
{
    m_observers.addDelegate(observer);
}

void RoutingProgressManager::removeObserver(const RoutingProgressObserver* observer)
{
    m_observers.removeDelegate(observer);
}

// --- The poll -----------------------------------------------------------------------------------

bool RoutingProgressManager::skipsForSplit(const CampaignIndexObject& campaign, const SendIndexObject& send) const
{
    const std::optional<SplitIndexObject> split = campaign.split();
    if (campaign.state() != 1 || !split || send.kind != 1)
        return false;
    const QString prefix = logPrefix(campaign.uid(), send.uid);
    const qint64 state = send.state.value_or(0);
    // A missing trigger counts as 0, the manual choice. No date ends that wait, so the send is
    // skipped for as long as the campaign stays like this.
    if (split->trigger.value_or(0) == 0) {
        QV_LOG_INFO("%1 This send with State:%2 and SendDate:%3 have to skip due to manual split not selected", prefix,
                    state, send.sentDate.toString(Qt::ISODateWithMs));
        return true;
    }
    const QList<SendIndexObject> sends = campaign.sends().value_or(QList<SendIndexObject>());
    const auto splitSend =
        std::find_if(sends.cbegin(), sends.cend(), [](const SendIndexObject& s) { return s.kind == 3; });
    // Without a sent date or a delay no decision time can be worked out, and the send is then
    // treated like an ordinary one.
    if (splitSend == sends.cend() || !splitSend->sentDate.isValid() || !split->delay || !split->delay->value)
        return false;
    QDateTime decision;
    if (split->delay->type == 0)
        decision = DateManager::dateMoreHours(splitSend->sentDate, int(*split->delay->value));
    else if (split->delay->type == 1)
        decision = DateManager::dateMoreDays(splitSend->sentDate, int(*split->delay->value));
    else
        return false;
    // For a test sent at 10:00 with type 0 and value 4 the decision falls at 14:00: the rest is
    // skipped at 13:59 and followed from 14:00 on.
    if (Clock::now() >= decision)
        return false;
    QV_LOG_INFO("%1 This send with State:%2 and SendDate:%3 have to skip due to earlier split", prefix, state,
                send.sentDate.toString(Qt::ISODateWithMs));
    return true;
}

bool RoutingProgressManager::routedButUnsaved(const SendIndexObject& send) const
{
    // The upload's state save failed after the service took the send: the row kept the
    // state it had before, but the history knows the send went out.
    if (!send.state || (*send.state != -101 && *send.state != -103))
        return false;
    const std::optional<RoutingProgressSend> record = objectForKeyedSubscript(send.uid);
    if (!record)
        return false;
    const quint64 service = record->state();
    return service != RoutingProgressSend::Finish && service != RoutingProgressSend::RefusedByModeration &&
           service != RoutingProgressSend::UserAborted && service != RoutingProgressSend::SystemAborted;
}

bool RoutingProgressManager::progressNeeded()
{
    // The flag is read and cleared in one step, so a single call is let through without a look at
    // the index.
    if (m_isFirstTime.exchange(false))
        return true;
    const std::shared_ptr<CampaignIndexer> indexer = campaignIndexer();
    if (!indexer)
        return false;
    const QDateTime now = Clock::now();
    bool restWaits = false;
    for (const std::shared_ptr<IndexObject>& object : indexer->allObjects()) {
        const auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(object);
        if (!campaign)
            continue;
        for (const SendIndexObject& send : campaign->sends().value_or(QList<SendIndexObject>())) {
            // A missing state reads as 0 here, which isInFlight() would accept; hence the separate
            // test of send.state below.
            const qint64 state = send.state.value_or(0);
            const bool inFlight = (send.state && isInFlight(state)) ||
                                  (state == 3 && send.sentDate.isValid() && now > send.sentDate) ||
                                  routedButUnsaved(send);
            if (skipsForSplit(*campaign, send)) {
                // A waiting rest does not ask for progress by itself, but the scan goes on, since
                // another send may still need it.
                restWaits = restWaits || inFlight;
                continue;
            }
            if (inFlight) {
                QV_LOG_INFO("%1 This send with State:%2 and SendDate:%3 have to progress, broken loop",
                            logPrefix(campaign->uid(), send.uid), state, send.sentDate.toString(Qt::ISODateWithMs));
                m_waitingTicks = 0;
                return true;
            }
        }
    }
    // The service decides a split test on its own clock, and a person may choose or
    // cancel elsewhere: a rest that waits is still followed, at a slower pace.
    if (!restWaits || ++m_waitingTicks < WaitingRestTicks)
        return false;
    // The counter moves only on calls where a rest waits and nothing else is in flight. With a
    // limit of 5, four such calls return false and the fifth gets here.
    m_waitingTicks = 0;
    QV_LOG_INFO("%1 A split test's rest waits for its winner - progress asked", logPrefix());
    return true;
}

void RoutingProgressManager::progress(Gate gate)
{
    if (!progressNeeded()) {
        QV_LOG_INFO("%1 No send have to progress - exit", logPrefix());
        return;
    }
    bool idle = false;
    // Claims the cycle atomically: of two calls at once, one gets the flag and the other leaves.
    // From here on each exit has to give it back, or no later call could ask again.
    if (!m_isInProgress.compare_exchange_strong(idle, true)) {
        QV_LOG_INFO("%1 Already waiting progress - exit", logPrefix());
        return;
    }
    const std::shared_ptr<APIClient> api = apiClient();
    if (!api) {
        QV_LOG_ERROR("%1 Unable to receive progress : no session", logPrefix());
        m_isInProgress = false;
        return;
    }
    // The request holds the manager weakly, so a pending answer does not keep it alive; if the
    // manager is gone, the answer is ignored.
    const std::weak_ptr<RoutingProgressManager> weak = weak_from_this();
    api->apiHttpClient().getPath(
        QStringLiteral("re/api/progress/"), {},
        [weak, gate](const APIOperation&, const QByteArray& body) {
            // A gate runs the work it is given, or returns false once the session has closed. That
            // work captures by reference, so it has to run before the gate returns.
            const std::shared_ptr<RoutingProgressManager> self = weak.lock();
            if (self && gate && !gate([&] { self->handleAnswer(body, gate); }))
                self->dropAfterStop();
            else if (self && !gate)
                self->handleAnswer(body, gate);
        },
        [weak](const APIOperation&, const Error& error) {
            if (const std::shared_ptr<RoutingProgressManager> self = weak.lock()) {
                QV_LOG_ERROR("%1 Unable to receive progress : %2", self->logPrefix(), error);
                self->m_isInProgress = false;
            }
        });
}

void RoutingProgressManager::dropAfterStop()
{
    QV_LOG_INFO("%1 The progress answer came after its session closed: nothing of it is kept", logPrefix());
    m_isInProgress = false;
}

void RoutingProgressManager::handleAnswer(const QByteArray& body, const Gate& gate)
{
    QV_LOG_INFO("%1 Progress received successfully with response :%2", logPrefix(), QString::fromUtf8(body));
    Error error;
    std::optional<RoutingProgressResponse> response = RoutingProgressResponse::fromData(body, &error);
    if (!response) {
        QV_LOG_ERROR("%1 Unable to parse response : %2", logPrefix(), error);
        m_isInProgress = false;
        return;
    }
    auto cycle = std::make_shared<Cycle>();
    cycle->sends = std::move(response->sends);
    cycle->gate = gate;
    updateNextSend(cycle);
}

void RoutingProgressManager::endCycle()
{
    QV_LOG_INFO("%1 Loop finished", logPrefix());
    // One write covers the records of the whole cycle, and RoutingProgressFile skips it when the
    // JSON equals what was queued last.
    write();
    m_isInProgress = false;
}

void RoutingProgressManager::updateNextSend(const std::shared_ptr<Cycle>& cycle)
{
    // A cycle goes on after a split winner's answer or a campaign's update: the session may
    // have closed meanwhile.
    if (!cycle->gate)
        return runNextSends(cycle);
    if (!cycle->gate([&] { runNextSends(cycle); }))
        dropAfterStop();
}

void RoutingProgressManager::runNextSends(const std::shared_ptr<Cycle>& cycle)
{
    while (cycle->next < cycle->sends.size()) {
        RoutingProgressSend send = cycle->sends.at(cycle->next++);
        // False means that a callback now owns the loop and will call updateNextSend(). With three
        // sends and the second one waiting, next is already 2, so the loop resumes at the third.
        // Going on here would let two finalisations overlap.
        if (!updateSend(cycle, std::move(send)))
            return;
    }
    endCycle();
}

bool RoutingProgressManager::updateSend(const std::shared_ptr<Cycle>& cycle, RoutingProgressSend send)
{
    // The date the send was registered with wins over whatever the service says.
    const std::optional<RoutingProgressSend> stored = objectForKeyedSubscript(send.uid);
    // A send the history does not know yet gets no scheduled date.
    send.scheduledSendDate = stored ? stored->scheduledSendDate : QDateTime();
    // Recorded before the index is looked up, so the history follows the service even for a
    // campaign or send that the index does not hold.
    setObject(send, send.uid);
    const qint64 kind = send.kind.value_or(-1);
    const QString prefix = logPrefix(send.campaignId, send.uid);

    const std::shared_ptr<CampaignIndexer> indexer = campaignIndexer();
    const auto campaign =
        std::dynamic_pointer_cast<CampaignIndexObject>(indexer ? indexer->objectForKey(send.campaignId) : nullptr);
    if (!campaign) {
        QV_LOG_WARN("%1 Unable to find campaign", prefix);
        return true;
    }
    const QList<SendIndexObject> sends = campaign->sends().value_or(QList<SendIndexObject>());
    const auto found =
        std::find_if(sends.cbegin(), sends.cend(), [&send](const SendIndexObject& s) { return s.uid == send.uid; });
    if (found == sends.cend()) {
        QV_LOG_WARN("%1 Unable to find send", prefix);
        return true;
    }
    // A copy, since found points into a local list while the callbacks below run after this method
    // has returned.
    const SendIndexObject sendIndex = *found;
    const qint64 state = sendStateFromRoutingProgressSendState(send.state());
    // Local states are compared, so a move within one of them needs no finalisation: Queue and
    // Routing both map to 1. An index entry without a state is left alone too.
    if (!sendIndex.state || *sendIndex.state == state) {
        QV_LOG_WARN("%1 State already in %2", prefix, state);
        return true;
    }

    const std::optional<SplitIndexObject> split = campaign->split();
    const bool automaticSplitRest =
        split && split->trigger.value_or(0) != 0 && campaign->state() == 1 && sendIndex.kind == 1;
    if (!automaticSplitRest) {
        // The empty winner makes the finalisation leave the split fields as they are.
        finalizeThenGoOn(cycle, campaign, send, sendIndex, kind, state, QString());
        return false;
    }
    // The rest of an automatic split test starts moving: the service has picked the
    // winner, whose message the rest takes. The loop waits for the answer.
    const std::weak_ptr<RoutingProgressManager> weak = weak_from_this();
    m_winnerRequest(
        campaign->uid(),
        [weak, cycle, campaign, send, sendIndex, kind, state](const QString& winner) {
            if (const std::shared_ptr<RoutingProgressManager> self = weak.lock())
                self->finalizeThenGoOn(cycle, campaign, send, sendIndex, kind, state, winner);
        },
        [weak, cycle, prefix](const Error&) {
            // The index entry keeps its old state, so the next answer finds the difference again
            // and the winner is asked for once more.
            if (const std::shared_ptr<RoutingProgressManager> self = weak.lock()) {
                QV_LOG_WARN("%1 Unable to get winner send - retry next loop", prefix);
                self->updateNextSend(cycle);
            }
        });
    return false;
}

// Folds the service's states into fewer local ones. The result also steers the poll: isInFlight()
// accepts -1, 0 and 1 but not 2 and -106, so a refused, aborted or finished send stops asking for
// progress once its index entry has the new state.
qint64 RoutingProgressManager::sendStateFromRoutingProgressSendState(quint64 state)
{
    switch (state) {
    case RoutingProgressSend::Received:
    case RoutingProgressSend::Reserved:
        return -1;
    case RoutingProgressSend::InModeration:
        return 0;
    case RoutingProgressSend::Queue:
    case RoutingProgressSend::Routing:
        return 1;
    case RoutingProgressSend::RefusedByModeration:
    case RoutingProgressSend::UserAborted:
    case RoutingProgressSend::SystemAborted:
        return 2;
    case RoutingProgressSend::Finish:
        return -106;
    default:
        // A state not listed above becomes -100, which isInFlight() accepts, so the send goes on
        // being followed.
        return -100;
    }
}
