/*
 * Keeps the gallery's list and carries a chosen structure into a send. A deployment goes through
 * three stages: the calling thread copies the send's row and marks its message as being written,
 * the background writes the files from that copy, and the main thread then changes the design
 * settings, lifts the mark and reports the result. The two marks on messageWrites() must carry the
 * same send ID, so code added between them has to let the last stage run.
 */
#include "StructuresGalleryModel.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "core/Dispatch.h"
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
    // Only an index inside the list is remembered: with 5 structures, index 5 gets false and
    // leaves the set as it was.
    if (index < 0 || index >= m_structures.size() || m_imageAsked.contains(index))
        return false;
    m_imageAsked.insert(index);
    return true;
}

int StructuresGalleryModel::stepped(int current, int count, Step step)
{
    // With 5 entries, Previous from 0 gives 4 and Next from 4 gives 0. An empty list has no valid
    // index, hence -1, which the preview refuses to load.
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

void StructuresGalleryModel::deploy(std::optional<Struct> structure, std::shared_ptr<CampaignManager> campaign,
                                    bool isSendA, bool copySettings, Deployed done)
{
    const std::shared_ptr<CampaignSendEntity> send =
        campaign ? (isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
    // The background works on its own copy of the send's row: the pages edit theirs.
    const auto row = send ? std::dynamic_pointer_cast<CampaignSendEntity>(send->copyWithZone()) : nullptr;
    // Reached without a campaign, a send or a usable copy. Nothing was marked as begun yet, and
    // `done` is called before deploy() returns, so callers must have set their own state
    // beforehand.
    if (!row) {
        if (done)
            done(false);
        return;
    }
    // The copy of a send is a new send: this one keeps the send's identity.
    row->setID(send->ID());
    const QString sendID = send->ID().toString();
    // A message that replaces this one meanwhile (a template chosen at once) waits for it.
    campaign->messageWrites().begin(sendID);
    runInBackground([structure = std::move(structure), campaign = std::move(campaign), row, isSendA, copySettings,
                     sendID, done = std::move(done)]() mutable {
        Error error;
        if (!structure)
            campaign->cleanHTMLWizardFileForSend(*row);
        const bool deployed = structure ? StructController::loadStruct(&*structure, *campaign, *row, &error)
                                        : StructController::loadEmptyStruct(*campaign, *row, &error);
        if (!deployed)
            QV_LOG_ERROR("StructuresViewController : the structure could not be deployed: %1", error.description());
        std::optional<JsonWizardProperties> properties;
        if (structure)
            properties = structure->wizardProperties;
        // Moved on: the campaign and the callback are let go of on the GUI thread.
        runOnMainThreadAsync([campaign = std::move(campaign), properties = std::move(properties), isSendA, copySettings,
                              sendID, deployed, done = std::move(done)] {
            const std::shared_ptr<CampaignWizardContentEntity>& settings =
                isSendA ? campaign->sendAWizardProperties() : campaign->sendBWizardProperties();
            // Without a structure the defaults are set even when copySettings is false; with a
            // structure, false leaves the send's settings alone.
            if (settings && (copySettings || !properties)) {
                if (properties)
                    settings->withWizardProperties(*properties);
                else
                    settings->setDefaultValues();
            }
            // Lifted before the callback, so that whatever `done` opens finds this write already
            // over.
            campaign->messageWrites().end(sendID);
            if (done)
                done(deployed);
        });
    });
}
