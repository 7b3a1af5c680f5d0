#pragma once

#include "StoragePopinController.h"

#include <memory>

class CampaignRightViewController;

// The one way a campaign page opens the storage popin of its campaign for send A or B:
// over the page's navigator (the popin manager without one). `didSave` after a change
// there, `didImageEdit` with an image replaced. None without a campaign.
std::shared_ptr<StoragePopinController> openStoragePopin(CampaignRightViewController& page, bool isSendA,
                                                         StoragePopinController::SaveBlock didSave,
                                                         StoragePopinController::ImageEditBlock didImageEdit = {});
