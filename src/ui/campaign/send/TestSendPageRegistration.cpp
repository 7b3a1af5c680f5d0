/*
 * Hands the campaign page registry a factory for the test-and-send page; the page itself is built
 * when the registry calls the factory with a store, a campaign and the container screen.
 */
#include "TestSendPageRegistration.h"

#include "TestSendViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerTestSendPage()
{
    CampaignPageRegistry::registerPage(WizardPage::TestAndSend,
                                       [](const std::shared_ptr<StoreManager>& store,
                                          const std::shared_ptr<CampaignManager>& campaign,
                                          Screen* container) -> std::shared_ptr<CampaignRightViewController> {
                                           return std::make_shared<TestSendViewController>(store, campaign, container);
                                       });
}
