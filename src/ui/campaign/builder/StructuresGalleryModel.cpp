#include "StructuresGalleryModel.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/Log.h"

StructuresGalleryModel::StructuresGalleryModel()
    : StructuresGalleryModel(StructController::getStructs().value_or(QList<Struct>()))
{
}

StructuresGalleryModel::StructuresGalleryModel(QList<Struct> structures)
    : m_structures(std::move(structures))
{
}

bool StructuresGalleryModel::needToSetImage(int index)
{
    if (index < 0 || index >= m_structures.size() || m_imageAsked.contains(index))
        return false;
    m_imageAsked.insert(index);
    return true;
}

int StructuresGalleryModel::stepped(int current, int count, Step step)
{
    if (count <= 0)
        return -1;
    switch (step) {
    case Step::First:
        return 0;
    case Step::Last:
        return count - 1;
    case Step::Previous:
        return current <= 0 ? count - 1 : current - 1;
    case Step::Next:
        return current >= count - 1 ? 0 : current + 1;
    }
    return current;
}

bool StructuresGalleryModel::deploy(const Struct* structure, CampaignManager& campaign, bool isSendA, bool copySettings)
{
    const std::shared_ptr<CampaignSendEntity>& send = isSendA ? campaign.sendA() : campaign.sendB();
    if (!send)
        return false;
    Error error;
    if (!structure)
        campaign.cleanHTMLWizardFileForSend(*send);
    const bool deployed = structure ? StructController::loadStruct(structure, campaign, *send, &error)
                                    : StructController::loadEmptyStruct(campaign, *send, &error);
    if (!deployed)
        QV_LOG_ERROR("StructuresViewController : the structure could not be deployed: %1", error.description());
    const std::shared_ptr<CampaignWizardContentEntity>& settings =
        isSendA ? campaign.sendAWizardProperties() : campaign.sendBWizardProperties();
    if (settings && (copySettings || !structure)) {
        if (structure)
            settings->withWizardProperties(structure->wizardProperties);
        else
            settings->setDefaultValues();
    }
    return deployed;
}
