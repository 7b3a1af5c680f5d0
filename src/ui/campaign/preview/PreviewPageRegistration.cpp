/*
 * Registers PreviPreviViewController in the page registry under the wizard's Preview item.
 */
#include "PreviewPageRegistration.h"

#include "PreviPreviViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerPreviewPage()
{
    CampaignPageRegistry::registerPage<PreviPreviViewController>({WizardPage::Preview});
}
