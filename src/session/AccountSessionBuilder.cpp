/*
 * Assembles the objects of an account session and wires them together through small functions
 * instead of direct pointers. build() places each manager in the StoreManager as soon as it is
 * made; the functions look their targets up there when they are called, so objects made early can
 * use those made later. Objects the StoreManager owns reach it through weak pointers, while the
 * periodic tasks hold it strongly. The tasks start only once the managers are in place, and the
 * opened callback is posted after that.
 */
#include "AccountSessionBuilder.h"

#include "AccountContext.h"
#include "AccountSettings.h"
#include "IndexManager.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "campaignmanager/CampaignManager.h"
#include "core/Dispatch.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/TaskNotification.h"
#include "domains/Domain.h"
#include "domains/DomainCheckTask.h"
#include "domains/DomainManager.h"
#include "events/EventsGlobal.h"
#include "events/EventsImportDataFactory.h"
#include "events/EventsManager.h"
#include "events/EventsMetadataWatcher.h"
#include "events/EventsTask.h"
#include "sending/RoutingProgressManager.h"
#include "sending/RoutingProgressTask.h"
#include "sending/RoutingSendingEngine.h"
#include "session/Session.h"
#include "session/SessionShell.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"
#include "shop/InvoicesManager.h"
#include "statistics/ActivityGlobalEntities.h"
#include "statistics/CampaignReportManager.h"
#include "statistics/GlobalReportManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainEntities.h"
#include "storage/MainLocal.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QJsonArray>

