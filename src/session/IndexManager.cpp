#include "IndexManager.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"

namespace {

// The account's answers, read from the store manager at each call (it outlives no
// campaign that needs it, but a campaign kept past a sign-out answers "nothing").
CampaignSession campaignSessionOf(const std::shared_ptr<StoreManager>& storeManager, TaskNotificationFactory notices)
{
    const std::weak_ptr<StoreManager> weak = storeManager;
    CampaignSession session;
    session.currentLoginID = [weak] {
        const std::shared_ptr<StoreManager> manager = weak.lock();
        return manager ? manager->loginId() : QString();
    };
    session.userSettings = [weak] {
        const std::shared_ptr<StoreManager> manager = weak.lock();
        return manager ? manager->mainUserSettingEntity() : nullptr;
    };
    session.mainMetadata = [weak] {
        const std::shared_ptr<StoreManager> manager = weak.lock();
        return manager ? manager->mainMetadata() : nullptr;
    };
    session.campSettings = [weak] {
        const std::shared_ptr<StoreManager> manager = weak.lock();
        return manager ? manager->mainCampSettingsEntity() : nullptr;
    };
    session.taskNotification = std::move(notices);
    return session;
}

} // namespace

IndexManager::IndexManager(const std::shared_ptr<StoreManager>& storeManager, TaskNotificationFactory notices)
    : m_campaignIndexer(CampaignManager::makeIndex(storeManager->pathForCampaigns(),
                                                   campaignSessionOf(storeManager, std::move(notices))))
{
}

IndexManager::~IndexManager() = default;
