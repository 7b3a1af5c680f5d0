#include "DamagedFile.h"
#include "ListTestSupport.h"
#include "LostDatabaseFile.h"
#include "RecordedTaskNotice.h"
#include "core/Strings.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/BlacklistSaveQueue.h"

#include <QFileInfo>

#include <atomic>
#include <optional>
#include <thread>

using namespace listtest;
using namespace std::chrono_literals;

namespace {

// A limit for waits that are expected to succeed, not a pause: waitUntilSaved answers false when
// its time runs out, so a stuck queue fails the test instead of hanging it.
constexpr auto kWait = 60s;
// Far in the past and on a whole minute, so a stamp made during the test is plainly later, and
// equality after a round trip through the store does not hang on sub-second precision.
const QDateTime kOld(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC);

// An entries screen the user left: its grids as they stand.
class LeftScreen : public BlacklistSaveSource
{
public:
    // The tests set one of these two pointers and leave the other null; that tells the queue
    // whether it has a blacklist or the bounce list in hand.
    std::shared_ptr<BlacklistMetadata> blacklist;
    std::shared_ptr<BounceListMetadata> bounces;
    // Position matters: for a blacklist, grid 0 holds unsubscribers and grid 1 complaints; for the
    // bounce list, grid 0 holds the bounces. Within a grid, the shown rows come first and the
    // removed ones second.
    QList<BlacklistSaveGrid> grids;
    // Atomic, like the two fields below, because the test thread touches it while the queue may be
    // calling isLock or didSave from another thread.
    std::atomic<bool> busy = false;
    // A counter rather than a flag, so that a screen told twice about one save would show as 2.
    std::atomic<int> outcomes = 0;
    std::atomic<bool> lastSuccess = false;

    std::shared_ptr<BlacklistMetadata> blacklistMetadata() const override { return blacklist; }
    std::shared_ptr<BounceListMetadata> bounceListMetadata() const override { return bounces; }
    bool isLock() const override { return busy; }
    QList<BlacklistSaveGrid> gridsToSave() const override { return grids; }
    void didSave(bool success) override
    {
        // Stored before the counter goes up: whoever sees the new count also sees the result that
        // belongs to it.
        lastSuccess = success;
        ++outcomes;
    }
};

// Splits the address the way the entries hold it, in LocalPart and Domain, and dates it kOld.
// Entity may be any entry type that takes these keys, so unsubscribers and complaints share it.
template <class Entity> std::shared_ptr<Entity> entry(const QString& address)
{
    auto made = std::make_shared<Entity>();
    const EmailAddress parts(address);
    made->setObject(parts.localpart(), QStringLiteral("LocalPart"));
    made->setObject(parts.domain(), QStringLiteral("Domain"));
    made->setObject(kOld, QStringLiteral("FeedbackDate"));
    return made;
}

// The stored rows of a table as address → (deleted, feedback date).
struct Stored
{
    // Taken from the list the row was returned in, live or deleted, and not from the row's own
    // Deleted value.
    bool deleted = false;
    QDateTime feedback;
};

template <class List> QMultiMap<QString, Stored> storedOf(const List& live, const List& deleted)
{
    QMultiMap<QString, Stored> rows;
    for (const auto& row : live)
        rows.insert(row->email(), {false, row->objectForKeyedSubscript(QStringLiteral("FeedbackDate")).toDateTime()});
    for (const auto& row : deleted)
        rows.insert(row->email(), {true, row->objectForKeyedSubscript(QStringLiteral("FeedbackDate")).toDateTime()});
    return rows;
}

// Copies the pointers, not the rows. An edit made through the returned list changes the same
// entity the typed list points to.
QList<std::shared_ptr<BlacklistEntry>> base(const auto& list)
{
    return QList<std::shared_ptr<BlacklistEntry>>(list.begin(), list.end());
}

class BlacklistSaveThread : public ListFixture
{
protected:
    // A fatal failure here keeps the test body from running, so the tests may use m_blacklist and
    // m_store without checking them. value(0) gives a null pointer when there is no blacklist,
    // which the first assertion catches.
    void SetUp() override
    {
        m_blacklist = BlacklistManager::getAllBlacklistMetadataForAccountID(kAccount).value(0);
        ASSERT_TRUE(m_blacklist);
        m_blacklist->setDisplayName(QStringLiteral("Stop"));
        // Date and author are set to values no save would choose, so the tests can tell whether a
        // save has rewritten them.
        m_blacklist->setModificationDate(kOld);
        m_blacklist->setModificationAuthor_ID(QStringLiteral("someone"));
        ASSERT_TRUE(m_blacklist->saveToMetadata());
        m_store = std::make_unique<BlacklistRepository>(m_blacklist->getID(), kAccount);
    }

