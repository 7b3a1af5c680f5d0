/*
 * Announces list and campaign changes at the service and checks that they arrive in the local
 * stores and at the events task's observers. Tests that need a session call openShop in their own
 * body, not in SetUp, so that they can first set the retry delays, the reconnection delay or the
 * import step the session will start with. Those three settings are static, and TearDown sets them
 * again for the next test. Callbacks may come from another thread, so what they record is locked
 * or atomic and the tests poll it with waitUntil. The last test needs no service and checks the
 * unpacking of an archive.
 */
#include "ServiceSessionTest.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "events/EventsGlobal.h"
#include "events/EventsItemFactory.h"
#include "events/EventsManager.h"
#include "events/EventsTask.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "storage/MainLocal.h"
#include "templates/ZipWriter.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// A campaign identifier of the short form, which a rebuild requires.
const QString Campaign = QStringLiteral("CampE2eAbCdEfGhIjKlMnO");

// Records what the events task tells its observers.
struct ObserverRecord : EventsTaskObserver
{
    // Takes the lock because the task may call this while the test is polling all().
    void newEventsWithParentIDs(const QStringList& parentIDs) override
    {
        std::lock_guard lock(mutex);
        calls.append(parentIDs);
    }
    // Hands out a copy made under the lock, so the caller can go through it while further calls
    // are being recorded.
    QList<QStringList> all()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    std::mutex mutex;
    QList<QStringList> calls;
};

// A session opened against the real service process, with a list (item "srv-list") and
// a sent campaign with one recipient (item "srv-send") known to the events road.
class EventsEndToEnd : public ServiceSessionTest
{
protected:
    void SetUp() override
    {
        ServiceSessionTest::SetUp();
        EventsItemFactory::setRetryDelays({100ms, 400ms});
        EventsManager::setReconnectionDelay(30s);
        m_manager = signIn();
        ASSERT_TRUE(m_manager);
    }
    void TearDown() override
    {
        ServiceSessionTest::TearDown();
        EventsItemFactory::setRetryDelays({});
        EventsManager::setReconnectionDelay(30s);
        // A step may capture the fixture, as the one in the rebuild test does, so it must not stay
        // set once the fixture is gone.
        EventsTask::setImportStep({});
    }

