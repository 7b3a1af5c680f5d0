#include "BuilderTemplateSaving.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/ModelingRowWrites.h"
#include "campaigns/templates/TemplateManager.h"
#include "campaigns/templates/TemplateTemplateContentEntity.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "graphics/ImageData.h"
#include "ui/web/WebSnapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <utility>

namespace {

void banner(const QString& operation)
{
    const QString stars(38, u'*');
    QV_LOG_DEBUG("%1", stars);
    QV_LOG_DEBUG("*** %1 ***", operation);
    QV_LOG_DEBUG("%1", stars);
}

// The previews of the message, rendered off screen; the last pass's pictures (a short
// message is rendered twice).
void renderPreviews(const QString& html, const QString& folder,
                    std::function<void(const QByteArray& full, const QByteArray& thumbnail)> done)
{
    auto last = std::make_shared<std::pair<QImage, QImage>>();
    WebSnapshot* snapshot = WebSnapshot::snapshotFromHtml(html, QUrl::fromLocalFile(folder + u'/'),
                                                          [last](const QImage& capture, const QImage& thumbnail) {
                                                              *last = {capture, thumbnail};
                                                          });
    QObject::connect(snapshot, &WebSnapshot::finished, snapshot, [last, done](bool) {
        done(last->first.isNull() ? QByteArray() : ImageData::PNGdata(last->first),
             last->second.isNull() ? QByteArray() : ImageData::PNGdata(last->second));
    });
}

QString templateBackupFolder(const QString& accountID, const QString& folder)
{
    const QString temporary = FileSystem::tempTemplatesDirectory(accountID);
    return temporary.isEmpty() ? QString() : FilePath::join(temporary, u'.' + QFileInfo(folder).fileName());
}

// Moves the folder to its backup folder (restore false), or back; the destination, none
// after an error (logged). Runs on any thread.
std::optional<QString> moveTemplateBackup(const QString& accountID, const QString& folder, bool restore)
{
    const QString backup = templateBackupFolder(accountID, folder);
    if (folder.isEmpty() || backup.isEmpty()) {
        QV_LOG_ERROR("BlocksmithViewController : backupTemplate : Error = %1", QStringLiteral("no backup folder"));
        return std::nullopt;
    }
    const QString source = restore ? backup : folder;
    const QString destination = restore ? folder : backup;
    if (QFileInfo::exists(destination) && !QDir(destination).removeRecursively()) {
        QV_LOG_ERROR("BlocksmithViewController : backupTemplate : Error = %1",
                     QStringLiteral("cannot remove %1").arg(destination));
        return std::nullopt;
    }
    if (QFileInfo::exists(source) && !QDir().rename(source, destination)) {
        QV_LOG_ERROR("BlocksmithViewController : backupTemplate : Error = %1",
                     QStringLiteral("cannot move %1 to %2").arg(source, destination));
        return std::nullopt;
    }
    return destination;
}

// A working copy let go of off the GUI thread: its row queue ends and its database
// closes there.
void releaseModelingDataInBackground(std::unique_ptr<ModelingData> data)
{
    if (data)
        runInBackground([held = std::shared_ptr<ModelingData>(std::move(data))] {});
}

QStringList savedTemplateNames(const QString& accountID)
{
    QStringList names;
    for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(accountID))
        names.append(metadata->DisplayName());
    return names;
}

} // namespace

BuilderTemplateSaving::BuilderTemplateSaving(TemplateFileManager::Author author, QObject* parent)
    : QObject(parent)
    , m_author(std::move(author))
    , m_writer([](ModelingData& data, const QString& folder, const TemplateFileManager::Author& by) {
        return data.flushFrom(folder, by);
    })
    , m_previews(renderPreviews)
{
    refreshExistingTemplateNames();
}

BuilderTemplateSaving::~BuilderTemplateSaving() = default;

void BuilderTemplateSaving::refreshExistingTemplateNames()
{
    m_existingNames = savedTemplateNames(m_author.accountID);
}