namespace {

// A license without an account gives an empty list, so build() can set the domains without a check
// of its own.
QList<std::shared_ptr<Domain>> domainsOf(const License& license)
{
    return license.account ? Domain::listFromJson(license.account->domains) : QList<std::shared_ptr<Domain>>();
}

// The functions of an area's account value hold the store manager as their holder may:
// the periodic tasks hold it (the store manager drops its task manager when the tasks
// stop), the managers it holds only look at it.
using Held = std::shared_ptr<StoreManager>;
using Watched = std::weak_ptr<StoreManager>;

// The two overloads let one template serve both kinds of holder: the type of the captured value
// selects whether the pointer is passed on or locked.
std::shared_ptr<StoreManager> reach(const Held& manager)
{
    return manager;
}

// Null once the store manager is destroyed, so each caller checks the result. The pointer returned
// keeps the manager alive for the length of the call.
std::shared_ptr<StoreManager> reach(const Watched& manager)
{
    return manager.lock();
}

// The two identifiers are copied now and stay fixed; everything else is asked of the store manager
// at each call. A token replaced in the login record during the session is therefore the one the
// next call gets.
template <typename Hold> EventsAccount eventsAccountOf(const StoreManager& manager, Hold hold)
{
    EventsAccount account;
    account.accountID = manager.accountId();
    account.loginID = manager.loginId();
    account.token = [hold] {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        return manager ? manager->store().login.token.value_or(QString()) : QString();
    };
    account.apiClient = [hold] {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        return manager ? manager->apiClient() : nullptr;
    };
    account.eventsManager = [hold] {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        return manager ? manager->eventsManager() : nullptr;
    };
    account.campaignIndexer = [hold] {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        return manager ? manager->campaignIndexer() : nullptr;
    };
    account.synchronized = [hold] {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        // The condition covers both a store manager that is gone and one without local data; in
        // either case the date is not recorded.
        if (const std::shared_ptr<MainLocal> local = manager ? manager->mainLocal() : nullptr) {
            local->setLastSynchronizeDate(QDateTime::currentDateTimeUtc());
            // Told when the socket opens, on the GUI thread: the file is written off it.
            local->saveToLocalLater();
        }
    };
    account.removeCampaignStatistics = [hold](const QString& campaignID) {
        const std::shared_ptr<StoreManager> manager = reach(hold);
        const std::shared_ptr<GlobalReportManager> reports = manager ? manager->globalReportManager() : nullptr;
        // Without a report manager the answer is false, as when the manager itself reports that it
        // deleted nothing.
        return reports && reports->deleteDataFromCampaignID(campaignID);
    };
    return account;
}

// Takes the strong holder only: its functions use the manager without a null check, which holds
// because the captured pointer keeps it alive. With a weak one, each of them would have to lock
// and test first.
DomainManager::Account domainAccountOf(const Held& manager)
{
    DomainManager::Account account;
    account.apiClient = [manager] { return manager->apiClient(); };
    account.domains = [manager] { return manager->domains(); };
    // Only while the account is the open one.
    account.chosenSendingDomain = [manager] {
        if (Session::storeManager() != manager)
            return QString();
        const std::shared_ptr<MainMetadata> metadata = manager->mainMetadata();
        return metadata ? metadata->SendingDomain_ID() : QString();
    };
    // The shell is looked up at each call, so a task running without one gets no notification
    // object instead of an outdated one.
    account.taskNotifications = []() -> std::shared_ptr<TaskNotification> {
        const std::shared_ptr<SessionShell> shell = Session::shell();
        return shell ? shell->makeTaskNotification() : nullptr;
    };
    account.accountID = manager->accountId();
    account.userID = manager->loginId();
    account.saved = [] {
        if (const std::shared_ptr<SessionShell> shell = Session::shell())
            shell->refreshSettings();
    };
    return account;
}

// The progress manager is itself held by the store manager, so its functions capture the weak
// pointer; a strong one would close a ring in which neither is freed. The identifiers and the
// folder are plain copies and remain usable after the store manager is gone.
RoutingProgressManager::Account progressAccountOf(const StoreManager& manager, const Watched& watched)
{
    RoutingProgressManager::Account account;
    account.accountID = manager.accountId();
    account.loginID = manager.loginId();
    account.folder = manager.accountPath();
    account.apiClient = [watched] {
        const std::shared_ptr<StoreManager> manager = watched.lock();
        return manager ? manager->apiClient() : nullptr;
    };
    account.campaignIndexer = [watched] {
        const std::shared_ptr<StoreManager> manager = watched.lock();
        return manager ? manager->campaignIndexer() : nullptr;
    };
    account.taskNotifications = []() -> std::shared_ptr<TaskNotification> {
        const std::shared_ptr<SessionShell> shell = Session::shell();
        return shell ? shell->makeTaskNotification() : nullptr;
    };
    return account;
}

// What a routing needs of the account at the moment it starts; empty once the store
// manager is gone.
RoutingSendingEngine::EnvironmentSource routingEnvironmentOf(
    const Watched& watched, std::function<void(const QList<Routing::ProgressEntry>&)> registerProgress)
{
    // The body runs each time the engine asks for an environment, not when the session opens, so a
    // routing sees the store's record and the API client of that moment.
    return [watched, registerProgress = std::move(registerProgress)] {
        const std::shared_ptr<StoreManager> manager = watched.lock();
        if (!manager)
            return Routing::Environment();
        Routing::Environment environment = RoutingSendingEngine::environmentOf(manager->store());
        environment.apiClient = manager->apiClient();
        // Without a user settings entity the time zone name stays as environmentOf() left it.
        if (const auto userSetting = Session::currentMainUserSettingEntity())
            environment.accountFacts.timeZoneName = userSetting->UITimeZone();
        // A send handed over has cost its credits on the service: the account's balance is
        // read again, so that home and the shop show what is left without a new sign-in.
        environment.registerProgress = [watched, registerProgress](const QList<Routing::ProgressEntry>& entries) {
            if (registerProgress)
                registerProgress(entries);
            // The entries are passed on first, even when there are none; only a call with at least
            // one entry leads to a new reading of the account.
            if (entries.isEmpty())
                return;
            // The refresh is posted to the main thread with a weak pointer. If the session closes
            // before it runs, the lock fails and nothing is asked of the service.
            runOnMainThreadAsync([watched] {
                if (const std::shared_ptr<StoreManager> manager = watched.lock())
                    manager->refreshAccount({}, {});
            });
        };
        // Indexing looks the store manager up again rather than using the one locked above.
        // Capturing that one would let a stored environment keep a closed session alive.
        environment.indexCampaign = [watched](const std::shared_ptr<CampaignManager>& campaign) {
            const std::shared_ptr<StoreManager> manager = watched.lock();
            if (const auto indexer = manager ? manager->campaignIndexer() : nullptr)
                indexer->setItem(campaign);
        };
        return environment;
    };
}

// Marks one kind of screen per call: the lists for true, the blacklists for false. Without screens
// there is nothing to mark, so the call does nothing.
void refreshScreens(bool lists)
{
    const std::shared_ptr<SessionScreens> screens = Session::screens();
    if (!screens)
        return;
    if (lists)
        screens->setListsNeedRefresh();
    else
        screens->setBlacklistsNeedRefresh();
}

} // namespace

