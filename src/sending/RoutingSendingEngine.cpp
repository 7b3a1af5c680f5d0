#include "RoutingSendingEngine.h"

#include "Routing.h"

#include "account/Account.h"
#include "account/StoreManager.h"
#include "campaignmanager/CampaignManager.h"
#include "storage/CampaignIndexer.h"

RoutingSendingEngine::RoutingSendingEngine(const std::shared_ptr<StoreManager>& storeManager,
                                           std::function<void(const QList<Routing::ProgressEntry>&)> registerProgress)
    : m_storeManager(storeManager)
    , m_registerProgress(std::move(registerProgress))
{
}

Routing::Environment RoutingSendingEngine::environment() const
{
    Routing::Environment environment;
    const std::shared_ptr<StoreManager> storeManager = m_storeManager.lock();
    if (!storeManager)
        return environment;
    const Store store = storeManager->store();
    environment.accountID = store.license && store.license->account ? store.license->account->uid : QString();
    environment.loginID = store.login.uid;
    environment.apiClient = storeManager->apiClient();
    environment.registerProgress = m_registerProgress;
    environment.indexCampaign = [weakStore = m_storeManager](const std::shared_ptr<CampaignManager>& campaign) {
        const std::shared_ptr<StoreManager> store = weakStore.lock();
        if (const auto indexer = store ? store->campaignIndexer() : nullptr)
            indexer->setItem(campaign);
    };
    return environment;
}

void RoutingSendingEngine::sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                                   const QString& previewRecipient, RoutedSends success,
                                                   Failure failure)
{
    Routing::sendPreviewFromCampaign(campaign, type, previewRecipient, environment(), std::move(success),
                                     std::move(failure));
}

void RoutingSendingEngine::sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                                        Failure failure)
{
    Routing::sendCampaign(campaign, environment(), std::move(success), std::move(failure));
}

void RoutingSendingEngine::sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                                                Failure failure)
{
    Routing::sendTestFromCampaign(campaign, environment(), std::move(success), std::move(failure));
}
