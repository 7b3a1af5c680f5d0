/*
 * Seeds fixed campaign activity and drives a single report tab against it without the full report
 * container. TestAccount comes first, because its temporary home must exist before the
 * repositories write. seedCampaign then fills the account's global and per-campaign tables and
 * returns the identifier a Host is built with. Host owns the real model, wires its signals to the
 * tab in show(), and answers the tab's delegate calls by counting or recording them in public
 * fields. A test shows a tab, waits with waitLoaded(), then reads those fields.
 */
#pragma once

// A campaign report's tab on its own: a seeded activity database of one campaign, an
// account context with a user setting row, and a host that plays the report container
// for the tab (its model is the real one; the routing identifier is the test's).
#include "ActivityFixtureWriter.h"
#include "FakeNavigator.h"
#include "TemporaryHome.h"

#include "core/DateManager.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/CampaignReportManager.h"
#include "storage/MainEntities.h"
#include "storage/MainLocal.h"
#include "storage/MainRepository.h"
#include "ui/reports/CampaignReportDelegate.h"
#include "ui/reports/CampaignReportModel.h"

#include <QTest>

#include <memory>

namespace reporttab {

inline const QString Account = QStringLiteral("acc1");
// Every seeded hour is an offset from this one; the send date lies one hour before it, at 08:00
// UTC.
inline const QDateTime FirstHour(QDate(2026, 11, 2), QTime(9, 0), QTimeZone::utc());

// One technology record: so many recipients with that operating system and mail client.
struct Technology
{
    qint64 operatingSystem = 0;
    qint64 softwareOrBrowser = 0;
    // Number of recipient rows to make for the pair; 0 makes none.
    qint64 count = 1;
};

// The account: its folders, its user setting row and its report manager.
struct TestAccount
{
    // Declared first so that it is built before the other members and destroyed after them: the
    // context and its stores are released while the folders still exist.
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<AccountContext> context = std::make_shared<AccountContext>();
    // The same object is written as the database row and put in the session store, so both start
    // with equal values.
    std::shared_ptr<MainUserSettingEntity> user = std::make_shared<MainUserSettingEntity>(Account);

    TestAccount()
    {
        // Tests that compare displayed texts depend on a fixed language, whatever the machine
        // uses.
        Strings::setLanguage(QStringLiteral("en"));
        auto store = std::make_shared<StoreManager>(Store());
        auto manager = std::make_shared<CampaignReportManager>();
        manager->setAccountID(Account);
        auto repository = std::make_shared<MainRepository>(Account);
        repository->insertUserSetting(*user);
        store->setSessionObject(&StoreManager::SessionObjects::campaignReportManager, manager);
        store->setSessionObject(&StoreManager::SessionObjects::mainLocal, std::make_shared<MainLocal>(Account));
        store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, user);
        store->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
        context->accountID = Account;
        context->storeManager = store;
        // A UTC clock keeps the seeded hours from being shifted by the local time zone.
        context->clock = std::make_shared<DateManager>(QTimeZone::utc());
    }
};

