// The split rest and the cancellation of a send, handed to Routing with the session.
#include "RoutingSendingEngine.h"

void RoutingSendingEngine::sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign,
                                                    const QString& sendID, Done success, Failure failure)
{
    Routing::sendSplitRestForCampaign(campaign, sendID, environment(), std::move(success), std::move(failure));
}

void RoutingSendingEngine::cancelRoutingSend(const QString& sendID, const QString& campaignID, Done success,
                                             Failure failure)
{
    Routing::cancelRoutingSend(sendID, campaignID, environment(), std::move(success), std::move(failure));
}
