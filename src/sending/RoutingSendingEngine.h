#pragma once

#include "Routing.h"

#include "campaignmanager/SendingEngine.h"

#include <memory>

class StoreManager;

// The sending engine of an open session: each hand-off of the campaign manager starts
// a Routing with what it needs of the session (account, login, API client, progress
// manager, campaign index).
class RoutingSendingEngine : public SendingEngine
{
public:
    // `registerProgress` hands the routed sends to the session's progress manager.
    RoutingSendingEngine(const std::shared_ptr<StoreManager>& storeManager,
                         std::function<void(const QList<Routing::ProgressEntry>&)> registerProgress);

    void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                 const QString& previewRecipient, RoutedSends success, Failure failure) override;
    void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success, Failure failure) override;
    void sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, RoutedSends success,
                              Failure failure) override;
    void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& sendID, Done success,
                                  Failure failure) override;
    void cancelRoutingSend(const QString& sendID, const QString& campaignID, Done success, Failure failure) override;

private:
    // The session owns the engine's registration: no strong reference back.
    std::weak_ptr<StoreManager> m_storeManager;
    std::function<void(const QList<Routing::ProgressEntry>&)> m_registerProgress;

    Routing::Environment environment() const;
};
