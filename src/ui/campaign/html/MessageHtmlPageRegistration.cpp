/*
 * Binds one page class to the Html wizard pages of both messages.
 */
#include "MessageHtmlPageRegistration.h"

#include "HTMLContentViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"

void registerMessageHtmlPage()
{
    CampaignPageRegistry::registerPage<HTMLContentViewController>({WizardPage::HtmlA, WizardPage::HtmlB});
}