    // Stores entries as the store holds them after an earlier save.
    void seedUnsubscribers(const QStringList& addresses)
    {
        BlacklistRepository::Unsubscribers rows;
        for (const QString& address : addresses)
            rows.append(entry<BlacklistUnsubscriberEntity>(address));
        // Writes rows only and sets no count in the metadata; a test that needs the two in step
        // sets the count itself. A failed assertion leaves this helper but not the calling test.
        ASSERT_TRUE(m_store->insertOrReplaceUnsubscribers(rows));
    }
    void seedComplaints(const QStringList& addresses)
    {
        BlacklistRepository::Complaints rows;
        for (const QString& address : addresses)
            rows.append(entry<BlacklistComplaintEntity>(address));
        ASSERT_TRUE(m_store->insertOrReplaceComplaints(rows));
    }
    // A screen that loaded the store, as the entries screen does.
    std::shared_ptr<LeftScreen> loadedScreen()
    {
        auto screen = std::make_shared<LeftScreen>();
        screen->blacklist = m_blacklist;
        // Rows already deleted in the store start out in the removed half of their grid, next to
        // those a test removes later.
        screen->grids = {{base(m_store->allUnsubscribers()), base(m_store->allDeletedUnsubscribers())},
                         {base(m_store->allComplaints()), base(m_store->allDeletedComplaints())}};
        return screen;
    }
    // Does what a deletion on the screen does: the first shown row with this address moves to the
    // removed half and is marked. A second row of the same address would stay shown.
    static void remove(BlacklistSaveGrid& grid, const QString& address)
    {
        for (qsizetype i = 0; i < grid.shown.size(); ++i) {
            if (grid.shown.at(i)->email() == address) {
                // Taking the row out shifts the ones behind it, so the loop must not go on with
                // the same index; it returns once the row is marked.
                auto row = grid.shown.takeAt(i);
                row->setObject(true, QStringLiteral("Deleted"));
                // Marks the row as a pending change; setting Deleted alone changes its value
                // without telling that it needs saving.
                row->updateObj = true;
                grid.removed.append(row);
                return;
            }
        }
        FAIL() << "no row " << address.toStdString();
    }
    QMultiMap<QString, Stored> unsubscribers()
    {
        return storedOf(m_store->allUnsubscribers(), m_store->allDeletedUnsubscribers());
    }
    QMultiMap<QString, Stored> complaints()
    {
        return storedOf(m_store->allComplaints(), m_store->allDeletedComplaints());
    }
    // Goes through the manager instead of looking at m_blacklist, so the checks see what was
    // stored and not what the shared object holds in memory.
    std::shared_ptr<BlacklistMetadata> reread() const
    {
        return BlacklistManager::getBlacklistMetadataWithID(m_blacklist->getID(), kAccount);
    }