// "Winter sale", sent to 100 recipients and 5 testers. Four recipients (and a tester)
// opened, clicked, bounced, complained and shared; each recipient row after them has
// the technologies given, counting so many recipients who opened on that pair.
inline QString seedCampaign(const QList<Technology>& technologies = {}, const QString& account = Account)
{
    using namespace statisticstest;
    // A new identifier for each call. It is the return value on success; an empty string means the
    // campaign's row could not be inserted, so a test should check it before going on.
    const QString campaign = UUIDShort::UUIDShortString();
    ActivityGlobalRepository global(account);
    if (!global.insertCampaignIDsBulk(
            {{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", "Winter sale"}}}))
        return {};
    // Builds one totals row. All activity counters are 0 here: the opens and clicks are seeded
    // below through the campaign's own repository, and only the recipient count and the test flag
    // differ between the two rows.
    const auto totals = [](qint64 recipients, bool test) {
        return QVariantMap{{"ShortCampaignID", 1},
                           {"RecipientCount", recipients},
                           {"SentDate", FirstHour.addSecs(-3600)},
                           {"OpenCount", 0},
                           {"OpenDistinctCount", 0},
                           {"ClickCount", 0},
                           {"ClickDistinctCount", 0},
                           {"BounceCount", 0},
                           {"UnsubscribeCount", 0},
                           {"AbuseCount", 0},
                           {"Test", test ? 1 : 0}};
    };
    global.insertOrReplaceStatCampaignsTotalBulk({totals(100, false), totals(5, true)});
    global.insertUrlIDsBulk({{{"UrlID", 0}, {"Url", "https://a.example"}, {"Kind", 3}, {"DisplayName", "A"}},
                             {{"UrlID", 1}, {"Url", ""}, {"Kind", 6}, {"DisplayName", ""}},
                             {{"UrlID", 2}, {"Url", ""}, {"Kind", 7}, {"DisplayName", ""}}});

    ActivityCampaignRepository activity(campaign, account);
    // Recipient opens add up to 3 + 1 + 0 + 2 = 6 and clicks to 2 + 1 = 3. Email 1 has both a
    // recipient row and a test row, so a figure that mixes the two shows up as too high.
    QList<QVariantMap> emails{
        emailRow(
            {.emailID = 1, .opens = 3, .clicks = 2, .desktop = true, .operatingSystem = 0, .softwareOrBrowser = 0}),
        emailRow({.emailID = 2, .opens = 1, .mobile = true, .operatingSystem = 4, .softwareOrBrowser = 3}),
        emailRow({.emailID = 3, .bounce = true}),
        emailRow({.emailID = 4,
                  .opens = 2,
                  .clicks = 1,
                  .abuse = true,
                  .mobile = true,
                  .operatingSystem = 3,
                  .softwareOrBrowser = 3}),
        emailRow({.emailID = 1, .opens = 2, .clicks = 1, .desktop = true, .test = true}),
        emailRow({.emailID = 5, .bounce = true, .test = true}),
    };
    // Starts above the fixed emails 1 to 5, so no generated row replaces one of them. A first
    // technology with count 3 takes 10, 11 and 12, and the next one starts at 13.
    qint64 emailID = 10;
    for (const Technology& technology : technologies) {
        for (qint64 i = 0; i < technology.count; ++i)
            emails.append(emailRow({.emailID = emailID++,
                                    .opens = 1,
                                    .desktop = true,
                                    .operatingSystem = technology.operatingSystem,
                                    .softwareOrBrowser = technology.softwareOrBrowser}));
    }
    activity.insertOrReplaceEmails(emails);
    // The recipient hours are 09:00 and 12:00 on the first day and 11:00 on the next (26 hours
    // later), so daily grouping gives two days. The test row shares its hour with the first one
    // and differs by its flag.
    activity.insertOrReplaceTimeframesBulk(
        {hourRow({.hour = FirstHour,
                  .open = 4,
                  .openDistinct = 3,
                  .click = 2,
                  .clickDistinct = 2,
                  .unsubscribe = 1,
                  .unsubscribeDistinct = 1,
                  .bounce = 1}),
         hourRow({.hour = FirstHour.addSecs(3 * 3600), .open = 2, .openDistinct = 1, .click = 1, .clickDistinct = 1}),
         hourRow({.hour = FirstHour.addSecs(26 * 3600), .open = 1, .openDistinct = 1, .abuse = 1, .abuseDistinct = 1}),
         hourRow({.hour = FirstHour, .open = 2, .openDistinct = 1, .click = 1, .clickDistinct = 1, .test = true})});
    activity.insertOrReplaceClicks({clickRow(0, 1, 2, 1, false), clickRow(1, 1, 2, 1, false),
                                    clickRow(1, 4, 1, 1, false), clickRow(2, 2, 1, 1, true)});
    activity.insertOrReplaceOpenDurationsBulk(
        {durationRow(0, 30, 20, false), durationRow(1, 15, 10, false), durationRow(2, 6, 4, false)});
    return campaign;
}

// Plays the report container for one tab.
class Host : public CampaignReportDelegate
{
public:
    // The context is moved into the model, which the host owns; the routing identifier can be
    // replaced by a test that needs another one.
    Host(std::shared_ptr<const AccountContext> context, const QString& campaign,
         QString routing = QStringLiteral("r-42"))
        : model(std::make_unique<CampaignReportModel>(std::move(context), campaign))
        , routing(std::move(routing))
    {
    }

    CampaignReportModel& reportModel() const override { return *model; }
    // Only counts the request; the model is not asked to load again.
    void actionRefreshDataButton() override { ++refreshes; }
    // Ignores a tab that is not the shown one. Once set, the flag stays set, so a test that needs
    // it again must clear it.
    void setNoDataViewController(ReportViewController* tab) override
    {
        if (tab == current)
            noData = true;
    }
    bool isCurrentViewController(const ReportViewController* tab) const override { return tab == current; }
    void showRecipientsWithCriterions(const ReportViewController::Criteria& criteria) override
    {
        drills.append(criteria);
    }
    void showTechnologies() override { ++technologies; }
    bool canShowRecipients() const override { return true; }
    bool canShowTechnologies() const override { return true; }
    Navigator* reportNavigator() const override { return navigator; }
    // Redraws the shown tab at once, without a new load; before show() there is no tab and only
    // the count changes.
    void includeTest() override
    {
        ++includeTests;
        if (current)
            current->refreshScreen();
    }
    // The reader carries its own copy of the identifier, so it stays usable after the host is gone
    // and does not follow later changes to the field.
    RoutingIDReader routingIDReader() const override
    {
        return [routing = routing] { return routing; };
    }

    // Shows the tab as the container does, once the model's loads have ended.
    void show(ReportViewController& tab, QSize size = QSize(1100, 760))
    {
        // Set before the loads start, so the tab already counts as the current one when the first
        // signal reaches it. The connections are also made before refreshData(), otherwise an
        // early loading signal would be missed. The tab is their context object, so they end with
        // it. Call this once for a tab: a second call would connect it again and deliver each
        // signal twice.
        current = &tab;
        QObject::connect(model.get(), &CampaignReportModel::familyLoaded, &tab, [&tab](int) { tab.refreshScreen(); });
        QObject::connect(model.get(), &CampaignReportModel::loadingChanged, &tab,
                         [&tab](int, bool loading) { tab.viewLoading(loading); });
        model->refreshData();
        QWidget* view = tab.view();
        view->resize(size);
        view->show();
        tab.viewWillAppear();
        tab.viewDidAppear();
    }
    // Runs the event loop while waiting, which lets queued signals arrive. A timeout is recorded
    // as a failure but returns only from this method, and the calling test carries on.
    void waitLoaded() const { QTRY_VERIFY_WITH_TIMEOUT(!model->isAnyLoading(), 30'000); }

    std::unique_ptr<CampaignReportModel> model;
    QString routing;
    // Not owned, and null until a test sets it.
    Navigator* navigator = nullptr;
    // Not owned; null until show() is called.
    ReportViewController* current = nullptr;
    int refreshes = 0;
    int technologies = 0;
    int includeTests = 0;
    bool noData = false;
    // One entry for each drill-down to the recipients, in the order of the calls.
    QList<ReportViewController::Criteria> drills;
};

} // namespace reporttab
