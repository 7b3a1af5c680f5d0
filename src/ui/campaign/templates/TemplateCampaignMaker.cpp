/*
 * Turns a template into a new campaign in three stages. `make` picks the template's folder and
 * completes a downloaded one with metadata, a background task creates and fills the campaign
 * through `makeFilled`, and the main thread then opens it or shows an error. The campaign pointer
 * carries the result between the last two stages: null means failure.
 */
#include "TemplateCampaignMaker.h"

#include "TemplateDownloadFlow.h"
#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/templates/Template.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "session/AccountContext.h"
#include "ui/screen/Navigator.h"

#include <QFileInfo>

namespace TemplateCampaignMaker {
namespace {

const QString kRetainer = QStringLiteral("TemplatesViewController");

// The campaign made and filled; none (the campaign removed) when the template could not
// be imported.
std::shared_ptr<IndexObject> makeFilled(const std::shared_ptr<Indexer>& index, const QString& folder)
{
    const std::shared_ptr<IndexObject> entry = CampaignEntries::create(index);
    if (!entry)
        return nullptr;
    bool imported = false;
    Error error;
    // The manager lives only inside this `if`, so this reference is gone before the entry is
    // released below. An empty folder skips the import and counts as a failure.
    if (std::shared_ptr<CampaignManager> campaign = CampaignEntries::loadBy(entry, kRetainer))
        imported = !folder.isEmpty() && campaign->importTemplateFromPath(folder, &error);
    // Released on success and failure alike, and before the entry may be removed.
    CampaignEntries::releaseBy(entry, kRetainer);
    if (imported)
        return entry;
    QV_LOG_ERROR("The template could not become a campaign: %1", error.description());
    CampaignEntries::remove(index, entry);
    return nullptr;
}

// A downloaded template comes without the metadata file of a saved one: one naming it
// is written beside its files, as the import expects.
void describeDownloaded(const Template& entry, const QString& folder)
{
    const QString path = FilePath::join(folder, TemplateMetadata::metadataFileName());
    // An existing metadata file is left as it is.
    if (folder.isEmpty() || QFileInfo::exists(path))
        return;
    const auto metadata = TemplateMetadata::withoutFileSavingForAccountID(entry.account.accountID);
    metadata->setDisplayName(entry.name);
    // A failed write is only logged; the import that follows decides whether the campaign is kept.
    if (!metadata->saveToMetadataFile(path))
        QV_LOG_WARN("The downloaded template's metadata could not be written");
}

} // namespace

void make(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
          const std::shared_ptr<Template>& entry)
{
    const std::shared_ptr<Indexer> index = CampaignEntries::asIndex(context ? context->campaignIndexer : nullptr);
    if (!index || !entry)
        return;
    const bool downloaded = entry->templateKind != Template::Saved;
    // A saved template without metadata gives an empty folder, which `makeFilled` turns into a
    // failure, and so into the error popin.
    const QString folder = downloaded ? entry->workFolder() : (entry->metadata ? entry->metadata->path() : QString());
    if (downloaded)
        describeDownloaded(*entry, folder);
    // Kept as a plain pointer that does not extend the navigator's life: it must still exist when
    // the last main-thread step runs.
    Navigator* shownOn = &navigator;
    runInBackground([index, folder, downloaded, shownOn] {
        const std::shared_ptr<IndexObject> campaign = makeFilled(index, folder);
        // Waits until the import has read the folder. A saved template's folder is the user's own
        // copy and stays.
        if (downloaded)
            FilePath::removeFolderTree(folder);
        runOnMainThreadAsync([shownOn, campaign] {
            if (campaign)
                shownOn->open(Navigator::Destination::OpenCampaign, campaign);
            else
                showTemplateErrorPopin(*shownOn, QStringLiteral("UcCampModelsHtml_CampaignFailed_Title"),
                                       QStringLiteral("UcCampModelsHtml_CampaignFailed_Text"),
                                       QStringLiteral("UcGeneral_OK"));
        });
    });
}

} // namespace TemplateCampaignMaker
