#pragma once

#include "campaigns/templates/TemplateFileManager.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class CampaignSendEntity;
class ModelingData;

// The builder's template saving without widgets: the names of the account's saved
// templates, the save of a send's message as a template (the send's builder folder,
// its design settings and images, the two previews), the save of the template being
// modelled (from its work folder), and the backup of the template a save replaces:
// moved aside before the write, deleted after a good one, moved back after a failed
// one. A replacing save whose backup cannot be made writes nothing; a failed write of a
// new template leaves no folder behind. GUI thread only; the previews are rendered off
// screen and the template's database and files are written on the working copy's row
// queue, so a save ends later (saved).
class BuilderTemplateSaving : public QObject
{
    Q_OBJECT

public:
    // Writes the working copy's template from the folder; false when the write failed.
    // Runs on the working copy's row queue.
    using Writer = std::function<bool(ModelingData& data, const QString& workingDirectory,
                                      const TemplateFileManager::Author& author)>;
    // Renders the message and answers its two pictures as PNG bytes (empty: none).
    using Previews = std::function<void(const QString& html, const QString& folder,
                                        std::function<void(const QByteArray& full, const QByteArray& thumbnail)>)>;

    BuilderTemplateSaving(TemplateFileManager::Author author, QObject* parent = nullptr);
    ~BuilderTemplateSaving() override;

    // The saved templates' display names, in the storage's order.
    const QStringList& existingTemplateNames() const { return m_existingNames; }
    void refreshExistingTemplateNames();
    // The saved template of that name, without regard to letter case; none when no
    // template has it.
    std::optional<QString> folderOfTemplateNamed(const QString& name) const;

    // The last template saved from the screen (none before the first save), or the
    // template being modelled.
    ModelingData* modelingData() const { return m_modelingData.get(); }
    // Modelling mode: the template being edited, whose work folder holds the document.
    void setModelingData(std::unique_ptr<ModelingData> data);
    // Whether a save runs (its previews are being rendered).
    bool isSaving() const { return m_saving; }

    // Saves the send's message (its recorded builder document `html`) as a template named
    // `name`. With `replacedFolder` (a saved template's folder), that template is
    // replaced: the new one takes its identifier and folder, the old one kept aside until
    // the write is over. False when refused at once (a save already running).
    bool saveSendAsTemplate(const QString& name, const std::shared_ptr<CampaignManager>& campaign,
                            const std::shared_ptr<CampaignSendEntity>& send, bool isSendA, const QString& html,
                            const std::optional<QString>& replacedFolder = std::nullopt);

    // Modelling mode: writes the template being modelled from its work folder under
    // `name` (its recorded document `html`). With `eraseOld` the stored template of its
    // folder is replaced; without, the template first gets a new folder of its own and
    // the one it came from stays as it is. False when refused at once (no template, a
    // save already running).
    bool saveModel(const QString& name, bool eraseOld, const QString& html);

    // Moves the folder to its backup folder (restore false), or back (restore true);
    // answers the destination, none after an error (logged).
    std::optional<QString> backupTemplate(const QString& folder, bool restore) const;
    // The backup folder of a template folder: "." + its name in the account's temporary
    // templates folder.
    QString backupFolderOf(const QString& folder) const;

    // For tests: the write and the rendering of the previews.
    void setWriter(Writer writer) { m_writer = std::move(writer); }
    void setPreviews(Previews previews) { m_previews = std::move(previews); }

signals:
    void savingStarted(const QString& name);
    // The save is over; the names are refreshed.
    void saved(bool success, const QString& name);

private:
    // Where the write goes and what it replaces.
    struct Target
    {
        QString name;
        QString folder;
        bool replacing = false;
        std::optional<QString> backup;
        QString workingDirectory; // empty: the template's work folder
    };
    // Moves the replaced template aside; false (logged, the save over) when that fails.
    bool setAside(Target& target);
    void renderThenWrite(const Target& target, const QString& html);
    void writeOnRowQueue(const Target& target, const QString& html, const QByteArray& full,
                         const QByteArray& thumbnail);
    void finishSave(const Target& target, bool success, const QStringList& names);

    TemplateFileManager::Author m_author;
    QStringList m_existingNames;
    std::unique_ptr<ModelingData> m_modelingData;
    Writer m_writer;
    Previews m_previews;
    bool m_saving = false;
};
