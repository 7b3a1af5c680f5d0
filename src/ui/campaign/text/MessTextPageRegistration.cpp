/*
 * Binds one controller class to both text pages of the wizard.
 */
#include "MessTextPageRegistration.h"

#include "MessTextViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerMessageTextPage()
{
    CampaignPageRegistry::registerPage<MessTextViewController>({WizardPage::TextA, WizardPage::TextB});
}
