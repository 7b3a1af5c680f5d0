/*
 * Ties one links page controller to both wizard pages, A and B.
 */
#include "MessLinksPageRegistration.h"

#include "MessLinksViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerMessageLinksPage()
{
    CampaignPageRegistry::registerPage<MessLinksViewController>({WizardPage::LinksA, WizardPage::LinksB});
}
