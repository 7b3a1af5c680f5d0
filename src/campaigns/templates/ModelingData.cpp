/*
 * Builds the working copy of a template by one of several routes, then lets its images be edited
 * and its content be saved or applied to a send. Each route gives the template an account,
 * metadata and a database, and all but one also settle the design settings. The static routes
 * check that the database opened before they hand anything over, and the two that fill a work
 * folder themselves remove it on failure. Saving and applying both start from the template and its
 * repository, so one of the routes must have run first.
 */
#include "ModelingData.h"

#include "TemplatePaths.h"
#include "core/AtomicFile.h"
#include "core/DispatchQueue.h"
#include "core/FileManagerAdditions.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// loadInCampaign creates folders under these names and imageFolderWithSpace builds paths from
// them, so both must keep using the same constants.
const QString kModifiedImages = QStringLiteral("ModifiedImages");
const QString kOriginalImages = QStringLiteral("OriginalImages");

// Null when there is no repository, so callers may pass one that was never opened.
std::shared_ptr<TemplateTemplateContentEntity> firstContent(TemplateRepository* repo)
{
    return repo ? repo->getFirstTemplateContent(QString()) : nullptr;
}

// Whether the database could be opened with its schema (not on a full disk, say).
bool templateDatabaseOpened(const TemplateRepository* repo)
{
    return repo && !repo->openError();
}

// Fresh settings that belong to no repository yet; the second part of the properties starts empty.
TemplateFileManager::Properties defaultProperties()
{
    auto settings = std::make_shared<TemplateTemplateContentEntity>();
    settings->setDefaultValues();
    return {settings, {}};
}

} // namespace

ModelingData::ModelingData(std::shared_ptr<Template> object)
    : templateObject(std::move(object))
{
}

// Defined here because the header only declares DispatchQueue, and destroying the unique_ptr needs
// the complete type.
ModelingData::~ModelingData() = default;

DispatchQueue& ModelingData::rowQueue()
{
    // Callers arriving together on different threads still get one queue: call_once lets one of
    // them make it while the others wait.
    std::call_once(m_rowQueueMade,
                   [this] { m_rowQueue = std::make_unique<DispatchQueue>(QStringLiteral("TemplateRows")); });
    return *m_rowQueue;
}

ModelingData::ModelingData(std::shared_ptr<Template> object, bool copying, bool fromModeling,
                           const TemplateFileManager::Author& author)
    : ModelingData(std::move(object))
{
    m_accountID = author.accountID;
    Template& entry = *templateObject;
    // A template made without an account works in the author's folders.
    if (entry.account.accountID.isEmpty())
        entry.account = author;
    // Must come before the display name is set, since a template may arrive with no metadata at
    // all.
    initMetadata(author);
    entry.metadata->setDisplayName(entry.name);
    if (copying)
        TemplateFileManager::loadTemplate(entry, entry.workFolder());
    // The flags choose the database. With both set, it is the one inside the work folder just
    // filled. Otherwise it is opened by the template's identifier, and only the last case sets
    // default settings; with fromModeling alone the settings pointer stays null.
    if (copying && fromModeling) {
        entry.repo = TemplateRepository::withPath(entry.workFolder(), m_accountID);
        wizardProperties.settings = firstContent(entry.repo.get());
    } else if (fromModeling) {
        entry.repo = std::make_shared<TemplateRepository>(entry.templateId, m_accountID);
    } else {
        entry.repo = std::make_shared<TemplateRepository>(entry.templateId, m_accountID);
        wizardProperties = defaultProperties();
    }
}

std::unique_ptr<ModelingData> ModelingData::withDownloadedTemplate(const QString& temporaryFolderId,
                                                                   const TemplateFileManager::Author& author)
{
    auto entry = Template::create(author);
    entry->templateId = UUIDShort::UUIDShortString();
    entry->templateKind = Template::Saved;
    entry->setTemporaryFolderId(temporaryFolderId);
    // The one-argument constructor is private, so make_unique cannot reach it. The entry is
    // shared, so what is set on it below is also seen through data.
    std::unique_ptr<ModelingData> data(new ModelingData(entry));
    data->m_accountID = author.accountID;
    data->initMetadata(author);
    entry->repo = TemplateRepository::initTemporaryWithID(temporaryFolderId, entry->workFolder(), author.accountID);
    // A repository object can exist although its database failed to open, so testing the pointer
    // alone would not be enough.
    if (!templateDatabaseOpened(entry->repo.get()))
        return nullptr;
    data->wizardProperties.settings = firstContent(entry->repo.get());
    return data;
}

