#include "CampaignRepository.h"

#include "core/FileSystem.h"

namespace {

// An empty identifier would otherwise name the account's Campaigns folder itself.
QString campaignFolder(const QString& campaignID, const QString& accountID)
{
    if (campaignID.isEmpty())
        return QString();
    return FileSystem::objectFolder(DataKind::Campaigns, accountID, campaignID);
}

} // namespace

CampaignRepository::CampaignRepository(const QString& campaignID, const QString& accountID,
                                       const QString& migrationsBundle)
    : CampaignRepository(InFolder{campaignFolder(campaignID, accountID)}, accountID, migrationsBundle)
{
}

CampaignRepository::CampaignRepository(InFolder folder, const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(folder.path, accountID, databaseName(), migrationsBundle)
{
}

std::unique_ptr<CampaignRepository> CampaignRepository::withPath(const QString& folder, const QString& accountID,
                                                                 const QString& migrationsBundle)
{
    return std::unique_ptr<CampaignRepository>(new CampaignRepository(InFolder{folder}, accountID, migrationsBundle));
}
