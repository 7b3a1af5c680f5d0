/*
 * Ties the wizard's split-test item to a factory that builds a new SplitViewController, from the
 * store, the campaign and the container it is given, each time the factory is called.
 */
#include "SplitPageRegistration.h"

#include "SplitViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerSplitTestPage()
{
    CampaignPageRegistry::registerPage(WizardPage::SplitTest,
                                       [](const std::shared_ptr<StoreManager>& store,
                                          const std::shared_ptr<CampaignManager>& campaign,
                                          Screen* container) -> std::shared_ptr<CampaignRightViewController> {
                                           return std::make_shared<SplitViewController>(store, campaign, container);
                                       });
}