    std::shared_ptr<BlacklistMetadata> m_blacklist;
    std::unique_ptr<BlacklistRepository> m_store;
    std::shared_ptr<NoticeRecord> m_notices = std::make_shared<NoticeRecord>();
    // Must stay the last member: its initialiser uses m_notices, and members are destroyed in
    // reverse order, so the queue ends while the store and the notice record still exist. The user
    // named here is the author expected on a changed list.
    BlacklistSaveQueue m_queue{kAccount, QStringLiteral("main-user"), recordedNotices(m_notices)};
};

TEST_F(BlacklistSaveThread, EditsOfBothGridsAreWrittenWithExactRowsFlagsDatesAndCounts)
{
    seedUnsubscribers({QStringLiteral("keep@x.fr"), QStringLiteral("gone@x.fr"), QStringLiteral("retyped@x.fr")});
    seedComplaints({QStringLiteral("c1@x.fr"), QStringLiteral("c2@x.fr")});
    auto screen = loadedScreen();
    // This reference is used only before the save. Once gridsToSave has handed out an implicitly
    // shared copy, a non-const access to grids could detach the list and leave the reference on
    // the old data.
    BlacklistSaveGrid& unsubscribed = screen->grids[0];
    // A valid and an invalid entry added, one removed, one address retyped.
    auto added = std::make_shared<BlacklistUnsubscriberEntity>();
    added->setObject(QStringLiteral("new"), QStringLiteral("LocalPart"));
    added->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    // Its LocalPart holds spaces and forms no address. The save is expected to leave the row out
    // and count it, not to fail because of it.
    auto invalid = std::make_shared<BlacklistUnsubscriberEntity>();
    invalid->setObject(QStringLiteral("not an address"), QStringLiteral("LocalPart"));
    invalid->setObject(QStringLiteral(""), QStringLiteral("Domain"));
    // After both prepends the grid starts with the new row, then the invalid one, then the stored
    // rows, so the save has to carry on past the row it skips.
    unsubscribed.shown.prepend(invalid);
    unsubscribed.shown.prepend(added);
    remove(unsubscribed, QStringLiteral("gone@x.fr"));
    // as_const keeps the loop from detaching the list; the rows can still be edited, since the
    // list holds pointers to them.
    for (const auto& row : std::as_const(unsubscribed.shown)) {
        if (row->email() == QStringLiteral("retyped@x.fr")) {
            row->setObject(QStringLiteral("typed"), QStringLiteral("LocalPart"));
            row->updateObj = true;
            // Sets the retyped row apart from the removed one: both have updateObj, but only a
            // changed address earns a new feedback date in the checks below.
            row->addressChanged = true;
        }
    }
    // The complaints reset: every row removed.
    while (!screen->grids[1].shown.isEmpty())
        remove(screen->grids[1], screen->grids[1].shown.first()->email());

    // One second of slack, so a stamp that lost its fraction of a second on the way through the
    // store still does not compare as earlier.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QList<BlacklistSaveOutcome> outcomes;
    // A direct connection runs the lambda in the emitting thread. The test blocks in
    // waitUntilSaved without running an event loop, so a queued call would not arrive in time. The
    // list has no mutex and is read only after the wait.
    QObject::connect(
        &m_queue, &BlacklistSaveQueue::blacklistSaved, &m_queue,
        [&](const BlacklistSaveOutcome& outcome) { outcomes.append(outcome); }, Qt::DirectConnection);
    m_queue.saveBlacklist(screen);
    // The second half allows for a save that finished before this line ran: by then the lock may
    // be gone, but the screen has had its answer.
    EXPECT_TRUE(BlacklistManager::islockBlacklistMetadataID(m_blacklist->getID()) || screen->outcomes == 1);
    ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
    EXPECT_FALSE(m_queue.isSavingBlacklist());
    EXPECT_FALSE(BlacklistManager::islockBlacklistMetadataID(m_blacklist->getID()));
    EXPECT_TRUE(screen->lastSuccess);

    const auto rows = unsubscribers();
    EXPECT_EQ(rows.keys(), (QStringList{QStringLiteral("gone@x.fr"), QStringLiteral("keep@x.fr"),
                                        QStringLiteral("new@x.fr"), QStringLiteral("typed@x.fr")}));
    EXPECT_TRUE(rows.value(QStringLiteral("gone@x.fr")).deleted);
    EXPECT_FALSE(rows.value(QStringLiteral("new@x.fr")).deleted);
    // Stamped: the new row and the retyped one; kept: the untouched and the removed one.
    EXPECT_GE(rows.value(QStringLiteral("new@x.fr")).feedback, before);
    EXPECT_GE(rows.value(QStringLiteral("typed@x.fr")).feedback, before);
    EXPECT_EQ(rows.value(QStringLiteral("keep@x.fr")).feedback, kOld);
    EXPECT_EQ(rows.value(QStringLiteral("gone@x.fr")).feedback, kOld);
    for (const auto& complaint : complaints())
        EXPECT_TRUE(complaint.deleted);

    const auto metadata = reread();
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->UnsubscribersCount(), 3);
    EXPECT_EQ(metadata->ComplaintsCount(), 0);
    EXPECT_EQ(metadata->ModificationAuthor_ID(), QStringLiteral("main-user"));
    EXPECT_GE(metadata->ModificationDate(), before);

