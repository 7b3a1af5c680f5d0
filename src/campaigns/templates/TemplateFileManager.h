#pragma once

#include "Template.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// File operations on template folders: writing a saved template's folder from a
// working directory, and copying a template's folder into a work folder.
namespace TemplateFileManager {

// Who saves: the account the template belongs to and the signed-in user.
using Author = TemplateAccount;

// The design settings being saved: the template's content row and, for a campaign
// message saved as a template, the images it uses.
struct Properties
{
    std::shared_ptr<TemplateTemplateContentEntity> settings;
    QList<std::shared_ptr<TemplateImageEntity>> templateImages;
};

// Writes the saved template folder <root>/Data/<account>/Templates/<template id>:
// metadata (a new template gets its creation date and author, every save the
// modification ones), the content row and image rows in Template.db, the listed image
// files, the previews (PNG bytes, written atomically) and the HTML. Without listed
// images the whole working directory is merged in instead (existing files stay). False
// when an image folder, an image or the HTML could not be copied; the save goes on.
bool saveTemplate(Template& templateObject, const QString& workingDirectory, const Properties& properties,
                  const QByteArray& bigPreview, const QByteArray& thumbnail, const Author& author);

// Empties the destination and copies the template's folder into it (the work folder
// of a catalogue template, the saved folder otherwise), then renews the link
// identifiers of its content files. False when a file could not be copied or renewed
// (a full disk): the destination is then partial.
bool loadTemplate(Template& templateObject, const QString& destinationPath);
// The same from a template folder; any thread.
bool copyTemplateFolder(const QString& source, const QString& destinationPath);

// Gives every link tag of the file ([[{"link":{…"ID":…}}]], in its stored or attribute
// form) a new identifier; the same old identifier gets the same new one in every file
// sharing `renewed`. Field and system tags are left as they are. The file is replaced
// atomically, and only when something changed; false when it could not be rewritten.
bool replaceIdsAtPath(const QString& path, QHash<QString, QString>& renewed);

} // namespace TemplateFileManager
