#include "ServiceProcess.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "account/Account.h"
#include "account/Session.h"
#include "account/StoreManager.h"
#include "account/TaskManager.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "events/EventsGlobal.h"
#include "events/EventsGlobalStore.h"
#include "events/EventsItemFactory.h"
#include "events/EventsManager.h"
#include "events/EventsTask.h"
#include "lists/ListEntities.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountSessionBuilder.h"
#include "statistics/ActivityCampaignRepository.h"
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

#include <gtest/gtest.h>

#include <mutex>

using namespace std::chrono_literals;

namespace {

constexpr int WaitMs = ServiceProcess::WaitMs;
const QString Campaign = QStringLiteral("camp-e2e");

// Records what the events task tells its observers.
struct ObserverRecord : EventsTaskObserver
{
    void newEventsWithParentIDs(const QStringList& parentIDs) override
    {
        std::lock_guard lock(mutex);
        calls.append(parentIDs);
    }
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
class EventsEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SettingsManager::paths().has_value());
        ASSERT_TRUE(m_service.start());
        AccountSessionBuilder::install();
        EventsItemFactory::setRetryDelays({100ms, 400ms});
        EventsManager::setReconnectionDelay(30s);
        m_manager = signIn();
        ASSERT_TRUE(m_manager);
    }
    void TearDown() override
    {
        if (const std::shared_ptr<StoreManager> manager = Session::storeManager())
            signOut(manager);
        EventsItemFactory::setRetryDelays({});
        EventsManager::setReconnectionDelay(30s);
    }

    std::shared_ptr<StoreManager> signIn()
    {
        std::shared_ptr<StoreManager> manager;
        bool answered = false;
        StoreManager::signInWithUsername(
            QStringLiteral("demo@tarvonel.example"), QStringLiteral("tarvonel-demo"),
            [&](const std::shared_ptr<StoreManager>& m) { answered = true, manager = m; },
            [&](int) { answered = true; });
        EXPECT_TRUE(waitUntil([&] { return answered; }, WaitMs));
        return manager;
    }
    void openShop()
    {
        const auto store = m_manager->store();
        for (const License& license : *store.login.licenses) {
            if (license.account && license.account->displayName == QStringLiteral("Atelier Lumière"))
                m_account = license.account->uid;
        }
        ASSERT_FALSE(m_account.isEmpty());
        // The list exists before the session opens, as one made by the user would.
        const auto list = ListMetadata::createWithAccountID(m_account);
        ASSERT_TRUE(list);
        m_listID = list->getID();
        ListRepository repository(m_listID, m_account);
        auto field = std::make_shared<ListContactFieldEntity>();
        field->setCaption(QStringLiteral("Name"));
        ASSERT_TRUE(repository.insertContactField(*field));
        m_nameField = field->ID().toString();
        for (const License& license : *store.login.licenses) {
            if (license.account && license.account->uid == m_account) {
                ASSERT_TRUE(m_manager->loginToLicense(license));
            }
        }
        m_user = m_manager->store().login.uid;
        m_events = m_manager->eventsManager();
        ASSERT_TRUE(m_events);
        for (const std::shared_ptr<Task>& task : m_manager->taskManager()->tasks()) {
            if (auto events = std::dynamic_pointer_cast<EventsTask>(task))
                events->addObserver(m_observer);
        }
        registerItems();
        ASSERT_TRUE(waitUntil([&] { return pushEvents({}) == 1; }, WaitMs)) << "the events websocket is open";
    }
    // What the import of sends and lists would have recorded: the items, the campaign's
    // numbers and its recipient's activity row.
    void registerItems()
    {
        const std::shared_ptr<EventsGlobal> global = m_events->eventsGlobal();
        ASSERT_TRUE(global && global->store());
        ASSERT_TRUE(global->store()->insertItemsBulk({
            {{"ItemID", "srv-list"}, {"ParentID", m_listID}, {"ServerID", "srv-list"}, {"Type", 4}},
            {{"ItemID", "send1"}, {"ParentID", Campaign}, {"ServerID", "srv-send"}, {"Type", 1}},
        }));
        const qint64 shortCampaign = *global->createIfNeedNewCampaignIDWithCampaignID(Campaign, "Spring");
        ASSERT_TRUE(global->createIfNeedSendIDForSendID("send1", 1, shortCampaign));
        global->statCampaignsTotalWithShortCampaignID(shortCampaign, QDateTime::currentDateTimeUtc(), 1, false);
        m_emailID = global->emailIDForEmail(QStringLiteral("reader@x.fr"));
        ASSERT_TRUE(global->saveData());
        ActivityCampaignRepository activity(Campaign, m_account);
        ASSERT_TRUE(activity.insertOrReplaceRecipients({{{"RecipientID", "r1"}, {"EmailID", m_emailID}}}));
        ASSERT_TRUE(activity.insertOrReplaceEmails(
            {{{"EmailID", m_emailID}, {"ShortSendID", global->sendIDForSendID("send1")->shortSendID},
              {"OpenCount", 0}, {"LastOpenDate", QVariant()}, {"ClickCount", 0}, {"LastClickDate", QVariant()},
              {"Unsubscribe", false}, {"Bounce", false}, {"Abuse", false}, {"OpenDesktop", false},
              {"OpenMobile", false}, {"ShortGeolocationID", QVariant()}, {"ShortListID", QVariant()},
              {"OpenDurationCount", 0}, {"OperatingSystem", QVariant()}, {"SoftwareOrBrowser", QVariant()},
              {"Test", false}}}));
    }
    int signOut(const std::shared_ptr<StoreManager>& manager)
    {
        auto ends = std::make_shared<std::atomic<int>>(0);
        manager->logoutWithSuccess([ends] { ++*ends; }, [ends] { ++*ends; });
        EXPECT_TRUE(waitUntil([&] { return *ends > 0; }, WaitMs));
        return *ends;
    }

    // A stand-in route; its JSON answer.
    QJsonObject post(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        QJsonObject answer;
        bool done = false;
        client.postPath(
            path, body,
            [&](const APIOperation&, const QByteArray& reply) {
                answer = QJsonDocument::fromJson(reply).object();
                done = true;
            },
            [&](const APIOperation&, const Error&) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }, WaitMs));
        return answer;
    }
    int pushEvents(const QJsonArray& events)
    {
        return post(QStringLiteral("standin/events"), {{"UserID", m_user}, {"Events", events}}).value("Delivered").toInt();
    }
    void addChanges(const QJsonObject& changes)
    {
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
            rows.append(row.value("LocalPart").toString() + "@" + row.value("Domain").toString() + " "
                        + row.value(m_nameField).toString());
        });
        return rows;
    }
    qint64 listCount() { return ListManager::getListMetadataWithID(m_listID, m_account)->Count(); }
    qint64 opens()
    {
        qint64 count = 0;
        ActivityCampaignRepository activity(Campaign, m_account);
        activity.enumerateEmailsWhereEmailIDIn({m_emailID}, [&](const QVariantMap& row) {
            count = row.value("OpenCount").toLongLong();
        });
        return count;
    }
    QStringList runFolders() const
    {
        return QDir(FileSystem::tempDirectory() + "/Events/" + m_account)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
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
    QElapsedTimer timer;
    timer.start();
    addChanges({{"srv-list", listInsert("ann@x.fr", "Ann")},
                {"srv-send", QJsonArray{QJsonObject{{"id", "e1"}, {"kind", 1}, {"date", "20240301T100000Z"},
                                                    {"recipient", "r1"}}}}});
    ASSERT_TRUE(waitUntil([&] { return !m_observer->all().isEmpty(); }, 5000));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(contacts(), QStringList{"ann@x.fr Ann"});
    EXPECT_EQ(listCount(), 1);
    EXPECT_EQ(opens(), 1);
    QStringList changed{Campaign, m_listID};
    changed.sort();
    EXPECT_EQ(m_observer->all(), QList<QStringList>{changed});
    EXPECT_TRUE(runFolders().isEmpty()) << runFolders().join(", ").toStdString();
    // The versions are recorded: announcing them again asks for nothing.
    const QVariantMap items = m_events->eventsGlobal()->itemsByServerIDForEvents(
        {{"srv-list/diffs", QVariantMap{{"version", 1}}}, {"srv-send/diffs", QVariantMap{{"version", 1}}}});
    EXPECT_EQ(items.value("srv-list").toMap().value("LocalVersion").toLongLong(), 1);
    EXPECT_EQ(items.value("srv-send").toMap().value("LocalVersion").toLongLong(), 1);
}