    // The invalid row is reported, in the outcome and in the notice's last words.
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.first().skipped, 1);
    // The record may be written from the queue's thread, so it is read under its own mutex.
    std::lock_guard lock(m_notices->mutex);
    EXPECT_EQ(m_notices->names.last(),
              Strings::text(QStringLiteral("UcBlacklistEntries_SavedNotificationSkipped")).arg(u"Stop").arg(1));
    // The optional tells a notice that ended with success from one that has not ended at all.
    EXPECT_EQ(m_notices->ended, std::optional<bool>(true));
    // Kind 3 is what the failing save further down does record, so its absence here means no
    // failure was announced.
    EXPECT_FALSE(m_notices->kinds.contains(3));
    // The progress runs once over both grids, each percentage told once.
    ASSERT_FALSE(m_notices->progress.isEmpty());
    EXPECT_FLOAT_EQ(m_notices->progress.last(), 1.f);
    EXPECT_TRUE(std::is_sorted(m_notices->progress.cbegin(), m_notices->progress.cend()));
}

TEST_F(BlacklistSaveThread, TheFirstRowOfAnAddressWinsAndStoredRepeatsAreDeleted)
{
    // Two stored rows of one address (written by an older version), untouched.
    seedUnsubscribers({QStringLiteral("twice@x.fr"), QStringLiteral("TWICE@x.fr"), QStringLiteral("once@x.fr")});
    auto screen = loadedScreen();
    // A new row repeating a stored address further down is not written either.
    auto repeat = std::make_shared<BlacklistUnsubscriberEntity>();
    repeat->setObject(QStringLiteral("once"), QStringLiteral("LocalPart"));
    repeat->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    screen->grids[0].shown.append(repeat);
    m_queue.saveBlacklist(screen);
    ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
    const auto rows = unsubscribers();
    // The map holds live and deleted rows alike, so a count of 1 means the repeat has left the
    // table and was not merely flagged as deleted.
    EXPECT_EQ(rows.count(QStringLiteral("twice@x.fr")), 1);
    EXPECT_EQ(rows.count(QStringLiteral("once@x.fr")), 1);
    EXPECT_EQ(m_store->countUnsubscribers(), 2);
    EXPECT_EQ(reread()->UnsubscribersCount(), 2);
}

// Deleting repeats, flagging removals and adding rows must succeed or fail together. The seed
// therefore has a repeat, the screen a removal, and one added row cannot be written.
TEST_F(BlacklistSaveThread, AFailedWriteKeepsTheStoreTheEditsAndTheRepeatsAndSaysSo)
{
    seedUnsubscribers({QStringLiteral("a@x.fr"), QStringLiteral("A@x.fr"), QStringLiteral("b@x.fr")});
    ASSERT_TRUE(m_blacklist->saveToMetadata());
    auto screen = loadedScreen();
    remove(screen->grids[0], QStringLiteral("b@x.fr"));
    auto broken = std::make_shared<BlacklistUnsubscriberEntity>();
    broken->setObject(QStringLiteral("new"), QStringLiteral("LocalPart"));
    broken->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    // A row the store cannot write: the whole pass fails.
    broken->dictionary().remove(QStringLiteral("LastCampaign_ID"));
    screen->grids[0].shown.append(broken);
    const auto before = unsubscribers();

    m_queue.saveBlacklist(screen);
    ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
    EXPECT_EQ(screen->outcomes, 1);
    EXPECT_FALSE(screen->lastSuccess);
    // Every stored row stays, the repeat included; the edits are still pending.
    EXPECT_EQ(unsubscribers().size(), before.size());
    EXPECT_EQ(unsubscribers().count(QStringLiteral("a@x.fr")), 2);
    // Counts only together with the size check above: for a missing address value() answers a
    // default Stored, which is not deleted either.
    EXPECT_FALSE(unsubscribers().value(QStringLiteral("b@x.fr")).deleted);
    EXPECT_TRUE(broken->newObj);
    EXPECT_TRUE(screen->grids[0].removed.first()->updateObj);
    const auto metadata = reread();
    // The metadata may be stamped only once the rows are in, so a failed pass leaves the old
    // author and date.
    EXPECT_EQ(metadata->ModificationAuthor_ID(), QStringLiteral("someone"));
    EXPECT_EQ(metadata->ModificationDate(), kOld);
    std::lock_guard lock(m_notices->mutex);
    EXPECT_TRUE(m_notices->kinds.contains(3));
    EXPECT_EQ(m_notices->names.last(),
              Strings::text(QStringLiteral("UcBlacklistEntries_FailSavedNotification")).arg(u"Stop"));
}