std::optional<ModelingData::SavedTemplateCopy> ModelingData::copySavedTemplate(const QString& templateFolder,
                                                                               const QString& workFolder,
                                                                               const QString& accountID)
{
    // Refused before anything is copied, as the cleanup at the end removes the whole tree at this
    // path.
    if (workFolder.isEmpty())
        return std::nullopt;
    SavedTemplateCopy copy;
    // A failed copy and a database that does not open both fall through to the same cleanup below.
    if (TemplateFileManager::copyTemplateFolder(templateFolder, workFolder)) {
        copy.repo = TemplateRepository::withPath(workFolder, accountID);
        if (templateDatabaseOpened(copy.repo.get())) {
            copy.settings = firstContent(copy.repo.get());
            return copy;
        }
    }
    // Nothing half made is left: the copy goes with its database.
    copy.repo.reset();
    FilePath::removeFolderTree(workFolder);
    return std::nullopt;
}

// Does no copying itself: it takes over the repository and settings that copySavedTemplate loaded.
// The copy comes by value so that both can be moved out of it.
std::unique_ptr<ModelingData> ModelingData::withSavedTemplateCopy(std::shared_ptr<Template> templateObject,
                                                                  SavedTemplateCopy copy,
                                                                  const TemplateFileManager::Author& author)
{
    std::unique_ptr<ModelingData> data(new ModelingData(std::move(templateObject)));
    data->m_accountID = author.accountID;
    Template& entry = *data->templateObject;
    if (entry.account.accountID.isEmpty())
        entry.account = author;
    data->initMetadata(author);
    entry.metadata->setDisplayName(entry.name);
    entry.repo = std::move(copy.repo);
    data->wizardProperties.settings = std::move(copy.settings);
    return data;
}

std::unique_ptr<ModelingData> ModelingData::withStructure(const std::optional<JsonWizardProperties>& structureSettings,
                                                          const StructureLoader& loadStructure,
                                                          const TemplateFileManager::Author& author)
{
    auto entry = Template::create(author);
    entry->templateId = UUIDShort::UUIDShortString();
    entry->templateKind = Template::Saved;
    entry->setTemporaryFolderId(UUIDShort::UUIDShortString());
    const QString work = entry->workFolder();
    if (work.isEmpty())
        return nullptr;
    // The loader must find an empty folder, or leftovers would become part of the new template.
    FileManagerAdditions::removeFolderContent(work);
    // No loader counts as success: the folder stays empty and only the database is made in it.
    const bool loaded = !loadStructure || loadStructure(work);
    std::unique_ptr<ModelingData> data(new ModelingData(entry));
    data->m_accountID = author.accountID;
    data->initMetadata(author);
    // Skipped after a failed load, which leaves the repository null; the check below accepts
    // neither case.
    if (loaded)
        entry->repo = TemplateRepository::initTemporaryWithID(entry->temporaryFolderId(), work, author.accountID);
    if (!loaded || !templateDatabaseOpened(entry->repo.get())) {
        // Nothing half made is left: the work folder goes with its database.
        data.reset();
        // The local entry keeps the template alive after data is gone, so the repository has to be
        // dropped here by hand before its folder is removed.
        entry->repo.reset();
        FilePath::removeFolderTree(work);
        return nullptr;
    }
    auto settings = std::make_shared<TemplateTemplateContentEntity>();
    if (structureSettings)
        settings->withWizardProperties(structureSettings);
    else
        settings->setDefaultValues();
    data->wizardProperties = {settings, {}};
    return data;
}

void ModelingData::initMetadata(const TemplateFileManager::Author& author)
{
    Template& entry = *templateObject;
    // Metadata already present keeps its path, but its stamps and users are still replaced below.
    // The path is built from the template's identifier, so that must be set before this call.
    if (!entry.metadata) {
        entry.metadata = TemplateMetadata::withoutFileSavingForAccountID(author.accountID);
        entry.metadata->setPath(FileSystem::pathForKind(DataKind::Templates, author.accountID) + u'/' +
                                entry.templateId);
    }
    // Read once, so that the creation and modification dates are exactly equal.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TemplateMetadata& metadata = *entry.metadata;
    metadata.setCreationDate(now);
    metadata.setCreationAuthor_ID(author.loginID);
    metadata.setModificationAuthor_ID(author.loginID);
    metadata.setUsers(QVariantList{author.loginID});
    metadata.setModificationDate(now);
    metadata.setIsInRecycleBin(false);
}

