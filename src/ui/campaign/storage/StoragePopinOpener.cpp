/*
 * Builds the storage popin for the page's campaign, shows it through the page's navigator or else
 * the shared popin manager, and hands it back to the caller.
 */
#include "StoragePopinOpener.h"

#include "ui/campaign/CampaignRightViewController.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"

std::shared_ptr<StoragePopinController> openStoragePopin(CampaignRightViewController& page, bool isSendA,
                                                         StoragePopinController::SaveBlock didSave,
                                                         StoragePopinController::ImageEditBlock didImageEdit)
{
    const std::shared_ptr<CampaignManager> campaign = page.campaign();
    if (!campaign)
        return nullptr;
    auto popin =
        StoragePopinController::make(campaign, page.store(), isSendA, std::move(didSave), std::move(didImageEdit));
    // Without a navigator the popin manager gets the page's view, or null while that view is not
    // loaded.
    if (Navigator* navigator = page.pageNavigator())
        navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, page.isViewLoaded() ? page.view() : nullptr);
    return popin;
}