// A save over a blacklist whose file cannot be read (damaged, or lost while its metadata
// counts entries) fails and says so, and never stores the counts it could not make as 0:
// once the file is back, the blacklist and its counts are as they were.
TEST_F(BlacklistSaveThread, ASaveOverAFileThatCannotBeReadKeepsTheStoredCounts)
{
    // -1 selects the damaged file and must stay outside the values of Loss, since the sign decides
    // between the two branches below. The other values are cast back to Loss.
    for (const int loss : {-1, int(lostdatabasefile::Loss::Removed), int(lostdatabasefile::Loss::TablesDropped)}) {
        SCOPED_TRACE(loss < 0 ? "damaged" : lostdatabasefile::name(lostdatabasefile::Loss(loss)));
        // Every round has a blacklist of its own, so the file ruined in one round cannot affect
        // the next.
        const auto blacklist = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Left %1").arg(loss));
        ASSERT_TRUE(blacklist);
        QString path;
        {
            // The inner scope closes this store before the file is damaged or removed; the later
            // steps then open the file afresh.
            BlacklistRepository store(blacklist->getID(), kAccount);
            ASSERT_TRUE(
                store.insertOrReplaceUnsubscribers({entry<BlacklistUnsubscriberEntity>(QStringLiteral("a@x.fr")),
                                                    entry<BlacklistUnsubscriberEntity>(QStringLiteral("b@x.fr"))}));
            // Puts 2 in the metadata. Without a counted entry, a missing file would pass for a
            // list not filled yet and be made anew.
            ASSERT_TRUE(BlacklistImport::storeCounts(*blacklist, store, kAccount));
            path = store.databasePath();
        }
        std::optional<DamagedFile> damaged;
        if (loss < 0) {
            damaged.emplace(path);
            ASSERT_TRUE(damaged->damaged());
        } else {
            ASSERT_TRUE(lostdatabasefile::lose(path, lostdatabasefile::Loss(loss)));
        }
        // Reads the metadata again at each call, so the checks cover both the save and the recount
        // that is tried on load.
        const auto stored = [&] { return BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), kAccount); };

        auto screen = std::make_shared<LeftScreen>();
        screen->blacklist = stored();
        auto added = entry<BlacklistUnsubscriberEntity>(QStringLiteral("new@x.fr"));
        added->newObj = true;
        // Holds just the new row, as the stored ones cannot be loaded. Counts taken from this
        // screen would be wrong, which the check for 2 would reveal.
        screen->grids = {{{added}, {}}, {{}, {}}};
        m_queue.saveBlacklist(screen);
        ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
        EXPECT_EQ(screen->outcomes, 1);
        EXPECT_FALSE(screen->lastSuccess);
        EXPECT_EQ(stored()->UnsubscribersCount(), 2);
        // Only the removed file may be absent: the save must not put a new, empty one in its
        // place. The damaged file and the one without tables remain.
        EXPECT_EQ(QFileInfo::exists(path), loss != int(lostdatabasefile::Loss::Removed));
        if (damaged) {
            damaged->mend();
            EXPECT_EQ(BlacklistRepository(blacklist->getID(), kAccount).countUnsubscribers(), 2);
            EXPECT_EQ(stored()->UnsubscribersCount(), 2);
        }
    }
}