void ModelingData::loadInCampaign(const SendTarget& target, const QString& templateFolder)
{
    QV_LOG_DEBUG("= loadInCurrentCamp =");
    const QString destination = target.sendFolder + QStringLiteral("/Wizard");
    QV_LOG_DEBUG("originFolder = %1", templateFolder);
    QV_LOG_DEBUG("destinationFolder = %1", destination);

    FileManagerAdditions::removeFolderContent(destination);
    // Made even when the template has no such folders, so that the send has both.
    for (const QString& folder : {kOriginalImages, kModifiedImages}) {
        if (!FilePath::makePath(destination + u'/' + folder))
            QV_LOG_DEBUG("ModelingData fc err = %1", QStringLiteral("cannot create %1").arg(folder));
    }

    const QDir origin(templateFolder);
    if (!origin.exists()) {
        // A missing template folder is only logged; the database take-over at the end still runs.
        QV_LOG_ERROR("Folder copy failed. Error : %1", QStringLiteral("cannot list %1").arg(templateFolder));
    } else {
        // Names held back from the send: the SQLite database with its two side files, and the
        // previews. Only the top level is compared, so a "Full.png" inside "OriginalImages" is
        // still copied.
        static const QStringList kept{QStringLiteral("Template.db"), QStringLiteral("Template.db-shm"),
                                      QStringLiteral("Template.db-wal"), QStringLiteral("Full.png"),
                                      QStringLiteral("Thumbnail.png")};
        const auto entries =
            origin.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (kept.contains(entry.fileName()))
                continue;
            const QString to = destination + u'/' + entry.fileName();
            if (entry.isDir()) {
                FilePath::makePath(to);
                FileManagerAdditions::copyFolder(entry.filePath(), to, true);
            } else {
                QFile::copy(entry.filePath(), to); // an existing destination stays
            }
        }
    }
    // The callback is optional. It gets a plain pointer and no share in the repository, and the
    // pointer is null when the template has none.
    if (target.migrate)
        target.migrate(templateObject->repo.get(), templateFolder);
}

bool ModelingData::flushFrom(const QString& workingDirectory, const TemplateFileManager::Author& author)
{
    // The settings and previews are passed as they stand at this moment, so they must be up to
    // date before the call.
    const QString from = workingDirectory.isEmpty() ? templateObject->workFolder() : workingDirectory;
    return TemplateFileManager::saveTemplate(*templateObject, from, wizardProperties, bigImage, thumbImage, author);
}

QString ModelingData::imageFolderWithSpace(int space) const
{
    const QString work = templateObject->workFolder();
    switch (space) {
    case Modified:
        return work + u'/' + kModifiedImages;
    case Original:
        return work + u'/' + kOriginalImages;
    // WorkFolder and any number outside the enum both end here.
    default:
        return work;
    }
}

QString ModelingData::recordImage(const QByteArray& imageData, const QString& filename, int space)
{
    // Settled once, before any repetition: a generated name is passed on below, so the copies in
    // the other folders carry the same one.
    const QString name = filename.isEmpty() ? QStringLiteral("obj-%1.png").arg(UUIDShort::UUIDShortString()) : filename;
    if (imageData.isEmpty()) {
        QV_LOG_ERROR("copyImage FAILED : no data");
        return {};
    }
    if (templateObject->templateId.isEmpty()) {
        QV_LOG_ERROR("copyImage FAILED : no tempate..");
        return {};
    }
    const QString folder = imageFolderWithSpace(space);
    // An empty path means the name was refused, for instance one that would lead out of the
    // folder.
    const QString path = TemplatePaths::fileInside(folder, name);
    if (path.isEmpty()) {
        QV_LOG_ERROR("Save image failed: %1 in destination: %2. ERROR : %3", name, folder,
                     QStringLiteral("not a plain file name"));
        return {};
    }
    QString reason;
    if (!AtomicFile::write(path, imageData, &reason)) {
        QV_LOG_ERROR("Save image failed: %1 in destination: %2. ERROR : %3", name, path, reason);
        return {};
    }
    // Each repetition moves one folder on and ends at the work folder: an image recorded in
    // Original is written three times, one in Modified twice. The name returned vouches for the
    // first write only; a repetition that fails is logged by its own call.
    if (space == Modified)
        recordImage(imageData, name, WorkFolder);
    else if (space == Original)
        recordImage(imageData, name, Modified);
    return name;
}

// Unlike recordImage, this does not go on to the other folders: deleting from Original leaves the
// copies in Modified and the work folder.
bool ModelingData::destroyImage(const QString& filename, int space)
{
    const QString path = TemplatePaths::fileInside(imageFolderWithSpace(space), filename);
    QFile file(path);
    // The path is tested first, so nothing is removed for a refused name, and the file's own error
    // text is used only after a removal was tried.
    if (path.isEmpty() || !file.remove()) {
        QV_LOG_ERROR("ModelingData destroyImagein ERROR %1",
                     path.isEmpty() ? QStringLiteral("not a plain file name") : file.errorString());
        return false;
    }
    return true;
}
