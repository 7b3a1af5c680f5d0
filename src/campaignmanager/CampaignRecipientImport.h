#pragma once

#include "campaigns/CampaignRepository.h"
#include "lists/AddressRowsImport.h"

// Imports a CSV or text file into a campaign's recipients (or excluded recipients),
// numbered after those the table holds, through the campaign's compact writer
// (addressrows::importFile). The rows go straight into the campaign's database: an
// open campaign marks the import (CampaignManager::ImportMark) and reads its
// recipients again afterwards.
namespace CampaignRecipientImport {

bool importFile(CampaignRepository& repository, CampaignRepository::RecipientTable table, const QString& path,
                const addressrows::FileLayout& layout, addressrows::Counts* counts = nullptr, Error* error = nullptr);

} // namespace CampaignRecipientImport
