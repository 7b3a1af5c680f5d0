#pragma once

#include "campaigns/templates/ModelingData.h"
#include "core/Error.h"
#include "html/JsonWizardProperties.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class CampaignManager;
class CampaignSendEntity;
class LinkMergeTag;

// A ready-made starting document of the builder, as the structures file lists it.
struct Struct
{
    QString Id;
    QString folderName;
    // The structure's folder (in the resources, or elsewhere for a file given to readStructs).
    QString folder;
    // The PNG bytes of "ThumbnailNormal.png"; empty without one.
    QByteArray thumbnail;
    JsonWizardProperties wizardProperties;

    // The PNG bytes of "ThumbnailSelected.png", read at the first request that finds the
    // file and kept; empty while there is none.
    QByteArray preview() const;

private:
    mutable QByteArray m_preview;
};

// The structures of the builder and their deployment into the folder the builder edits:
// a send's "Wizard" folder or a template's work folder.
namespace StructController {

// The structures of the resource "WizardStructures.json", in gallery order; nothing (the
// error logged) when the file cannot be read.
std::optional<QList<Struct>> getStructs(Error* error = nullptr);
// The structures of a structures-file text whose folders lie in `structuresFolder`. A
// structure missing one required key refuses the whole file.
std::optional<QList<Struct>> readStructs(const QString& json, const QString& structuresFolder, Error* error = nullptr);

// The builder's empty starting document (resource "initial.html").
std::optional<QString> initialDocument();
// The drop placeholder's markup (resource "DragMessage.html") with the drag image as a
// data address and the interface's message.
QString dragMessage();

// Deploys the structure (none: the empty starting document) into the send's "Wizard"
// folder: the folder is emptied, gets "OriginalImages" and "ModifiedImages" and the
// document with its web-copy header and unsubscribe footer, whose two links get their
// Link rows. False (and `error`) when something could not be written.
bool loadStruct(const Struct* structure, CampaignManager& campaign, const CampaignSendEntity& send,
                Error* error = nullptr);
bool loadEmptyStruct(CampaignManager& campaign, const CampaignSendEntity& send, Error* error = nullptr);
// The deployment into a folder: with a campaign and a send the folder must be that send's
// "Wizard" folder, without them a template's work folder; any other folder is refused and
// nothing is deleted.
bool loadStructIntoFolder(const Struct* structure, const QString& folder, CampaignManager* campaign,
                          const CampaignSendEntity* send, Error* error = nullptr);
// The structure loader of a new template (ModelingData::withStructure): deploys the
// structure, or the empty starting document, into the template's work folder.
ModelingData::StructureLoader structureLoader(std::optional<Struct> structure);
// Whether the folder may be emptied for a deployment (see loadStructIntoFolder).
bool isDeployTarget(const QString& folder, CampaignManager* campaign, const CampaignSendEntity* send);

// The document with its web-copy header and unsubscribe footer shown or hidden as the
// campaign asks (both shown without a campaign), their links in the colour ("#797979"
// when empty); with a campaign the new links get their Link rows.
QString addHeaderFooter(const QString& html, CampaignManager* campaign, const CampaignSendEntity* send,
                        const QString& linkColor);
// Records a Link row of the send's HTML content for the link; false when it failed.
bool insertLink(const LinkMergeTag& link, CampaignManager& campaign, const CampaignSendEntity& send);

} // namespace StructController
