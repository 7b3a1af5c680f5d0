#pragma once

#include "TemplateFileManager.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class DispatchQueue;

// The working copy of a template: the template the builder edits, or the one being
// applied to a campaign send. It ties the template (with its metadata, database and
// work folder) to the design settings being edited and the two previews to store when
// it is saved. Module panels record and delete images of the work folder through it.
//
// Nothing reaches the saved templates until flushFrom succeeds. Use from the main
// thread; the builder's rows and image files of the working copy are written on its row
// queue (ModelingRowWrites), never on the GUI thread.
class ModelingData
{
public:
    // Where recordImage and destroyImage work: the work folder, its "ModifiedImages"
    // or its "OriginalImages" folder.
    enum Space
    {
        WorkFolder = 0,
        Modified = 1,
        Original = 2
    };

    // A send the template is applied to: its folder, and the campaign's take-over of the
    // template's database content (design settings, Object rows) for the send.
    struct SendTarget
    {
        QString sendFolder;
        std::function<void(TemplateRepository* repo, const QString& templateFolder)> migrate;
    };

    // An existing template. copying: its folder is copied into its work folder first.
    // copying and fromModeling (editing a saved template): the copied database is the
    // one edited, its settings those of its first content row. fromModeling alone
    // (applying a saved template): the saved template's own database, no settings. Not
    // fromModeling (a campaign message becoming a new template): the database of the
    // saved template to be, with the builder's default settings.
    ModelingData(std::shared_ptr<Template> templateObject, bool copying, bool fromModeling,
                 const TemplateFileManager::Author& author);
    ~ModelingData();
    ModelingData(const ModelingData&) = delete;
    ModelingData& operator=(const ModelingData&) = delete;
    // A downloaded catalogue template, whose work folder is the downloaded folder; none
    // when its database cannot be opened. Any thread: the template is its own.
    static std::unique_ptr<ModelingData> withDownloadedTemplate(const QString& temporaryFolderId,
                                                                const TemplateFileManager::Author& author);

    // A saved template worked on in a copy, in two steps. First, on any thread but the
    // GUI's: its folder copied into the work folder and the copy's database opened with
    // the settings of its first content row; none, the work folder removed, when the
    // copy or its database could not be made whole (a full disk). Then, on the main
    // thread, the working copy of the template over it (no statement).
    struct SavedTemplateCopy
    {
        std::shared_ptr<TemplateRepository> repo;
        std::shared_ptr<TemplateTemplateContentEntity> settings;
    };
    static std::optional<SavedTemplateCopy> copySavedTemplate(const QString& templateFolder, const QString& workFolder,
                                                              const QString& accountID);
    static std::unique_ptr<ModelingData> withSavedTemplateCopy(std::shared_ptr<Template> templateObject,
                                                               SavedTemplateCopy copy,
                                                               const TemplateFileManager::Author& author);

    // A new template from a builder structure (or from none): `loadStructure` fills the
    // new work folder with the structure's document and images, or with the empty
    // starting document, and answers whether it wrote them all; the settings are the
    // structure's (none: the builder's defaults) over a new settings row. None, the work
    // folder removed, when the folder or its database could not be written (a full
    // disk). Any thread: the template is its own.
    using StructureLoader = std::function<bool(const QString& workFolder)>;
    static std::unique_ptr<ModelingData> withStructure(const std::optional<JsonWizardProperties>& structureSettings,
                                                       const StructureLoader& loadStructure,
                                                       const TemplateFileManager::Author& author);

    std::shared_ptr<Template> templateObject;
    TemplateFileManager::Properties wizardProperties;
    QByteArray bigImage; // PNG of the full preview, stored as "Full.png"
    QByteArray thumbImage; // PNG of the small preview, stored as "Thumbnail.png"

    // New metadata when the template has none (in the account's Templates folder), then
    // a new creation and modification stamp by the author, who becomes the only user.
    // Nothing is written.
    void initMetadata(const TemplateFileManager::Author& author);

    // Empties the send's "Wizard" folder (keeping fresh image folders), copies the
    // template folder into it except its database files and previews, then has the
    // campaign take over the template's database content, in every case.
    void loadInCampaign(const SendTarget& target, const QString& templateFolder);

    // Saves the template from the working directory (the work folder when empty).
    bool flushFrom(const QString& workingDirectory, const TemplateFileManager::Author& author);

    // Writes encoded image data under the name ("obj-<new id>.png" when empty) in the
    // space's folder; a recording in Original is repeated in Modified, one in Modified
    // in the work folder. The name stored, or null on failure (logged). A name that is
    // not one plain file name is refused.
    QString recordImage(const QByteArray& imageData, const QString& filename, int space);
    // Deletes the file of the space's folder only; false on failure (logged).
    bool destroyImage(const QString& filename, int space);
    QString imageFolderWithSpace(int space) const;

    // The serial queue of the working copy's rows and image files, made on first use.
    // Used through ModelingRowWrites.
    DispatchQueue& rowQueue();

private:
    explicit ModelingData(std::shared_ptr<Template> templateObject);
    QString m_accountID;
    std::once_flag m_rowQueueMade;
    // Last, so first to go: what is still on it runs with every other member in place.
    std::unique_ptr<DispatchQueue> m_rowQueue;
};
