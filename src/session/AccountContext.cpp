/*
 * Collects what one opened account offers into a single context and reads one of its settings.
 * Most fields come from the store manager passed in, others from the session. The result is const,
 * so its holders share it without changing its fields.
 */
#include "AccountContext.h"

#include "campaignmanager/SendingEngine.h"
#include "session/Session.h"
#include "session/SessionShell.h"
#include "session/StoreManager.h"
#include "storage/MainEntities.h"

std::shared_ptr<const AccountContext> AccountContext::fromOpenedSession(
    const std::shared_ptr<StoreManager>& storeManager)
{
    auto context = std::make_shared<AccountContext>();
    // Without a store manager the caller still gets a context, never a null pointer.
    if (!storeManager)
        return context;
    const StoreManager& manager = *storeManager;
    context->accountID = manager.accountId();
    context->loginID = manager.loginId();
    context->storeManager = storeManager;
    context->apiClient = manager.apiClient();
    // Held weakly, so a copy of this function does not keep the manager alive; once it is gone,
    // default facts are returned.
    context->apiSession = [weak = std::weak_ptr<StoreManager>(storeManager)] {
        const std::shared_ptr<StoreManager> manager = weak.lock();
        return manager ? manager->apiSessionFacts() : APISessionFacts{};
    };
    context->mainMetadata = manager.mainMetadata();
    context->userSettings = manager.mainUserSettingEntity();
    context->user = manager.mainUserEntity();
    context->campaignSettings = manager.mainCampSettingsEntity();
    context->campaignIndexer = manager.campaignIndexer();
    context->folders = AccountFolders{
        manager.accountPath(),       manager.pathForMain(),      manager.pathForLists(),    manager.pathForBlacklists(),
        manager.pathForBounceList(), manager.pathForTemplates(), manager.pathForCampaigns()};
    // When the session holds another manager, these four fields stay unset instead of describing a
    // different account.
    if (const std::shared_ptr<Session> session = Session::session();
        session && session->heldStoreManager() == storeManager) {
        context->clock = session->heldDateManager();
        context->invoices = Session::invoicesManager();
        context->accountDisplayName = Session::currentAccountDisplayname();
        context->userID = Session::currentMainUserID();
    }
    context->sendingEngine = SendingEngine::current();
    context->taskNotifications = Session::shellTaskNotifications();
    context->savesChanged = [] { Session::savesChanged(); };
    return context;
}

bool AccountContext::isApiActivated() const
{
    // A missing settings row and a value never set both read as false.
    return userSettings && userSettings->ApiActivated().value_or(false);
}