TEST_F(EventsEndToEnd, TwoFailedDownloadsGiveThreeTries)
{
    openShop();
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
    post(QStringLiteral("standin/events/outage"), {{"Failures", 1000}});
    addChanges({{"srv-list", listInsert("cy@x.fr", "Cy")}});
    ASSERT_TRUE(waitUntil([&] { return m_events->factory()->lastTryCount() >= 1; }, WaitMs));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(signOut(m_manager), 1);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(m_manager->taskManager());
    EXPECT_TRUE(contacts().isEmpty());
    EXPECT_EQ(m_events->factory()->lastTryCount(), 1);
}

TEST_F(EventsEndToEnd, AWebsocketClosedByTheServiceReconnectsAfterTheDelay)
{
    EventsManager::setReconnectionDelay(700ms);
    openShop();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(post(QStringLiteral("standin/events/close"), {{"UserID", m_user}}).value("Closed").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return pushEvents({}) == 0; }, WaitMs));
    ASSERT_TRUE(waitUntil([&] { return pushEvents({}) == 1; }, WaitMs));
    EXPECT_GE(timer.elapsed(), 600);
    // Announcements reach the application again.
    addChanges({{"srv-list", listInsert("dee@x.fr", "Dee")}});
    EXPECT_TRUE(waitUntil([&] { return !contacts().isEmpty(); }, WaitMs));
}

TEST(EventsArchive, AnEntryLeavingItsFolderWritesNothingOutside)
{
    TemporaryHome home;
    QTemporaryDir dir;
    QString error;
    const QByteArray zip = ZipWriter::archive({{"srv/diffs/10000000000000000001.diff", "email=a@x.fr;action=INSERT;\n"},
                                               {"../x", "outside"}},
                                              &error);
    ASSERT_FALSE(zip.isEmpty()) << error.toStdString();
    const QString archive = dir.filePath("run/events.zip");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("run")));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(zip);
    file.close();

    EventsItemFactory factory(nullptr, EventsExchange(std::nullopt, {}), {}, nullptr, {});
    EXPECT_FALSE(factory.unzipAndRemoveFile(archive, dir.filePath("run/events")));
    EXPECT_FALSE(QFile::exists(dir.filePath("run/x")));
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    EXPECT_TRUE(QDir(dir.filePath("run/events")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(factory.makeEventItemsFactoryFrom(dir.filePath("run/events"), {}).isEmpty());
}