AccountSessionBuilder::AccountSessionBuilder(AccountOpened opened)
    : m_opened(std::move(opened))
{
}

// Registers two things outside any single session: the builder StoreManager uses to open accounts,
// and the import step of the events task. A session opened before this call would not go through
// this builder.
void AccountSessionBuilder::install(AccountOpened opened)
{
    StoreManager::setSessionBuilder(std::make_shared<AccountSessionBuilder>(std::move(opened)));
    // New sends, lists and blacklists become events items when their metadata changed
    // (every one at the first run of a session).
    EventsTask::setImportStep([](const EventsAccount& account, const EventsMetadataChanges& changes) {
        // With no metadata changes the step returns an empty set at once and leaves the activity
        // data unread.
        return changes.isEmpty() ? QSet<QString>() : EventsImportDataFactory::updateActivityData(account);
    });
}

// May run before the API client and the progress manager exist, as it does in build(): the tasks
// are given functions that ask the store manager at each call. Reading those objects here instead
// would hand the tasks null pointers.
std::shared_ptr<TaskManager> AccountSessionBuilder::makeTaskManager(const std::shared_ptr<StoreManager>& storeManager)
{
    const auto events = std::make_shared<EventsTask>(eventsAccountOf(*storeManager, Held(storeManager)));
    const auto domains = std::make_shared<DomainCheckTask>(domainAccountOf(storeManager));
    const auto progress =
        std::make_shared<RoutingProgressTask>([storeManager] { return storeManager->routingProgressManager(); });
    return std::make_shared<TaskManager>(QList<std::shared_ptr<Task>>{domains, events, progress});
}

