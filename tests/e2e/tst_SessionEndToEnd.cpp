#include "ServiceSessionTest.h"

#include "CampaignFixture.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "core/SettingsManager.h"
#include "events/EventsManager.h"
#include "events/EventsQueuer.h"
#include "events/EventsTask.h"
#include "model/UserStore.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"
#include "storage/CampaignIndexer.h"

#include "EventLoopWait.h"
#include "QtPrinters.h"
#include "ServiceAccount.h"
#include "TemporaryHome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace campaignfixture;

namespace {

// The application opens an account against the real service process and signs out.
class SessionEndToEnd : public ServiceSessionTest
{
protected:
    // The first value of a query of the service's database.
    QString queryService(const char* sql, const QString& argument = {})
    {
        return m_service.queryRows(sql, argument).value(0);
    }

    // Asks the service to push events to the user's websockets; how many it reached.
    int pushEvents(const QString& userId, const QJsonArray& events)
    {
        return post(QStringLiteral("standin/events"), {{"UserID", userId}, {"Events", events}})
            .value("Delivered")
            .toInt();
    }
};

} // namespace

TEST_F(SessionEndToEnd, AnOpenedAccountFollowsTheServiceUntilTheSignOut)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    const std::optional<License> record = shop(*manager);
    ASSERT_TRUE(record);
    const QString account = record->account->uid;
    ASSERT_TRUE(writeCampaign(account, QStringLiteral("Spring sale"), {{1, -101, QString()}}));
    ASSERT_TRUE(writeCampaign(account, QStringLiteral("Summer sale"), {{3, -101, QString()}, {3, -101, QString()}}, 2));

    ASSERT_TRUE(manager->loginToLicense(record));
    ASSERT_TRUE(Session::isValid());
    ASSERT_TRUE(Session::campaignIndexer());
    EXPECT_EQ(Session::campaignIndexer()->count(), 2u);
    EXPECT_TRUE(manager->taskManager()->isAnyTaskRunning());

    // The sending-domain task reaches the service.
    EXPECT_TRUE(waitUntil([&] { return queryService("SELECT count(*) FROM domain_checks") == "1"; }, WaitMs));
    EXPECT_EQ(queryService("SELECT domain FROM domain_checks"), QStringLiteral("news.atelier-lumiere.example"));

    // An event pushed by the service comes out of the events queue (left to the test:
    // the events task's timer is stopped, its websocket kept).
    // A tick already running when the task stops still reads the queue: wait for its end.
    for (const std::shared_ptr<Task>& task : manager->taskManager()->tasks()) {
        if (std::dynamic_pointer_cast<EventsTask>(task)) {
            task->Task::stop();
            ASSERT_TRUE(waitUntil([&] { return !task->isExecuting(); }, WaitMs));
        }
    }
    const QString user = manager->store().login.uid;
    ASSERT_TRUE(waitUntil([&] { return pushEvents(user, QJsonArray{QJsonObject{{"campaign:c9", 12}}}) == 1; }, WaitMs));
    QVariantMap received;
    ASSERT_TRUE(waitUntil(
        [&] {
            received.insert(manager->eventsManager()->eventsQueuer()->pop());
            return !received.isEmpty();
        },
        WaitMs));
    EXPECT_EQ(received, (QVariantMap{{"campaign:c9", 12}}));

    const QString token = *manager->store().login.token;
    EXPECT_EQ(signOut(manager), 1);
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(manager->taskManager());
    EXPECT_EQ(queryService("SELECT license_id || '|' || logout_version || '|' || logout_device_name || '|' || "
                           "logout_device_type || '|' || logout_language || '|' || logout_soft FROM sessions "
                           "WHERE token = ?1 AND closed_at IS NOT NULL",
                           UserStore::tokenDigest(token)),
              QStringList({record->uid, APIClient::version(), APIClient::deviceName(), QStringLiteral("1"),
                           APIHeaders::preferredLanguages().value(0), QStringLiteral("ZK")})
                  .join(u'|'));
}

TEST_F(SessionEndToEnd, WithTheServiceGoneTheSignOutStillEnds)
{
    const std::shared_ptr<StoreManager> manager = signIn();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->loginToLicense(shop(*manager)));
    m_service.stop();
    EXPECT_EQ(signOut(manager), 1);
    EXPECT_FALSE(Session::isValid());
    EXPECT_FALSE(manager->taskManager());
}