std::optional<QString> BuilderTemplateSaving::folderOfTemplateNamed(const QString& name) const
{
    for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(m_author.accountID)) {
        if (metadata->DisplayName().compare(name, Qt::CaseInsensitive) == 0 && !metadata->path().isEmpty())
            return metadata->path();
    }
    return std::nullopt;
}

QString BuilderTemplateSaving::backupFolderOf(const QString& folder) const
{
    return templateBackupFolder(m_author.accountID, folder);
}

std::optional<QString> BuilderTemplateSaving::backupTemplate(const QString& folder, bool restore) const
{
    return moveTemplateBackup(m_author.accountID, folder, restore);
}

void BuilderTemplateSaving::setModelingData(std::unique_ptr<ModelingData> data)
{
    m_modelingData = std::move(data);
}

bool BuilderTemplateSaving::setAside(Target& target)
{
    if (!target.replacing)
        return true;
    target.backup = backupTemplate(target.folder, false);
    if (target.backup)
        return true;
    // Without its backup the stored template could not come back after a failed write:
    // it is left as it is.
    QV_LOG_INFO("BlocksmithViewController : Saving template failed : %1", target.name);
    m_saving = false;
    refreshExistingTemplateNames();
    emit saved(false, target.name);
    return false;
}

bool BuilderTemplateSaving::saveSendAsTemplate(const QString& name, const std::shared_ptr<CampaignManager>& campaign,
                                               const std::shared_ptr<CampaignSendEntity>& send, bool isSendA,
                                               const QString& html, const std::optional<QString>& replacedFolder)
{
    if (m_saving || !campaign || !send)
        return false;
    banner(QStringLiteral("saveTemplateWithName"));
    m_saving = true;
    emit savingStarted(name);

    // The replaced template goes aside first; its folder and identifier are the new one's.
    Target target{name, replacedFolder.value_or(QString()), replacedFolder.has_value(), std::nullopt,
                  FilePath::join(campaign->sendPath(*send), QStringLiteral("Wizard"))};
    if (!setAside(target))
        return true;

    auto templateObject = Template::create(m_author);
    templateObject->templateId = replacedFolder ? QFileInfo(*replacedFolder).fileName() : UUIDShort::UUIDShortString();
    templateObject->name = name;
    templateObject->templateKind = Template::Saved;

    // The send's design settings and images become the template's. Its images and their
    // rows are brought in line on the campaign's builder row queue, after the rows of the
    // changes made before; the template's working copy (which opens its database) is made
    // there too, and the template is written once they are read back.
    auto sendRow = std::dynamic_pointer_cast<CampaignSendEntity>(send->copyWithZone());
    if (sendRow)
        sendRow->setID(send->ID());
    auto objects = std::make_shared<QList<std::shared_ptr<CampaignObjectEntity>>>();
    auto made = std::make_shared<std::unique_ptr<ModelingData>>();
    const QPointer<BuilderTemplateSaving> self(this);
    const std::shared_ptr<CampaignWizardContentEntity> campaignSettings =
        isSendA ? campaign->sendAWizardProperties() : campaign->sendBWizardProperties();
    BuilderRowWrites::write(
        campaign, send->ID().toString(),
        [sendRow, html, objects, made, templateObject, author = m_author](CampaignManager& owner) {
            *made = std::make_unique<ModelingData>(templateObject, false, false, author);
            (*made)->templateObject->name = templateObject->name;
            if (!sendRow)
                return false;
            owner.saveImagesFromHTML(html, *sendRow, 0);
            if (owner.repository())
                *objects = owner.repository()->objectsWhereSendID(sendRow->ID().toString());
            return true;
        },
        [self, target, html, objects, made, campaignSettings](bool) mutable {
            if (!self)
                return releaseModelingDataInBackground(std::move(*made));
            if (!*made)
                return self->finishSave(target, false, self->m_existingNames);
            releaseModelingDataInBackground(std::exchange(self->m_modelingData, std::move(*made)));
            target.folder = self->m_modelingData->templateObject->metadata->path();
            WizardSettings settings(self->m_modelingData->wizardProperties.settings);
            if (campaignSettings)
                settings.initTemplateSettingsFromCampaignSettings(*campaignSettings);
            settings.addTemplateImagesFromObjects(*objects);
            self->m_modelingData->wizardProperties.templateImages = settings.getTemplateImages();
            self->renderThenWrite(target, html);
        });
    return true;
}

