#include "CampaignRightViewController.h"

#include "CampaignLeftMenu.h"
#include "CampaignLeftMenuItem.h"
#include "CampaignWizardRules.h"
#include "CampaignsViewController.h"
#include "core/Log.h"
#include "settings/CampaignSettingsViewController.h"
#include "ui/campaign/storage/StoragePopinController.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"

CampaignRightViewController::CampaignRightViewController(const std::shared_ptr<StoreManager>& store,
                                                         const std::shared_ptr<CampaignManager>& campaign,
                                                         Screen* campaignsViewController, bool isSendA)
    : m_isSendA(isSendA)
{
    loadWithStoreManager(store, campaign, campaignsViewController);
}

CampaignRightViewController::CampaignRightViewController(Navigator& navigator)
    : Screen(navigator)
{
}

void CampaignRightViewController::loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                                                       const std::shared_ptr<CampaignManager>& campaign,
                                                       Screen* campaignsViewController)
{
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

std::shared_ptr<StoragePopinController> CampaignRightViewController::openStoragePopin(bool isSendA,
                                                                                      StorageSaved didSave,
                                                                                      StorageImageEdited didImageEdit)
{
    const std::shared_ptr<CampaignManager> campaign = this->campaign();
    if (!campaign)
        return nullptr;
    auto popin = StoragePopinController::make(campaign, store(), isSendA, std::move(didSave), std::move(didImageEdit));
    if (Navigator* navigator = pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, isViewLoaded() ? view() : nullptr);
    return popin;
}

void CampaignRightViewController::setIsValid(bool valid)
{
    if (valid == m_isValid)
        return;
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
    menu->forceButtonFiredWithFlag(ShownPages::RECIPIENTS);
    CampaignLeftMenuItem* settingsButton = menu->campaignLeftMenuItemForFlag(ShownPages::SETTINGS);
    if (!settingsButton) {
        QV_LOG_ERROR("Error: No Settings view controller");
        return;
    }
    const auto page = settingsButton->viewController(store(), campaign(), screen);
    if (auto* settings = dynamic_cast<CampaignSettingsViewController*>(page.get())) {
        // Its option is a control of its view.
        settings->view();
        settings->forceSplitOption(false);
    }
}