    // Opens the session in an order the tests rely on: list, login, observer, items, websocket.
    // When it returns, an announcement finds its items registered and its observer listening.
    void openShop()
    {
        const std::optional<License> license = shop(*m_manager);
        ASSERT_TRUE(license);
        m_account = license->account->uid;
        // The list exists before the session opens, as one made by the user would.
        const auto list = ListMetadata::createWithAccountID(m_account);
        ASSERT_TRUE(list);
        m_listID = list->getID();
        ListRepository repository(m_listID, m_account);
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(QStringLiteral("Name"));
        ASSERT_TRUE(repository.insertContactField(*field));
        // Contact rows are keyed by the field's ID and not by its caption, so contacts() needs
        // this string to read the name.
        m_nameField = field->ID().toString();
        ASSERT_TRUE(m_manager->loginToLicense(license));
        m_user = m_manager->store().login.uid;
        m_events = m_manager->eventsManager();
        ASSERT_TRUE(m_events);
        // The session's tasks are there only after the login, and they may be of several kinds;
        // the cast picks out the events task.
        for (const std::shared_ptr<Task>& task : m_manager->taskManager()->tasks()) {
            if (auto events = std::dynamic_pointer_cast<EventsTask>(task))
                events->addObserver(m_observer);
        }
        registerItems();
        // The empty push is repeated until one connection takes it, so that no test announces a
        // change before the websocket is open.
        ASSERT_TRUE(waitUntil([&] { return pushEvents({}) == 1; }, WaitMs)) << "the events websocket is open";
    }
    // What the import of sends and lists would have recorded: the items, the campaign's
    // numbers and its recipient's activity row.
    void registerItems()
    {
        const std::shared_ptr<EventsGlobal> global = m_events->eventsGlobal();
        ASSERT_TRUE(global && global->repository());
        ASSERT_TRUE(global->repository()->insertItemsBulk(
            {{{"ItemID", "srv-list"}, {"ParentID", m_listID}, {"ServerID", "srv-list"}, {"Type", 4}}}));
        ASSERT_TRUE(registerCampaign());
    }
    // The campaign's part of it, as the import of a sent campaign records it.
    bool registerCampaign()
    {
        const std::shared_ptr<EventsGlobal> global = m_events->eventsGlobal();
        if (!global->repository()->insertItemsBulk(
                {{{"ItemID", "send1"}, {"ParentID", Campaign}, {"ServerID", "srv-send"}, {"Type", 1}}}))
            return false;
        // The send is created against this short ID, so the campaign has to be entered first.
        const qint64 shortCampaign = *global->createIfNeedNewCampaignIDWithCampaignID(Campaign, "Spring");
        if (!global->createIfNeedSendIDForSendID("send1", 1, shortCampaign))
            return false;
        global->statCampaignsTotalWithShortCampaignID(shortCampaign, QDateTime::currentDateTimeUtc(), 1, false);
        // writeOpens() and opens() both find the reader by this number, so neither is of use
        // before the campaign is registered.
        m_emailID = global->emailIDForEmail(QStringLiteral("reader@x.fr"));
        if (!global->saveData())
            return false;
        ActivityCampaignRepository activity(Campaign, m_account);
        // The recipient row leads from "r1", the name used in announced events, to the reader's
        // number. The activity row starts at no opens, also when a rebuild registers the campaign
        // again.
        return activity.insertOrReplaceRecipients({{{"RecipientID", "r1"}, {"EmailID", m_emailID}}}) && writeOpens(0);
    }
    // The reader's activity row with that many opens.
    bool writeOpens(qint64 opens)
    {
        const std::shared_ptr<EventsGlobal> global = m_events->eventsGlobal();
        ActivityCampaignRepository activity(Campaign, m_account);
        return activity.insertOrReplaceEmails({{{"EmailID", m_emailID},
                                                {"ShortSendID", global->sendIDForSendID("send1")->shortSendID},
                                                {"OpenCount", opens},
                                                {"LastOpenDate", QVariant()},
                                                {"ClickCount", 0},
                                                {"LastClickDate", QVariant()},
                                                {"Unsubscribe", false},
                                                {"Bounce", false},
                                                {"Abuse", false},
                                                {"OpenDesktop", false},
                                                {"OpenMobile", false},
                                                {"ShortGeolocationID", QVariant()},
                                                {"ShortListID", QVariant()},
                                                {"OpenDurationCount", 0},
                                                {"OperatingSystem", QVariant()},
                                                {"SoftwareOrBrowser", QVariant()},
                                                {"Test", false}}});
    }

    // Returns how many of the user's connections took the push: 0 while none is open, and also
    // when the reply has no "Delivered".
    int pushEvents(const QJsonArray& events)
    {
        return post(QStringLiteral("standin/events"), {{"UserID", m_user}, {"Events", events}})
            .value("Delivered")
            .toInt();
    }
    void addChanges(const QJsonObject& changes)
    {
        // The default of -1 keeps a reply without "Code" from passing as the expected 0.
        EXPECT_EQ(post(QStringLiteral("standin/events/changes"), {{"AccountID", m_account}, {"Changes", changes}})
                      .value("Code")
                      .toInt(-1),
                  0);
    }
    static QJsonArray listInsert(const QString& email, const QString& name)
    {
        return {QJsonObject{{"email", email}, {"action", "INSERT"}, {"name", name}}};
    }

    QStringList contacts()
    {
        QStringList rows;
        ListRepository repository(m_listID, m_account);
        repository.enumerateContactUsingDictionaryBlock([&](const QVariantMap& row) {
            rows.append(row.value("LocalPart").toString() + "@" + row.value("Domain").toString() + " " +
                        row.value(m_nameField).toString());
        });
        return rows;
    }
    qint64 listCount() { return ListManager::getListMetadataWithID(m_listID, m_account)->Count(); }
    // Gives 0 both for a row without opens and for a missing row, so a 0 alone does not prove that
    // the row exists.
    qint64 opens()
    {
        qint64 count = 0;
        ActivityCampaignRepository activity(Campaign, m_account);
        activity.enumerateEmailsWhereEmailIDIn(
            {m_emailID}, [&](const QVariantMap& row) { count = row.value("OpenCount").toLongLong(); });
        return count;
    }
    // Lists the working folders of event runs for this account; a finished run is expected to
    // leave none.
    QStringList runFolders() const
    {
        return QDir(FileSystem::tempDirectory() + "/Events/" + m_account).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<EventsManager> m_events;
    std::shared_ptr<ObserverRecord> m_observer = std::make_shared<ObserverRecord>();
    QString m_account;
    QString m_user;
    QString m_listID;
    QString m_nameField;
    qint64 m_emailID = 0;
};

} // namespace

