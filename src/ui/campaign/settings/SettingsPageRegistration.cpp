#include "SettingsPageRegistration.h"

#include "CampaignSettingsViewController.h"

CampaignWizardMenuItem::TargetFactoryBlock settingsPageFactory()
{
    return [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
              TarvonelViewController* container) -> std::shared_ptr<CampaignRightViewController> {
        return std::make_shared<CampaignSettingsViewController>(store, campaign, container);
    };
}

void registerSettingsPage(CampaignWizardMenu& menu)
{
    menu.item(WizardPage::Settings)->setTargetFactoryBlock(settingsPageFactory());
}
