#pragma once

// The recipients fixture's campaign with the recipients page of the campaign screen
// over it.
#include "../recipients/RecipientsFixture.h"
#include "ui/campaign/recipients/CampaignRecipientsViewController.h"

namespace recipientsfixture {

class PageFixture : public Fixture
{
public:
    std::shared_ptr<CampaignRecipientsViewController> page(const std::shared_ptr<CampaignManager>& campaign)
    {
        auto page = std::make_shared<CampaignRecipientsViewController>(store, campaign, container.get());
        page->view()->resize(1100, 700);
        page->view()->show();
        page->viewWillAppear();
        return page;
    }

    // The page on the result view, once the stored recipients are in.
    std::shared_ptr<CampaignRecipientsViewController> resultPage(const std::shared_ptr<CampaignManager>& campaign)
    {
        auto shown = page(campaign);
        if (!QTest::qWaitFor([&] { return shown->isShowingResult(); }, kWaitMs))
            return nullptr;
        return shown;
    }
};

} // namespace recipientsfixture
