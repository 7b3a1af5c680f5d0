// The split rest and the cancellation of a send (not available yet: both fail at once).
#include "RoutingSendingEngine.h"

void RoutingSendingEngine::sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>&, const QString&, Done,
                                                    Failure failure)
{
    if (failure)
        failure(noEngineError());
}

void RoutingSendingEngine::cancelRoutingSend(const QString&, const QString&, Done, Failure failure)
{
    if (failure)
        failure(noEngineError());
}
