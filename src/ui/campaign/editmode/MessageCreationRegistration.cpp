/*
 * Binds the creation mode pages of both messages to one controller class in the page registry.
 */
#include "MessageCreationRegistration.h"

#include "MessEditModeViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerMessageCreationPages()
{
    CampaignPageRegistry::registerPage<MessEditModeViewController>(
        {WizardPage::CreationModeA, WizardPage::CreationModeB});
}