// The order matters in several places: the repository comes before its settings rows, the indexes
// before their campaign indexer is published, and the start of the tasks after all the objects
// they look up. When adding a manager, place it before tasks->start() if a task can reach it.
void AccountSessionBuilder::build(const std::shared_ptr<StoreManager>& storeManager, const License& license)
{
    using Objects = StoreManager::SessionObjects;
    StoreManager& manager = *storeManager;
    // A license without an account leaves this empty, and the opening goes on with the empty
    // identifier instead of stopping.
    const QString account = license.account ? license.account->uid : QString();
    // A copy, so the invoices manager and the API client below are made from the same login even
    // if the store's record changes meanwhile.
    const Login login = manager.store().login;

    // The weak holder is needed here because the store manager owns the events manager; the events
    // task made in makeTaskManager() gets the strong one from the same template.
    const auto events = std::make_shared<EventsManager>(eventsAccountOf(manager, Watched(storeManager)));
    events->setScreensRefresh([] { refreshScreens(true); }, [] { refreshScreens(false); });
    manager.setSessionObject(&Objects::eventsManager, events);
    manager.setSessionObject(&Objects::mainLocal, MainLocal::initCurrentMainWithAccountID(account));
    const auto repository = std::make_shared<MainRepository>(account);
    manager.setSessionObject(&Objects::mainRepository, repository);
    manager.setSessionObject(&Objects::mainMetadata, MainMetadata::initCurrentMainWithAccountID(account));
    // One call supplies all three entities set below, and the repository that loads them is
    // already placed in the store manager.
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
            // The events manager is captured weakly, so the report manager does not prolong its
            // life. If it or its global data is gone, there are no maps left to clear.
            const std::shared_ptr<EventsManager> events = weakEvents.lock();
            const std::shared_ptr<EventsGlobal> global = events ? events->eventsGlobal() : nullptr;
            if (!global)
                return;
            // Two of the maps are keyed by the short identifier and can only be cleared when it is
            // known. The two removals after this block use the campaign identifier and run in
            // either case.
            if (shortID) {
                global->removeStatCampaignsTotalForShortCampaignID(*shortID);
                global->removeSendIDForShortCampaignID(*shortID);
            }
            global->removeSplitStatWithCampaignID(campaignID);
            global->removeCampaignIDForCampaignID(campaignID);
        });
    // The time series are the person's hours, days and months.
    globalReport->setTimeZoneProvider([weakStore = std::weak_ptr<StoreManager>(storeManager)] {
        // Resolved at each call, so a change of zone in the settings takes effect without
        // reopening the account. Once the store manager is gone, the null pointer makes
        // interfaceTimeZone() return the system's zone.
        return AccountSettings::interfaceTimeZone(weakStore.lock());
    });
    // The home table's export names who created and sent each campaign, as the
    // campaign index records them.
    globalReport->setCampaignUsersProvider(
        [weakStore = std::weak_ptr<StoreManager>(storeManager)](const QString& campaignID) {
            GlobalReportManager::CampaignUsers users;
            const std::shared_ptr<StoreManager> store = weakStore.lock();
            const std::shared_ptr<CampaignIndexer> index = store ? store->campaignIndexer() : nullptr;
            // The index hands out a general object, hence the cast. A missing store manager, a
            // missing indexer, an unknown campaign and an object of another type all give null,
            // and the names are then left at their defaults.
            const auto entry =
                index ? std::dynamic_pointer_cast<CampaignIndexObject>(index->objectForKey(campaignID)) : nullptr;
            if (!entry)
                return users;
            const auto nameOf = [](const std::optional<QString>& user) {
                // An absent user is passed as an invalid QVariant, which keeps it distinct from a
                // user whose identifier is an empty text.
                return Session::getDisplaynameForAccountID(user ? QVariant(*user) : QVariant());
            };
            users.createUser = nameOf(entry->creator());
            users.sentUser = nameOf(entry->sender());
            return users;
        });
    manager.setSessionObject(&Objects::globalReportManager, globalReport);
    const auto campaignReport = std::make_shared<CampaignReportManager>();
    campaignReport->setAccountID(account);
    manager.setSessionObject(&Objects::campaignReportManager, campaignReport);
    // Saved report filters name the signed-in account as their author.
    const QString accountName = license.account ? license.account->displayName.value_or(QString()) : QString();
    // The name is copied into the function, so the provider answers with the display name as it
    // was when the account was opened.
    ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider([accountName] { return accountName; });
    const auto invoices = std::make_shared<InvoicesManager>(account, login.uid);
    const std::shared_ptr<TaskManager> tasks = makeTaskManager(storeManager);
    manager.setSessionObject(&Objects::taskManager, tasks);
    manager.setSessionObject(&Objects::domains, domainsOf(license));
    Session::createWithStoreManager(storeManager, invoices);
    // Set only now, although the domain, events and progress functions refer to it: they call
    // apiClient() when they need it. An absent token or license key becomes an empty text.
    manager.setSessionObject(&Objects::apiClient,
                             std::make_shared<APIClient>(login.uid, login.token.value_or(QString()), account,
                                                         license.uid, license.key.value_or(QString())));
    const auto indexes = std::make_shared<IndexManager>(storeManager, Session::shellTaskNotifications());
    manager.setSessionObject(&Objects::indexManager, indexes);
    // The indexer belongs to the index manager but is published under its own member too, which is
    // where the events, routing and export functions look for it.
    manager.setSessionObject(&Objects::campaignIndexer, indexes->campaignIndexer());
    const auto progress = std::make_shared<RoutingProgressManager>(progressAccountOf(manager, storeManager));
    manager.setSessionObject(&Objects::routingProgressManager, progress);
    // Routed sends go to the progress manager, which follows them on the service.
    SendingEngine::setCurrent(std::make_shared<RoutingSendingEngine>(routingEnvironmentOf(
        storeManager,
        [weakProgress = std::weak_ptr<RoutingProgressManager>(progress)](const QList<Routing::ProgressEntry>& entries) {
            // The sending engine is set as the current one for the whole application and may
            // outlive this session; the weak pointer keeps it from holding the progress manager.
            if (const std::shared_ptr<RoutingProgressManager> follower = weakProgress.lock())
                follower->registerRoutedSends(entries);
        })));
    // From here on the tasks may call their functions, so the objects those look up have to be in
    // the store manager by now.
    tasks->start();
    if (m_opened) {
        // The context is taken from the session just opened, before the post, while the callback
        // runs later. The callback is captured as a copy, so it does not depend on this builder
        // still existing.
        const std::shared_ptr<const AccountContext> context = AccountContext::fromOpenedSession(storeManager);
        runOnMainThreadAsync([opened = m_opened, context] { opened(context); });
    }
}
