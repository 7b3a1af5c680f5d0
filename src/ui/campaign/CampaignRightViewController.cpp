/*
 * Gives campaign pages their default behaviour: letting the user leave at once, reporting changes
 * of validity, and backing out of the split test through the left menu.
 */
#include "CampaignRightViewController.h"

#include "CampaignLeftMenu.h"
#include "CampaignLeftMenuItem.h"
#include "CampaignWizardRules.h"
#include "CampaignsViewController.h"
#include "core/Log.h"
#include "settings/CampaignSettingsViewController.h"

CampaignRightViewController::CampaignRightViewController(const std::shared_ptr<StoreManager>& store,
                                                         const std::shared_ptr<CampaignManager>& campaign,
                                                         Screen* campaignsViewController, bool isSendA)
    : m_isSendA(isSendA)
{
    loadWithStoreManager(store, campaign, campaignsViewController);
}

void CampaignRightViewController::loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                                                       const std::shared_ptr<CampaignManager>& campaign,
                                                       Screen* campaignsViewController)
{
    // Held weakly: a page kept by the menu does not keep the session or campaign alive, and
    // store() and campaign() return null once they are gone.
    m_store = store;
    m_campaign = campaign;
    m_campaignsViewController = campaignsViewController;
}

void CampaignRightViewController::exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted)
{
    (void)item;
    if (accepted)
        accepted();
}

void CampaignRightViewController::setIsValid(bool valid)
{
    // Validity starts false, so a first call with false tells the delegate nothing.
    if (valid == m_isValid)
        return;
    // Stored before the delegate is told, so a nested call with the same value returns at once.
    m_isValid = valid;
    if (m_delegate)
        m_delegate->didChangeValidation();
}

void CampaignRightViewController::disappearThen(Callback done)
{
    viewWillDisappear();
    if (done)
        done();
}

void CampaignRightViewController::removeSplit()
{
    auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController());
    CampaignLeftMenu* menu = screen ? screen->leftMenu() : nullptr;
    if (!menu)
        return;
    // The forced form reaches the recipients page even when its button is disabled.
    menu->forceButtonFiredWithFlag(ShownPages::RECIPIENTS);
    CampaignLeftMenuItem* settingsButton = menu->campaignLeftMenuItemForFlag(ShownPages::SETTINGS);
    if (!settingsButton) {
        QV_LOG_ERROR("Error: No Settings view controller");
        return;
    }
    // Makes the settings page if it was never opened; a null result fails the cast below and the
    // option is left alone.
    const auto page = settingsButton->viewController(store(), campaign(), screen);
    if (auto* settings = dynamic_cast<CampaignSettingsViewController*>(page.get())) {
        // Its option is a control of its view.
        settings->view();
        settings->forceSplitOption(false);
    }
}
