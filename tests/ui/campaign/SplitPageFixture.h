#pragma once

// Draft campaigns split on the sender, written as fixture files, and the account store
// the split-test page reads (its user settings stored in the account's database).
#include "CampaignFixture.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/OrderedFileWrites.h"
#include "core/Strings.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

#include <functional>
#include <memory>

namespace splitfixture {

inline const QString AccountID = QStringLiteral("acc-1");

// "1 recipient", "12 recipients".
inline QString recipients(qint64 count)
{
    return Strings::text(count < 2 ? QStringLiteral("UcCampSplit_Recipients")
                                   : QStringLiteral("UcCampSplit_Recipients_plural"))
        .arg(count);
}

class SplitCampaigns
{
public:
    SplitCampaigns()
        : m_home(std::make_unique<TemporaryHome>())
    {
        Strings::setLanguage(QStringLiteral("en"));
        Store record;
        store = std::make_shared<StoreManager>(record);
        user = std::make_shared<MainUserSettingEntity>(AccountID);
        repository = std::make_shared<MainRepository>(AccountID);
        repository->insertUserSetting(*user);
        store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, user);
        store->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
    }

    // A draft campaign of `count` recipients split on the sender, changed by `edit`,
    // opened as the campaign screen opens it.
    std::shared_ptr<CampaignManager> open(qint64 count, const std::function<void(CampaignMetadata&)>& edit = {})
    {
        campaignfixture::FixtureSend sendA;
        campaignfixture::FixtureSend sendB;
        sendB.kind = 3;
        auto metadata = campaignfixture::writeCampaign(AccountID, QStringLiteral("Split"), {sendA, sendB}, 1);
        if (!metadata)
            return nullptr;
        metadata->setState(0);
        metadata->setCount(count);
        if (edit)
            edit(*metadata);
        if (!metadata->saveToMetadata())
            return nullptr;
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, AccountID),
                                                  CampaignManager::itemClass());
        store->setSessionObject(&StoreManager::SessionObjects::campaignIndexer, index);
        const auto entry = index->objectForKey(metadata->getID());
        auto campaign =
            entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test"))) : nullptr;
        // The recipients picked: the campaign counts them again when it opens.
        if (campaign) {
            campaign->metadata()->setCount(count);
            if (!campaign->metadata()->saveToMetadata())
                return nullptr;
        }
        // Send settings in memory when the fixture has none: the page writes both.
        if (campaign && !campaign->sendConfigurationA())
            campaign->setSendConfigurationA(std::make_shared<CampaignSendSettingEntity>());
        if (campaign && !campaign->sendConfigurationB())
            campaign->setSendConfigurationB(std::make_shared<CampaignSendSettingEntity>());
        return campaign;
    }

    // The campaign's metadata as stored on disk.
    static std::shared_ptr<CampaignMetadata> stored(const std::shared_ptr<CampaignManager>& campaign)
    {
        return CampaignManager::metadataWithCampaignID(campaign->metadata()->getID(), AccountID);
    }

    // Whether the stored user settings ask not to warn of few recipients again.
    bool warningMutedOnDisk() const
    {
        QList<std::shared_ptr<MainUserSettingEntity>> rows;
        return repository->getAllUserSetting(rows) && rows.size() == 1 &&
               rows.first()->DoNotAskAgainSplitInsufficientRecipients().value_or(false);
    }

    std::shared_ptr<StoreManager> store;
    std::shared_ptr<MainUserSettingEntity> user;
    std::shared_ptr<MainRepository> repository;
    std::shared_ptr<CampaignIndexer> index;

    // The pages' saves still on their way land before their home goes: a later one would
    // write into a folder being removed.
    ~SplitCampaigns() { CampaignMetadata::fileWrites().finish(); }
    SplitCampaigns(const SplitCampaigns&) = delete;
    SplitCampaigns& operator=(const SplitCampaigns&) = delete;

private:
    std::unique_ptr<TemporaryHome> m_home;
};

} // namespace splitfixture