TEST_F(EventsEndToEnd, AnnouncedListAndCampaignChangesReachTheStoresAndTheObserversOnce)
{
    openShop();
    // The lists screen is told on the GUI thread.
    int listRefreshes = 0;
    bool refreshedOnMainThread = false;
    m_events->setScreensRefresh(
        [&] {
            ++listRefreshes;
            refreshedOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        },
        [] { ADD_FAILURE() << "no blacklist changed"; });
    QElapsedTimer timer;
    timer.start();
    // Both changes go out in one post, which is why a single call to the observer naming both
    // parents is expected below.
    addChanges({{"srv-list", listInsert("ann@x.fr", "Ann")},
                {"srv-send", QJsonArray{QJsonObject{
                                 {"id", "e1"}, {"kind", 1}, {"date", "20240301T100000Z"}, {"recipient", "r1"}}}}});
    ASSERT_TRUE(waitUntil([&] { return !m_observer->all().isEmpty(); }, 5000));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(contacts(), QStringList{"ann@x.fr Ann"});
    EXPECT_EQ(listCount(), 1);
    EXPECT_EQ(opens(), 1);
    // The list's ID is generated, so its place before or after the campaign's differs from run to
    // run; the observer is expected to get the IDs sorted.
    QStringList changed{Campaign, m_listID};
    changed.sort();
    // Compares the whole record: two calls with one ID each would fail here, as would a repeated
    // call.
    EXPECT_EQ(m_observer->all(), QList<QStringList>{changed});
    EXPECT_TRUE(runFolders().isEmpty()) << runFolders().join(", ").toStdString();
    // The screen's refresh arrives on the GUI thread and may come after the observer's call, so it
    // is waited for and not read at once.
    EXPECT_TRUE(waitUntil([&] { return listRefreshes == 1; }, WaitMs));
    EXPECT_TRUE(refreshedOnMainThread);
    // The versions are recorded: announcing them again asks for nothing.
    const QVariantMap items = m_events->eventsGlobal()->itemsByServerIDForEvents(
        {{"srv-list/diffs", QVariantMap{{"version", 1}}}, {"srv-send/diffs", QVariantMap{{"version", 1}}}});
    // One change was announced for each item, so the recorded version equals the announced version
    // 1.
    EXPECT_EQ(items.value("srv-list").toMap().value("LocalVersion").toLongLong(), 1);
    EXPECT_EQ(items.value("srv-send").toMap().value("LocalVersion").toLongLong(), 1);
}

TEST_F(EventsEndToEnd, TwoFailedDownloadsGiveThreeTries)
{
    openShop();
    // Set before the announcement so that the first download already meets it: tries 1 and 2 fail,
    // try 3 succeeds, with the pauses of 100 ms and 400 ms from SetUp between them.
    post(QStringLiteral("standin/events/outage"), {{"Failures", 2}});
    addChanges({{"srv-list", listInsert("bob@x.fr", "Bob")}});
    ASSERT_TRUE(waitUntil([&] { return !contacts().isEmpty(); }, WaitMs));
    EXPECT_EQ(m_events->factory()->lastTryCount(), 3);
    EXPECT_EQ(contacts(), QStringList{"bob@x.fr Bob"});
}

TEST_F(EventsEndToEnd, SigningOutDuringAnOutageEndsTheTriesPromptly)
{
    // A long pause between tries: only the sign-out can end it early.
    EventsItemFactory::setRetryDelays({30s, 60s});
    openShop();
    // Far more failures than the test can use up, so no try succeeds before the sign-out.
    post(QStringLiteral("standin/events/outage"), {{"Failures", 1000}});
    addChanges({{"srv-list", listInsert("cy@x.fr", "Cy")}});
    // Once a try has been counted, the task is at or near its 30 s pause, which is what the
    // sign-out has to interrupt.
    ASSERT_TRUE(waitUntil([&] { return m_events->factory()->lastTryCount() >= 1; }, WaitMs));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(signOut(m_manager), 1);
    // Sitting out even the first pause would take 30 s, so 5 s tells an interrupted pause from a
    // finished one.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(m_manager->taskManager());
    EXPECT_TRUE(contacts().isEmpty());
    // m_events keeps the manager alive after the sign-out, so its factory can still be asked; a
    // count of 2 would mean the pause ended in another try.
    EXPECT_EQ(m_events->factory()->lastTryCount(), 1);
}

