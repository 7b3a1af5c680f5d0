/*
 * Ties one page class to both header wizard pages, so they share its code.
 */
#include "MessageHeaderPageRegistration.h"

#include "MessageHeaderViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerMessageHeaderPage()
{
    CampaignPageRegistry::registerPage<MessageHeaderViewController>({WizardPage::HeaderA, WizardPage::HeaderB});
}
