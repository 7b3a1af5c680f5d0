#include "AccountSessionBuilder.h"

#include "AccountContext.h"
#include "AreaSessionFacts.h"
#include "IndexManager.h"

#include "account/Account.h"
#include "account/Session.h"
#include "account/StoreManager.h"
#include "account/TaskManager.h"
#include "api/APIClient.h"
#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/Log.h"
#include "domains/Domain.h"
#include "domains/DomainCheckTask.h"
#include "events/EventsGlobal.h"
#include "events/EventsImportDataFactory.h"
#include "events/EventsManager.h"
#include "events/EventsMetadataWatcher.h"
#include "events/EventsTask.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressTask.h"
#include "sending/RoutingSendingEngine.h"
#include "shop/InvoicesManager.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/CampaignReportManager.h"
#include "statistics/GlobalReportManager.h"
#include "storage/MainEntities.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QJsonArray>

namespace {

QList<std::shared_ptr<Domain>> domainsOf(const License& license)
{
    QList<std::shared_ptr<Domain>> domains;
    if (!license.account || !license.account->domains)
        return domains;
    for (const QJsonValue& value : *license.account->domains) {
        Error error;
        if (const std::shared_ptr<Domain> domain = Domain::fromJsonObject(value.toObject(), &error))
            domains.append(domain);
        else
            QV_LOG_WARN("[STORE] Sending domain skipped: %1", error);
    }
    return domains;
}

} // namespace

AccountSessionBuilder::AccountSessionBuilder(AccountOpened opened)
    : m_opened(std::move(opened))
{
}

void AccountSessionBuilder::install(AccountOpened opened)
{
    StoreManager::setSessionBuilder(std::make_shared<AccountSessionBuilder>(std::move(opened)));
    // New sends, lists and blacklists become events items when their metadata changed
    // (every one at the first run of a session).
    EventsTask::setImportStep([](StoreManager& storeManager, const EventsMetadataChanges& changes) {
        return changes.isEmpty() ? QSet<QString>() : EventsImportDataFactory::updateActivityData(storeManager);
    });
}

std::shared_ptr<TaskManager> AccountSessionBuilder::makeTaskManager(const std::shared_ptr<StoreManager>& storeManager)
{
    const auto events = std::make_shared<EventsTask>(storeManager);
    const auto domains = std::make_shared<DomainCheckTask>(storeManager);
    const auto progress = std::make_shared<RoutingProgressTask>(storeManager);
    return std::make_shared<TaskManager>(QList<std::shared_ptr<Task>>{domains, events, progress});
}

void AccountSessionBuilder::build(const std::shared_ptr<StoreManager>& storeManager, const License& license)
{
    using Objects = StoreManager::SessionObjects;
    StoreManager& manager = *storeManager;
    const QString account = license.account ? license.account->uid : QString();
    const Login login = manager.store().login;

    const auto events = std::make_shared<EventsManager>(storeManager);
    manager.setSessionObject(&Objects::eventsManager, events);
    manager.setSessionObject(&Objects::mainLocal, MainLocal::initCurrentMainWithAccountID(account));
    const auto repository = std::make_shared<MainRepository>(account);
    manager.setSessionObject(&Objects::mainRepository, repository);
    manager.setSessionObject(&Objects::mainMetadata, MainMetadata::initCurrentMainWithAccountID(account));
    const MainRepository::SettingsRows rows = repository->loadOrCreateSettingsRows();
    manager.setSessionObject(&Objects::mainUserSettingEntity, rows.userSetting);
    manager.setSessionObject(&Objects::mainUserEntity, rows.user);
    manager.setSessionObject(&Objects::mainCampSettingsEntity, rows.campSettings);
    const auto globalReport = std::make_shared<GlobalReportManager>();
    globalReport->setAccountID(account);
    // A campaign whose statistics were removed is forgotten by the events' maps too, so
    // that its events are consolidated anew.
    globalReport->setCampaignRemovedHandler(
        [weakEvents = std::weak_ptr<EventsManager>(events)](const QString& campaignID, std::optional<qint64> shortID) {
            const std::shared_ptr<EventsManager> events = weakEvents.lock();
            const std::shared_ptr<EventsGlobal> global = events ? events->eventsGlobal() : nullptr;
            if (!global)
                return;
            if (shortID) {
                global->removeStatCampaignsTotalForShortCampaignID(*shortID);
                global->removeSendIDForShortCampaignID(*shortID);
            }
            global->removeSplitStatWithCampaignID(campaignID);
            global->removeCampaignIDForCampaignID(campaignID);
        });
    manager.setSessionObject(&Objects::globalReportManager, globalReport);
    const auto campaignReport = std::make_shared<CampaignReportManager>();
    campaignReport->setAccountID(account);
    manager.setSessionObject(&Objects::campaignReportManager, campaignReport);
    // Saved report filters name the signed-in account as their author.
    const QString accountName = license.account ? license.account->displayName.value_or(QString()) : QString();
    ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider([accountName] { return accountName; });
    const auto invoices = std::make_shared<InvoicesManager>(account, login.uid);
    const std::shared_ptr<TaskManager> tasks = makeTaskManager(storeManager);
    manager.setSessionObject(&Objects::taskManager, tasks);
    manager.setSessionObject(&Objects::domains, domainsOf(license));
    Session::createWithStoreManager(storeManager, invoices);
    manager.setSessionObject(&Objects::apiClient,
                             std::make_shared<APIClient>(login.uid, login.token.value_or(QString()), account,
                                                         license.uid, license.key.value_or(QString())));
    const auto indexes = std::make_shared<IndexManager>(manager);
    manager.setSessionObject(&Objects::indexManager, indexes);
    manager.setSessionObject(&Objects::campaignIndexer, indexes->campaignIndexer());
    const auto progress = std::make_shared<RoutingProgressManager>(storeManager);
    manager.setSessionObject(&Objects::routingProgressManager, progress);
    // Routed sends go to the progress manager, which follows them on the service.
    SendingEngine::setCurrent(std::make_shared<RoutingSendingEngine>(
        storeManager,
        [weakProgress = std::weak_ptr<RoutingProgressManager>(progress)](const QList<Routing::ProgressEntry>& entries) {
            if (const std::shared_ptr<RoutingProgressManager> follower = weakProgress.lock())
                follower->registerRoutedSends(entries);
        }));
    registerAreaSessionFacts();
    tasks->start();
    if (m_opened) {
        const std::shared_ptr<const AccountContext> context = AccountContext::fromOpenedSession(storeManager);
        runOnMainThreadSync([this, &context] { m_opened(context); });
    }
}
