#pragma once

// The global report over a seeded account: global activity rows of campaigns sent in
// the last days with their totals, their activity databases with technologies and
// hourly counts, and an account context as the session makes it (user settings in the
// main database, main metadata, local settings, the report manager and an events
// manager that counts the service requests it starts). The account can be opened again
// over the same files, as at the next session.
#include "ActivityFixtureWriter.h"
#include "FakeNavigator.h"
#include "TemporaryHome.h"

#include "core/DateManager.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"
#include "events/EventsManager.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/GlobalReportManager.h"
#include "storage/MainEntities.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"
#include "ui/reports/GlobalReportModel.h"
#include "ui/reports/GlobalReportViewController.h"

#include <QTest>

#include <atomic>
#include <memory>

namespace globalreport {

inline const QString Account = QStringLiteral("acc1");

// One send of a campaign in the global totals.
struct Send
{
    qint64 recipients = 0, open = 0, openDistinct = 0, click = 0, clickDistinct = 0, unsubscribe = 0, bounce = 0,
           abuse = 0;
    bool test = false;
};
// So many recipients who opened with that operating system and mail client.
struct Technology
{
    qint64 operatingSystem = 0, softwareOrBrowser = 0, count = 1;
};
struct Campaign
{
    QString name = {};
    int daysAgo = 3;
    QList<Send> sends = {};
    QList<Technology> technologies = {};
    QString createUser = {}, sentUser = {};
};

struct TestAccount
{
    std::unique_ptr<TemporaryHome> home = std::make_unique<TemporaryHome>();
    std::shared_ptr<AccountContext> context;
    // How many times the events manager was asked to reach the service.
    std::shared_ptr<std::atomic<int>> serviceRequests = std::make_shared<std::atomic<int>>(0);
    QHash<QString, GlobalReportManager::CampaignUsers> users;

    // The account opened in a language, as a session opens in the interface's language.
    explicit TestAccount(const QString& language = QStringLiteral("en"))
    {
        Strings::setLanguage(language);
        context = open();
    }

    // The account as a new session opens it over the same files.
    std::shared_ptr<AccountContext> open()
    {
        auto store = std::make_shared<StoreManager>(Store());
        auto manager = std::make_shared<GlobalReportManager>();
        manager->setAccountID(Account);
        manager->setCampaignUsersProvider([this](const QString& campaignID) { return users.value(campaignID); });
        auto repository = std::make_shared<MainRepository>(Account);
        const MainRepository::SettingsRows rows = repository->loadOrCreateSettingsRows();
        auto metadata = std::make_shared<MainMetadata>(Account);
        EventsAccount events;
        events.accountID = Account;
        events.apiClient = [requests = serviceRequests] {
            ++*requests;
            return std::shared_ptr<APIClient>();
        };
        using Objects = StoreManager::SessionObjects;
        store->setSessionObject(&Objects::globalReportManager, manager);
        store->setSessionObject(&Objects::mainLocal, std::make_shared<MainLocal>(Account));
        store->setSessionObject(&Objects::mainUserSettingEntity, rows.userSetting);
        store->setSessionObject(&Objects::mainRepository, repository);
        store->setSessionObject(&Objects::mainMetadata, metadata);
        store->setSessionObject(&Objects::eventsManager, std::make_shared<EventsManager>(events));
        auto made = std::make_shared<AccountContext>();
        made->accountID = Account;
        made->storeManager = store;
        made->mainMetadata = metadata;
        made->userSettings = rows.userSetting;
        made->clock = std::make_shared<DateManager>(QTimeZone::utc());
        return made;
    }
    std::shared_ptr<GlobalReportManager> manager() const { return context->storeManager->globalReportManager(); }

    // Seeds the campaigns; answers their identifiers.
    QStringList seed(const QList<Campaign>& campaigns)
    {
        using namespace statisticstest;
        ActivityGlobalRepository global(Account);
        QStringList ids;
        QList<QVariantMap> names, totals;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int c = 0; c < campaigns.size(); ++c) {
            const Campaign& campaign = campaigns.at(c);
            const QString id = UUIDShort::UUIDShortString();
            ids << id;
            users.insert(id, {campaign.createUser, campaign.sentUser});
            names.append({{"ShortCampaignID", c + 1}, {"CampaignID", id}, {"DisplayName", campaign.name}});
            const QDateTime sent = now.addDays(-campaign.daysAgo);
            for (const Send& send : campaign.sends)
                totals.append({{"ShortCampaignID", c + 1},
                               {"RecipientCount", send.recipients},
                               {"SentDate", send.test ? sent.addSecs(-3600) : sent},
                               {"OpenCount", send.open},
                               {"OpenDistinctCount", send.openDistinct},
                               {"ClickCount", send.click},
                               {"ClickDistinctCount", send.clickDistinct},
                               {"BounceCount", send.bounce},
                               {"UnsubscribeCount", send.unsubscribe},
                               {"AbuseCount", send.abuse},
                               {"Test", send.test ? 1 : 0}});
            ActivityCampaignRepository activity(id, Account);
            QList<QVariantMap> emails;
            qint64 emailID = qint64(c + 1) * 100000; // each campaign its own addresses
            for (const Technology& technology : campaign.technologies) {
                for (qint64 i = 0; i < technology.count; ++i)
                    emails.append(emailRow({.emailID = emailID++,
                                            .opens = 1,
                                            .desktop = true,
                                            .operatingSystem = technology.operatingSystem,
                                            .softwareOrBrowser = technology.softwareOrBrowser}));
            }
            activity.insertOrReplaceEmails(emails);
            activity.insertOrReplaceTimeframesBulk(
                {hourRow({.hour = sent, .open = 4, .openDistinct = 3, .click = 2, .clickDistinct = 2}),
                 hourRow({.hour = sent.addSecs(7200), .open = 2, .openDistinct = 1, .bounce = 1})});
        }
        global.insertCampaignIDsBulk(names);
        global.insertOrReplaceStatCampaignsTotalBulk(totals);
        return ids;
    }
};

// The global report shown as the section shows it, its first loads ended.
inline std::shared_ptr<GlobalReportViewController> showReport(Navigator& navigator,
                                                              std::shared_ptr<const AccountContext> context,
                                                              QSize size = QSize(1200, 800))
{
    auto report = std::make_shared<GlobalReportViewController>(navigator, std::move(context));
    QWidget* view = report->view();
    view->resize(size);
    view->show();
    report->viewWillAppear();
    report->viewDidAppear();
    return report;
}

inline bool loaded(const GlobalReportViewController& report)
{
    const GlobalReportModel& model = report.reportModel();
    return model.isPeriodKnown() && !model.isAnyLoading();
}

} // namespace globalreport
