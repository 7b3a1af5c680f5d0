/*
 * Follows one recipient's open from the service's announcement to the figures of the campaign
 * report. SetUp signs in, opens the license's session, writes the campaign's statistics straight
 * into the stores and waits for the events websocket; openReport comes after that, because the
 * model loads the recorded rows. The test then announces an open under "srv-report" for "rcpt-1",
 * and the figure may change only once the refresh action has run. Those two names, with m_campaign
 * and "send-report", tie the rows together, so recording and announcement must agree on them.
 */
#include "ServiceSessionTest.h"

#include "core/UUIDShort.h"
#include "events/EventsGlobal.h"
#include "events/EventsItemFactory.h"
#include "events/EventsManager.h"
#include "session/AccountContext.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/CampaignReportManager.h"
#include "ui/reports/CampaignReportModel.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace {

// The open report of a sent campaign with one recipient, in a session against the real
// service process, and the events road that brings the campaign's activity.
class CampaignReportEndToEnd : public ServiceSessionTest
{
protected:
    void SetUp() override
    {
        ServiceSessionTest::SetUp();
        // The delays are static and would outlive this fixture, so TearDown replaces them with an
        // empty list.
        EventsItemFactory::setRetryDelays({100ms, 400ms});
        m_manager = signIn();
        ASSERT_TRUE(m_manager);
        const std::optional<License> license = shop(*m_manager);
        ASSERT_TRUE(license);
        m_account = license->account->uid;
        ASSERT_TRUE(m_manager->loginToLicense(license));
        m_user = m_manager->store().login.uid;
        m_events = m_manager->eventsManager();
        ASSERT_TRUE(m_events);
        recordTheSentCampaign();
        // An empty push that reaches one connection proves the websocket is up; without this wait
        // the test could announce its change before anything listens.
        ASSERT_TRUE(waitUntil([&] { return pushEvents() == 1; }, WaitMs)) << "the events websocket is open";
    }
    void TearDown() override
    {
        // The model is built on a context over m_manager, so it goes before the base class takes
        // the session down.
        m_report.reset();
        ServiceSessionTest::TearDown();
        EventsItemFactory::setRetryDelays({});
    }

    // What the import of the account's sends records for a campaign sent to one reader
    // who has not opened it yet.
    void recordTheSentCampaign()
    {
        const std::shared_ptr<EventsGlobal> global = m_events->eventsGlobal();
        ASSERT_TRUE(global && global->repository());
        ASSERT_TRUE(global->repository()->insertItemsBulk(
            {{{"ItemID", "send-report"}, {"ParentID", m_campaign}, {"ServerID", "srv-report"}, {"Type", 1}}}));
        // Order matters here: the send is created against this short campaign ID, and the activity
        // row below takes the send's short ID.
        const qint64 shortCampaign = *global->createIfNeedNewCampaignIDWithCampaignID(m_campaign, "Autumn news");
        ASSERT_TRUE(global->createIfNeedSendIDForSendID("send-report", 1, shortCampaign));
        global->statCampaignsTotalWithShortCampaignID(shortCampaign, QDateTime::currentDateTimeUtc(), 1, false);
        const qint64 reader = global->emailIDForEmail(QStringLiteral("reader@autumn.example"));
        // The reader's number and the send are saved in the global store before the campaign's own
        // rows refer to them.
        ASSERT_TRUE(global->saveData());
        ActivityCampaignRepository activity(m_campaign, m_account);
        ASSERT_TRUE(activity.insertOrReplaceRecipients({{{"RecipientID", "rcpt-1"}, {"EmailID", reader}}}));
        // Null dates and zero counts give a report without opens, so an open seen later can only
        // come from the announced event.
        QVariantMap row{{"EmailID", reader},
                        {"ShortSendID", global->sendIDForSendID("send-report")->shortSendID},
                        {"LastOpenDate", QVariant()},
                        {"LastClickDate", QVariant()},
                        {"ShortGeolocationID", QVariant()},
                        {"ShortListID", QVariant()},
                        {"OperatingSystem", QVariant()},
                        {"SoftwareOrBrowser", QVariant()}};
        for (const char* zero : {"OpenCount", "ClickCount", "Unsubscribe", "Bounce", "Abuse", "OpenDesktop",
                                 "OpenMobile", "OpenDurationCount", "Test"})
            row.insert(QString::fromLatin1(zero), 0);
        ASSERT_TRUE(activity.insertOrReplaceEmails({row}));
    }

    // Returns how many connections got the push; 0 also stands for a reply without "Delivered".
    int pushEvents()
    {
        return post(QStringLiteral("standin/events"), {{"UserID", m_user}, {"Events", QJsonArray()}})
            .value("Delivered")
            .toInt();
    }

    // Returns once the first loads have ended, so loadsStarted() is then a settled base for
    // comparison.
    void openReport()
    {
        m_report = std::make_unique<CampaignReportModel>(AccountContext::fromOpenedSession(m_manager), m_campaign);
        ASSERT_TRUE(m_report->hasData());
        m_report->refreshData();
        ASSERT_TRUE(waitUntil([&] { return !m_report->isAnyLoading(); }, WaitMs));
    }

    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<EventsManager> m_events;
    std::unique_ptr<CampaignReportModel> m_report;
    QString m_account;
    QString m_user;
    const QString m_campaign = UUIDShort::UUIDShortString();
};

} // namespace

TEST_F(CampaignReportEndToEnd, AnOpenThroughTheEventsRoadLightsTheRefreshAndTheRefreshShowsIt)
{
    openReport();
    // The same manager is read before and after the refresh, so the reload has to update this
    // object for the last check to hold.
    const std::shared_ptr<CampaignReportManager> figures = m_report->manager();
    EXPECT_EQ(figures->recipientCount(), 1);
    EXPECT_EQ(figures->openCount(), 0);
    const int loads = m_report->loadsStarted();

    // The reader opens the message: the service announces the send's new events.
    EXPECT_EQ(post(QStringLiteral("standin/events/changes"),
                   {{"AccountID", m_account},
                    {"Changes", QJsonObject{{"srv-report", QJsonArray{QJsonObject{{"id", "open-1"},
                                                                                  {"kind", 1},
                                                                                  {"date", "20261102T100000Z"},
                                                                                  {"recipient", "rcpt-1"}}}}}}})
                  .value("Code")
                  .toInt(-1),
              0);
    ASSERT_TRUE(waitUntil([&] { return m_report->couldRefresh(); }, WaitMs)) << "the refresh lights";
    // Nothing reloads by itself.
    EXPECT_EQ(m_report->loadsStarted(), loads);
    EXPECT_EQ(figures->openCount(), 0);

    m_report->actionRefreshDataButton();
    // Checked without waiting: the light goes out as the refresh starts, not when its loads end.
    EXPECT_FALSE(m_report->couldRefresh());
    ASSERT_TRUE(waitUntil([&] { return !m_report->isAnyLoading(); }, WaitMs));
    // One press starts exactly three loads; a higher count would mean that something else reloaded
    // too.
    EXPECT_EQ(m_report->loadsStarted(), loads + 3);
    EXPECT_EQ(figures->openCount(), 1);
}
