#pragma once

#include <functional>
#include <memory>

class CampaignManager;

// The argument of the navigator's sending-domain choice: the campaign whose domain is
// chosen, and what runs once the choice closed.
struct DomainChoiceRequest
{
    std::shared_ptr<CampaignManager> campaign;
    std::function<void()> chosen;
};
