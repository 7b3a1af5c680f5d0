/*
 * Gives the page registry a factory for the settings item; the lambda captures nothing and builds
 * a new controller from the arguments of each call.
 */
#include "SettingsPageRegistration.h"

#include "CampaignSettingsViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerSettingsPage()
{
    CampaignPageRegistry::registerPage(
        WizardPage::Settings,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container) -> std::shared_ptr<CampaignRightViewController> {
            return std::make_shared<CampaignSettingsViewController>(store, campaign, container);
        });
}
