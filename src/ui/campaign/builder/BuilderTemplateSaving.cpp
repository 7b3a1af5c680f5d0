#include "BuilderTemplateSaving.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/CampaignWizardContentEntity.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/TemplateManager.h"
#include "campaigns/templates/TemplateTemplateContentEntity.h"
#include "campaigns/templates/WizardSettings.h"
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
    m_existingNames.clear();
    QV_LOG_DEBUG("Existing templates :");
    for (const auto& metadata : TemplateManager::getAllTemplateMetadataForAccountID(m_author.accountID)) {
        QV_LOG_DEBUG("%1", metadata->DisplayName());
        m_existingNames.append(metadata->DisplayName());
    }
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
    const QString temporary = FileSystem::tempTemplatesDirectory(m_author.accountID);
    return temporary.isEmpty() ? QString() : FilePath::join(temporary, u'.' + QFileInfo(folder).fileName());
}

std::optional<QString> BuilderTemplateSaving::backupTemplate(const QString& folder, bool restore) const
{
    const QString backup = backupFolderOf(folder);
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
    std::optional<QString> backup;
    if (replacedFolder)
        backup = backupTemplate(*replacedFolder, false);

    auto templateObject = Template::create(m_author);
    templateObject->templateId = replacedFolder ? QFileInfo(*replacedFolder).fileName() : UUIDShort::UUIDShortString();
    templateObject->name = name;
    templateObject->templateKind = Template::Saved;
    m_modelingData = std::make_unique<ModelingData>(templateObject, false, false, m_author);
    m_modelingData->templateObject->name = name;
    const QString folder = m_modelingData->templateObject->metadata->path();

    // The send's design settings and images become the template's.
    const QString workingDirectory = FilePath::join(campaign->sendPath(*send), QStringLiteral("Wizard"));
    campaign->saveImagesFromHTML(html, *send, 0);
    WizardSettings settings(m_modelingData->wizardProperties.settings);
    if (const auto& row = isSendA ? campaign->sendAWizardProperties() : campaign->sendBWizardProperties())
        settings.initTemplateSettingsFromCampaignSettings(*row);
    if (campaign->repository())
        settings.addTemplateImagesFromObjects(campaign->repository()->objectsWhereSendID(send->ID().toString()));
    m_modelingData->wizardProperties.templateImages = settings.getTemplateImages();

    const QPointer<BuilderTemplateSaving> self(this);
    m_previews(html, workingDirectory,
               [self, name, folder, backup, workingDirectory](const QByteArray& full, const QByteArray& thumbnail) {
                   if (self)
                       self->finishSave(name, folder, backup, workingDirectory, full, thumbnail);
               });
    return true;
}

void BuilderTemplateSaving::finishSave(const QString& name, const QString& folder, const std::optional<QString>& backup,
                                       const QString& workingDirectory, const QByteArray& full,
                                       const QByteArray& thumbnail)
{
    m_modelingData->bigImage = full;
    m_modelingData->thumbImage = thumbnail;
    const bool success = m_writer(*m_modelingData, workingDirectory, m_author);
    if (success) {
        QV_LOG_INFO("BlocksmithViewController : Finished saving template ok : %1", name);
        if (backup && !QDir(*backup).removeRecursively())
            QV_LOG_ERROR("BlocksmithViewController : the backup %1 could not be deleted", *backup);
    } else {
        // Never a half-written template: what the write left goes, the replaced one
        // comes back.
        m_modelingData->templateObject->repo.reset();
        if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
            QV_LOG_ERROR("BlocksmithViewController : the failed template %1 could not be removed", folder);
        if (backup)
            backupTemplate(folder, true);
        QV_LOG_INFO("BlocksmithViewController : Saving template failed : %1", name);
    }
    m_saving = false;
    refreshExistingTemplateNames();
    emit saved(success, name);
}