// An unedited screen still passes through the queue, but author and date tell who changed the list
// last and must not move when nothing changed.
TEST_F(BlacklistSaveThread, AnUntouchedListKeepsItsAuthorAndDate)
{
    seedUnsubscribers({QStringLiteral("a@x.fr")});
    // Matches the one seeded row, so the save finds no count to correct either.
    m_blacklist->setUnsubscribersCount(1);
    ASSERT_TRUE(m_blacklist->saveToMetadata());
    m_queue.saveBlacklist(loadedScreen());
    ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
    const auto metadata = reread();
    EXPECT_EQ(metadata->ModificationAuthor_ID(), QStringLiteral("someone"));
    EXPECT_EQ(metadata->ModificationDate(), kOld);
    EXPECT_EQ(metadata->UnsubscribersCount(), 1);
}

// The busy screen is handed over first and the bounce list second, although the second could be
// saved at once; the queue must not let it overtake.
TEST_F(BlacklistSaveThread, ABusyScreenHoldsTheQueueAndScreensAreSavedInHandOverOrder)
{
    auto busy = loadedScreen();
    auto added = std::make_shared<BlacklistUnsubscriberEntity>();
    added->setObject(QStringLiteral("late"), QStringLiteral("LocalPart"));
    added->setObject(QStringLiteral("x.fr"), QStringLiteral("Domain"));
    busy->grids[0].shown.append(added);
    busy->busy = true;
    auto bounces = std::make_shared<LeftScreen>();
    bounces->bounces = BlacklistManager::getBounceListMetadata(kAccount);
    auto bounce = std::make_shared<BounceListBounceEntity>();
    bounce->setObject(QStringLiteral("bounced"), QStringLiteral("LocalPart"));
    bounce->setObject(QStringLiteral("y.fr"), QStringLiteral("Domain"));
    bounce->setObject(3, QStringLiteral("Kind"));
    bounces->grids = {{{bounce}, {}}};

    QStringList order;
    // The lambda below runs in the emitting thread, so both it and the final check take this
    // mutex.
    std::mutex orderMutex;
    QObject::connect(
        &m_queue, &BlacklistSaveQueue::blacklistSaved, &m_queue,
        [&](const BlacklistSaveOutcome& outcome) {
            std::lock_guard lock(orderMutex);
            order.append(outcome.listID);
        },
        Qt::DirectConnection);
    m_queue.saveBlacklist(busy);
    m_queue.saveBlacklist(bounces);
    // The bounce list is locked from the moment it is handed over, not when its turn comes.
    EXPECT_TRUE(BlacklistManager::islockBlacklistMetadataID(QString("")));
    // Nothing is saved while the first screen is busy, not even the one behind it.
    EXPECT_FALSE(m_queue.waitUntilSaved(1500ms));
    EXPECT_EQ(busy->outcomes, 0);
    EXPECT_EQ(bounces->outcomes, 0);
    EXPECT_TRUE(m_queue.isQueued(busy.get()));
    // Cleared before wake(), so the look that wake() prompts finds the screen free.
    busy->busy = false;
    m_queue.wake();
    ASSERT_TRUE(m_queue.waitUntilSaved(kWait));
    std::lock_guard lock(orderMutex);
    // The bounce list is reported under the same string that locks it above, which lets one list
    // of IDs show the order of both kinds.
    EXPECT_EQ(order, (QStringList{m_blacklist->getID(), QString("")}));
    EXPECT_EQ(m_store->countUnsubscribers(), 1);
    BounceListRepository bounceStore(kAccount);
    ASSERT_EQ(bounceStore.allBounces().size(), 1);
    EXPECT_EQ(bounceStore.allBounces().first()->objectForKeyedSubscript(QStringLiteral("Kind")).toInt(), 3);
    EXPECT_EQ(BlacklistManager::getBounceListMetadata(kAccount)->Count(), 1);
    EXPECT_FALSE(BlacklistManager::islockBlacklistMetadataID(QString("")));
}

} // namespace