TEST_F(EventsEndToEnd, AWebsocketClosedByTheServiceReconnectsAfterTheDelay)
{
    EventsManager::setReconnectionDelay(700ms);
    openShop();
    // The reports' "last synchronisation" is the events connection's: an older date is
    // renewed when the connection opens again, with or without news.
    const std::shared_ptr<MainLocal> local = m_manager->mainLocal();
    ASSERT_TRUE(local);
    // The check below wants a date later than this one plus 590 s, that is, ten seconds before
    // now. An untouched date misses it by 590 s, while a renewed one passes with ten seconds to
    // spare.
    const QDateTime tenMinutesAgo = QDateTime::currentDateTimeUtc().addSecs(-600);
    local->setLastSynchronizeDate(tenMinutesAgo);
    // Started before the close, so the measured time covers the whole reconnection delay.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(post(QStringLiteral("standin/events/close"), {{"UserID", m_user}}).value("Closed").toInt(), 1);
    // Nothing is pushed until the date is renewed: only the connection renews it.
    EXPECT_TRUE(waitUntil([&] { return local->LastSynchronizeDate() > tenMinutesAgo.addSecs(590); }, WaitMs))
        << local->LastSynchronizeDate().toString(Qt::ISODate).toStdString();
    ASSERT_TRUE(waitUntil([&] { return pushEvents({}) == 1; }, WaitMs));
    // The delay is 700 ms; asking for 600 leaves room for timer inaccuracy and still rules out an
    // immediate reconnection.
    EXPECT_GE(timer.elapsed(), 600);
    // Announcements reach the application again.
    addChanges({{"srv-list", listInsert("dee@x.fr", "Dee")}});
    EXPECT_TRUE(waitUntil([&] { return !contacts().isEmpty(); }, WaitMs));
}

TEST_F(EventsEndToEnd, TheImportStepIsToldWhatChangedAndItsParentsReachTheObservers)
{
    // Shared with the step, which the task may still call after the test's body.
    struct Calls
    {
        std::mutex mutex;
        QList<EventsMetadataChanges> list;
    };
    const auto recorded = std::make_shared<Calls>();
    std::mutex& mutex = recorded->mutex;
    QList<EventsMetadataChanges>& calls = recorded->list;
    // Set before openShop, because the run that covers everything comes with the opening of the
    // session. The step captures the shared record by value, so the record lives as long as the
    // step does.
    EventsTask::setImportStep([recorded](const EventsAccount&, const EventsMetadataChanges& changes) {
        std::lock_guard lock(recorded->mutex);
        recorded->list.append(changes);
        // The size is read after the append, so only the first call sees 1 and returns a parent;
        // later runs return none.
        return recorded->list.size() == 1 ? QSet<QString>{QStringLiteral("imported")} : QSet<QString>{};
    });
    openShop();
    ASSERT_TRUE(waitUntil([&] { return !m_observer->all().isEmpty(); }, WaitMs));
    EXPECT_EQ(m_observer->all().first(), QStringList{"imported"});
    {
        // The block releases the lock before the list is saved. The wait below locks the same
        // mutex in this thread, and std::mutex cannot be locked twice by its holder.
        std::lock_guard lock(mutex);
        EXPECT_TRUE(calls.first().everything);
    }
    // A list saved by the user is named to the next run, and only it.
    const auto list = ListManager::getListMetadataWithID(m_listID, m_account);
    list->setDisplayName(QStringLiteral("Renamed"));
    ASSERT_TRUE(list->saveToMetadata());
    // Folders are compared as strings, so the path is cleaned to the form in which the task is
    // expected to name it.
    const QString folder = QDir::cleanPath(list->getMetadaPath());
    EXPECT_TRUE(waitUntil(
        [&] {
            // Looks at the latest call, since the number of runs before it is not fixed. The set
            // must hold this folder alone, and the run must not be one for everything.
            std::lock_guard lock(mutex);
            return calls.last().folders == QSet<QString>{folder} && !calls.last().everything;
        },
        WaitMs));
}