bool BuilderTemplateSaving::saveModel(const QString& name, bool eraseOld, const QString& html)
{
    if (m_saving || !m_modelingData || !m_modelingData->templateObject)
        return false;
    banner(QStringLiteral("saveTemplateWithName"));
    m_saving = true;
    emit savingStarted(name);
    Template& entry = *m_modelingData->templateObject;
    if (!eraseOld || !entry.metadata) {
        // A copy: a folder of its own, the one it came from left as it is. The database
        // stays the work folder's.
        entry.templateId = UUIDShort::UUIDShortString();
        entry.metadata.reset();
        m_modelingData->initMetadata(m_author);
    }
    Target target{name, entry.metadata->path(), eraseOld && QFileInfo::exists(entry.metadata->path()), std::nullopt,
                  QString()};
    if (!setAside(target))
        return true;
    entry.name = name;
    entry.templateKind = Template::Saved;
    renderThenWrite(target, html);
    return true;
}

void BuilderTemplateSaving::renderThenWrite(const Target& target, const QString& html)
{
    const QString base =
        target.workingDirectory.isEmpty() ? m_modelingData->templateObject->workFolder() : target.workingDirectory;
    const QPointer<BuilderTemplateSaving> self(this);
    m_previews(html, base, [self, target, html](const QByteArray& full, const QByteArray& thumbnail) {
        if (self)
            self->writeOnRowQueue(target, html, full, thumbnail);
    });
}

void BuilderTemplateSaving::writeOnRowQueue(const Target& target, const QString& html, const QByteArray& full,
                                            const QByteArray& thumbnail)
{
    // On the working copy's row queue, after the rows and images the panels asked for
    // before: the template's database and folders are written off the GUI thread.
    auto names = std::make_shared<QStringList>();
    const bool modelled = target.workingDirectory.isEmpty();
    const QPointer<BuilderTemplateSaving> self(this);
    ModelingRowWrites::write(
        m_modelingData.get(),
        [writer = m_writer, author = m_author, target, html, full, thumbnail, modelled, names](ModelingData& data) {
            if (modelled)
                data.templateObject->saveImagesFromHTML(html);
            data.bigImage = full;
            data.thumbImage = thumbnail;
            const bool success = writer(data, target.workingDirectory, author);
            if (success) {
                QV_LOG_INFO("BlocksmithViewController : Finished saving template ok : %1", target.name);
                if (target.backup && !QDir(*target.backup).removeRecursively())
                    QV_LOG_ERROR("BlocksmithViewController : the backup %1 could not be deleted", *target.backup);
            } else {
                // Never a half-written template: what the write left goes, the replaced one
                // (set aside before the write) comes back.
                // A message's template has its database in the folder that goes; a modelled
                // one keeps its own in its work folder.
                if (!modelled)
                    data.templateObject->repo.reset();
                if (QFileInfo::exists(target.folder) && !QDir(target.folder).removeRecursively())
                    QV_LOG_ERROR("BlocksmithViewController : the failed template %1 could not be removed",
                                 target.folder);
                if (target.backup)
                    moveTemplateBackup(author.accountID, target.folder, true);
                QV_LOG_INFO("BlocksmithViewController : Saving template failed : %1", target.name);
            }
            *names = savedTemplateNames(author.accountID);
            return success;
        },
        [self, target, names](bool success) {
            if (self)
                self->finishSave(target, success, *names);
        });
}

void BuilderTemplateSaving::finishSave(const Target& target, bool success, const QStringList& names)
{
    m_saving = false;
    m_existingNames = names;
    emit saved(success, target.name);
}