// A rebuilt campaign drops the figures it had and counts its events again from the
// service's store: a figure gone wrong on this computer comes back as the events say.
TEST_F(EventsEndToEnd, ARebuiltCampaignCountsItsEventsAgainFromTheService)
{
    openShop();
    addChanges({{"srv-send", QJsonArray{QJsonObject{
                                 {"id", "e1"}, {"kind", 1}, {"date", "20240301T100000Z"}, {"recipient", "r1"}}}}});
    ASSERT_TRUE(waitUntil([&] { return opens() == 1; }, WaitMs));
    // A wrong figure that tells the outcomes apart: 7 afterwards would mean nothing was done, 8
    // that the event was added to the old count, 0 that it was not counted again.
    ASSERT_TRUE(writeOpens(7));
    ASSERT_EQ(opens(), 7);
    // The import of sent campaigns registers the campaign again once its statistics are
    // gone, as it does for a send it does not know.
    const auto registered = std::make_shared<std::atomic<int>>(0);
    EventsTask::setImportStep([this, registered](const EventsAccount&, const EventsMetadataChanges& changes) {
        // As long as "send1" is known the step does nothing. It registers the campaign only in a
        // run for everything after the rebuild has removed the send.
        if (!changes.everything || m_events->eventsGlobal()->sendIDForSendID("send1"))
            return QSet<QString>{};
        ++*registered;
        return registerCampaign() ? QSet<QString>{Campaign} : QSet<QString>{};
    });
    std::shared_ptr<EventsTask> task;
    for (const std::shared_ptr<Task>& each : m_manager->taskManager()->tasks()) {
        if (auto events = std::dynamic_pointer_cast<EventsTask>(each))
            task = events;
    }
    ASSERT_TRUE(task);
    // Starts at 0 so that the wait can tell a pending answer from either result, and is shared so
    // that the callback owns what it writes to.
    const auto ended = std::make_shared<std::atomic<int>>(0); // 1 rebuilt, 2 not
    task->rebuildCampaignStatistics(Campaign, [ended](bool rebuilt) { *ended = rebuilt ? 1 : 2; });
    ASSERT_TRUE(waitUntil([&] { return *ended != 0; }, WaitMs));
    EXPECT_EQ(*ended, 1);
    // A second registration would set the reader's row back to 0 opens, so exactly one is
    // expected.
    EXPECT_EQ(*registered, 1);
    EXPECT_EQ(opens(), 1);

    // Not a campaign identifier: nothing is removed and the rebuild says so.
    *ended = 0;
    task->rebuildCampaignStatistics(QStringLiteral(".."), [ended](bool rebuilt) { *ended = rebuilt ? 1 : 2; });
    ASSERT_TRUE(waitUntil([&] { return *ended != 0; }, WaitMs));
    EXPECT_EQ(*ended, 2);
    EXPECT_EQ(opens(), 1);
}

TEST(EventsArchive, AnEntryLeavingItsFolderWritesNothingOutside)
{
    TemporaryHome home;
    QTemporaryDir dir;
    QString error;
    // Holds one ordinary entry and one that climbs out: unpacked into run/events, "../x" would
    // land at run/x.
    const QByteArray zip = ZipWriter::archive(
        {{"srv/diffs/10000000000000000001.diff", "email=a@x.fr;action=INSERT;\n"}, {"../x", "outside"}}, &error);
    ASSERT_FALSE(zip.isEmpty()) << error.toStdString();
    const QString archive = dir.filePath("run/events.zip");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("run")));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zip);
    // Closing writes out what is still buffered, so the factory reads a complete archive.
    file.close();

    EventsItemFactory factory(nullptr, EventsExchange(std::nullopt, {}), {}, nullptr, {});
    // One bad entry fails the whole archive, although the other entry is in order.
    EXPECT_FALSE(factory.unzipAndRemoveFile(archive, dir.filePath("run/events")));
    EXPECT_FALSE(QFile::exists(dir.filePath("run/x")));
    // This is where "../x" would land if it were resolved from the archive's own folder, run.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    // The ordinary entry is not left behind either, so a refused archive never counts as partly
    // unpacked.
    EXPECT_TRUE(QDir(dir.filePath("run/events")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // Reading the folder after the refusal gives no items, so no change from this archive could be
    // applied.
    EXPECT_TRUE(factory.makeEventItemsFactoryFrom(dir.filePath("run/events"), {}).isEmpty());
}
