/*
 * Reads the builder's starting structures from the resources and deploys one, or the empty
 * starting document, into a builder work folder. getStructs loads the list through readStructs,
 * which accepts it only whole. Deployments go through loadStructIntoFolder: it checks the folder
 * with isDeployTarget, empties it, makes the image folders and writes Content.html with header and
 * footer settled. A campaign and its send are passed together for a campaign's folder, and both
 * are null for a template's; only the first case also stores link rows.
 */
#include "Structures.h"

#include "BuilderDefaultTexts.h"
#include "CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "html/HTMLManagerEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDomain = QStringLiteral("StructController");
const QString kResources = QStringLiteral(":/builder");
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Nothing when the file cannot be opened; an empty file gives an empty array, so callers can tell
// the two apart.
std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// A text member that must be present.
bool readText(const QJsonObject& object, const char* key, QString& target, QString& missing)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString()) {
        missing = QLatin1String(key);
        return false;
    }
    target = value.toString();
    return true;
}

// An object member holding a "filename" text; `required` says whether it must be present.
bool readFileEntry(const QJsonObject& object, const char* key, bool required, QString& missing)
{
    // An entry that is present but malformed fails even when it is not required.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() && !required)
        return true;
    QString name;
    if (!value.isObject() || !readText(value.toObject(), "filename", name, missing)) {
        // Replaces the "filename" that readText may have put here, so the report names the member
        // of the structure, for instance normalThumbnail.
        missing = QLatin1String(key);
        return false;
    }
    return true;
}

// The file names in the entries are checked for presence but not kept: the images and the document
// are read under fixed names, such as ThumbnailNormal.png, from the structure's folder. `problem`
// gets the first member that fails, as the checks stop there.
std::optional<Struct> readStructure(const QJsonObject& object, const QString& structuresFolder, QString& problem)
{
    Struct structure;
    QString isWizard;
    if (!readText(object, "uid", structure.Id, problem) ||
        !readText(object, "folderName", structure.folderName, problem) ||
        !readText(object, "isWizard", isWizard, problem) || !readFileEntry(object, "normalThumbnail", true, problem) ||
        !readFileEntry(object, "selectedThumbnail", true, problem) ||
        !readFileEntry(object, "htmlFragment", true, problem))
        return std::nullopt;
    const QJsonValue objects = object.value(QLatin1String("objects"));
    if (!objects.isUndefined()) {
        if (!objects.isArray()) {
            problem = QStringLiteral("objects");
            return std::nullopt;
        }
        for (const QJsonValue& entry : objects.toArray()) {
            QString name;
            if (!entry.isObject() || !readText(entry.toObject(), "filename", name, problem)) {
                problem = QStringLiteral("objects");
                return std::nullopt;
            }
        }
    }
    Error settingsError;
    const QJsonValue properties = object.value(QLatin1String("wizardProperties"));
    // A missing or non-object member leaves settingsError unset, so the report then has no reason
    // in brackets.
    const std::optional<JsonWizardProperties> settings =
        properties.isObject() ? JsonWizardProperties::fromJSONObject(properties.toObject(), &settingsError)
                              : std::nullopt;
    if (!settings) {
        problem = QStringLiteral("wizardProperties") +
                  (settingsError ? QStringLiteral(" (%1)").arg(settingsError.description()) : QString());
        return std::nullopt;
    }
    structure.wizardProperties = *settings;
    // The folder must be one plain name inside the structures folder.
    if (!FilePath::isSafeComponent(structure.folderName)) {
        problem = QStringLiteral("folderName");
        return std::nullopt;
    }
    structure.folder = structuresFolder + u'/' + structure.folderName;
    const QString thumbnail = structure.folder + QStringLiteral("/ThumbnailNormal.png");
    // The thumbnail is optional: a missing file is passed over silently, one without the PNG
    // signature is logged, and the structure is accepted in both cases.
    if (QFile::exists(thumbnail)) {
        const std::optional<QByteArray> bytes = readFile(thumbnail);
        if (bytes && bytes->startsWith(kPngSignature))
            structure.thumbnail = *bytes;
        else
            QV_LOG_ERROR("WARNING: The structure %1 has no thumbnail image", structure.folderName);
    }
    return structure;
}

QString campaignWizardFolder(CampaignManager& campaign, const CampaignSendEntity& send)
{
    const QString sendFolder = campaign.sendPath(send);
    // Kept empty without a send folder; appending would give "/Wizard" at the root of the file
    // system.
    return sendFolder.isEmpty() ? QString() : sendFolder + QStringLiteral("/Wizard");
}

bool fail(Error* error, int code, const QString& description)
{
    QV_LOG_ERROR("StructController : %1", description);
    if (error)
        *error = Error::withDescription(kDomain, code, description);
    return false;
}

} // namespace

QByteArray Struct::preview() const
{
    // Read on first use and kept. Empty also stands for not read yet, so a missing image is looked
    // for again on each call.
    if (m_preview.isEmpty())
        m_preview = readFile(folder + QStringLiteral("/ThumbnailSelected.png")).value_or(QByteArray());
    return m_preview;
}

namespace StructController {

std::optional<QList<Struct>> readStructs(const QString& json, const QString& structuresFolder, Error* error)
{
    const auto refuse = [&](const QString& description) -> std::optional<QList<Struct>> {
        QV_LOG_ERROR("%1", description);
        if (error)
            *error = Error::withDescription(kDomain, 1, description);
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = JsonText::read(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("The structures file is not a JSON object: %1").arg(parseError.errorString()));
    const QJsonValue list = document.object().value(QLatin1String("structures"));
    if (!list.isArray())
        return refuse(QStringLiteral("The structures file has no \"structures\" list"));
    QList<Struct> structures;
    for (const QJsonValue& entry : list.toArray()) {
        // Stays "structure" when the entry is not an object, since readStructure does not run
        // then.
        QString problem = QStringLiteral("structure");
        const std::optional<Struct> structure =
            entry.isObject() ? readStructure(entry.toObject(), structuresFolder, problem) : std::nullopt;
        // Earlier entries have all been appended, so size + 1 is the position counted from one:
        // with two read, a bad third is reported as Structure 3. One bad entry refuses the whole
        // list.
        if (!structure)
            return refuse(QStringLiteral("Structure %1 of the structures file: \"%2\" is missing or wrong")
                              .arg(structures.size() + 1)
                              .arg(problem));
        structures.append(*structure);
    }
    return structures;
}

std::optional<QList<Struct>> getStructs(Error* error)
{
    const std::optional<QByteArray> json = readFile(kResources + QStringLiteral("/WizardStructures.json"));
    if (!json) {
        QV_LOG_ERROR("The structures file is missing");
        if (error)
            *error = Error::withDescription(kDomain, 2, QStringLiteral("The structures file is missing"));
        return std::nullopt;
    }
    return readStructs(QString::fromUtf8(*json), kResources + QStringLiteral("/Structures"), error);
}

std::optional<QString> initialDocument()
{
    const std::optional<QByteArray> bytes = readFile(kResources + QStringLiteral("/initial.html"));
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

QString dragMessage()
{
    const QString format =
        QString::fromUtf8(readFile(kResources + QStringLiteral("/DragMessage.html")).value_or(QByteArray()));
    const QByteArray image = readFile(kResources + QStringLiteral("/drag.png")).value_or(QByteArray());
    // Escaped because it goes into HTML, where a "<" or "&" of the message would be taken as
    // markup.
    QString text = Strings::text(QStringLiteral("Blocksmith_DragMessage")).toHtmlEscaped();
    const QString address = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(image.toBase64());
    // The two "%@" in order: the image first, then the message.
    QString result = format;
    const qsizetype first = result.indexOf(QLatin1String("%@"));
    if (first >= 0)
        result.replace(first, 2, address);
    // The search resumes behind the inserted address. In a format "A %@ B %@" the first marker is
    // at 2, so it starts at 2 + address.size(), on " B %@".
    const qsizetype second = result.indexOf(QLatin1String("%@"), first < 0 ? 0 : first + address.size());
    if (second >= 0)
        result.replace(second, 2, text);
    return result;
}

// Guards the emptying in loadStructIntoFolder, so it accepts only the send's own wizard folder or
// a template work folder. Paths are made absolute and cleaned first, so "a/../b" is compared as
// "b".
bool isDeployTarget(const QString& folder, CampaignManager* campaign, const CampaignSendEntity* send)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    if (campaign && send) {
        const QString wizard = campaignWizardFolder(*campaign, *send);
        // The empty check matters: QDir treats an empty path as the current directory, so an empty
        // folder and an empty wizard path would otherwise compare equal.
        return !wizard.isEmpty() && target == QDir::cleanPath(QDir(wizard).absolutePath()) &&
               FilePath::isStrictlyInside(target, campaign->campaignPath());
    }
    if (campaign || send)
        return false;
    // A template work folder: <root>/Temp/Templates/<account>/<work folder>, of any account.
    const QString account = QFileInfo(QFileInfo(target).absolutePath()).fileName();
    const QString root = FileSystem::tempTemplatesRoot();
    if (root.isEmpty() || !FilePath::isSafeComponent(account))
        return false;
    const QString templates = FilePath::join(root, account);
    // The account was taken from the path itself, so the path is now checked against it. With the
    // root R, R/7/w1 yields the account 7 and lies directly in R/7, as it must; R/7/w1/x yields w1
    // and fails, as it is not inside R/w1.
    return FilePath::isStrictlyInside(target, templates) &&
           QDir::cleanPath(QFileInfo(target).absolutePath()) == QDir::cleanPath(QDir(templates).absolutePath()) &&
           FilePath::isSafeComponent(QFileInfo(target).fileName());
}

bool loadStructIntoFolder(const Struct* structure, const QString& folder, CampaignManager* campaign,
                          const CampaignSendEntity* send, Error* error)
{
    // Must come before anything is touched, as the next step deletes whatever the folder holds.
    if (!isDeployTarget(folder, campaign, send))
        return fail(error, 3, QStringLiteral("%1 is not a builder folder: nothing deployed").arg(folder));

    // Emptied entry by entry: an entry that cannot go is logged and the others still go.
    bool complete = true;
    QStringList entries;
    QString reason;
    if (FilePath::isFolder(folder) && !FilePath::listEntries(folder, &entries, &reason))
        QV_LOG_ERROR("StructController FAILURE TO DELETE %1 (%2)", folder, reason);
    for (const QString& entry : std::as_const(entries)) {
        if (!FilePath::removeEntry(FilePath::join(folder, entry), &reason)) {
            QV_LOG_ERROR("StructController FAILURE TO DELETE %1 (%2)", entry, reason);
            complete = false;
        }
    }
    // Made after the emptying, which would have removed them.
    for (const char* images : {"OriginalImages", "ModifiedImages"}) {
        if (!FilePath::makePath(FilePath::join(folder, QLatin1String(images)), &reason)) {
            QV_LOG_ERROR("ModelingData initWithStruct err = %1", reason);
            complete = false;
        }
    }

    std::optional<QString> document;
    QString linkColor;
    if (structure) {
        const std::optional<QByteArray> bytes = readFile(structure->folder + QStringLiteral("/Content.html"));
        // A structure without Content.html still counts as deployed: the folder is left without a
        // document, and the result depends on the steps above alone.
        if (!bytes)
            return complete || fail(error, 4, QStringLiteral("the folder could not be emptied"));
        document = BuilderDefaultTexts::localized(QString::fromUtf8(*bytes));
        linkColor = structure->wizardProperties.theme.links;
    } else {
        document = initialDocument();
        if (!document)
            return fail(error, 5, QStringLiteral("the empty starting document is missing"));
    }
    const QString html = addHeaderFooter(*document, campaign, send, linkColor);
    Error writeError;
    if (!CampaignManager::recordHTMLWizardFile(html, FilePath::join(folder, QStringLiteral("Content.html")),
                                               &writeError)) {
        QV_LOG_ERROR("StructController : addAndSaveHeaderFooter : Error = %1", writeError.description());
        if (error)
            *error = writeError;
        return false;
    }
    // fail() runs only when an earlier step went wrong. Content.html is already written then, so
    // false does not mean that the folder is unchanged.
    return complete || fail(error, 4, QStringLiteral("the folder could not be emptied"));
}

ModelingData::StructureLoader structureLoader(std::optional<Struct> structure)
{
    // The lambda owns its copy of the structure, so the pointer passed on is good for as long as
    // the loader lives. The two nulls select the template check in isDeployTarget, and failures
    // show only in the result and the log.
    return [structure = std::move(structure)](const QString& workFolder) {
        return loadStructIntoFolder(structure ? &*structure : nullptr, workFolder, nullptr, nullptr);
    };
}

bool loadStruct(const Struct* structure, CampaignManager& campaign, const CampaignSendEntity& send, Error* error)
{
    return loadStructIntoFolder(structure, campaignWizardFolder(campaign, send), &campaign, &send, error);
}

bool loadEmptyStruct(CampaignManager& campaign, const CampaignSendEntity& send, Error* error)
{
    return loadStruct(nullptr, campaign, send, error);
}

QString addHeaderFooter(const QString& html, CampaignManager* campaign, const CampaignSendEntity* send,
                        const QString& linkColor)
{
    const QString colour = linkColor.isEmpty() ? QStringLiteral("#797979") : linkColor;
    // Without metadata, as for a template, header and footer are both shown.
    const std::shared_ptr<CampaignMetadata> metadata = campaign ? campaign->metadata() : nullptr;
    const bool withCampaign = campaign && send;

    const bool headerShown = !metadata || metadata->NeedWebCopy();
    const HTMLManager::HeaderFooterResult header = HTMLManager::setHeaderVisible(headerShown, html, colour);
    // A failed insert is only logged; the HTML is returned with the header all the same.
    if (withCampaign && header.link && !insertLink(*header.link, *campaign, *send))
        QV_LOG_ERROR("StructController : addHeaderFooter : ERROR : inserting WebCopy link in base");

    // The lowest bit of MonitorEvents decides: 5 & 1 is 1 and shows the footer, 4 & 1 is 0 and
    // hides it.
    const bool footerShown = !metadata || (metadata->MonitorEvents() & 1) != 0;
    // Works on the header's result, not on `html`, or the header change would be lost.
    const HTMLManager::HeaderFooterResult footer = HTMLManager::setFooterVisible(footerShown, header.html, colour);
    if (withCampaign && footer.link && !insertLink(*footer.link, *campaign, *send))
        QV_LOG_ERROR("StructController : addHeaderFooter : ERROR : inserting Unsubscribe link in base");
    return footer.html;
}

bool insertLink(const LinkMergeTag& link, CampaignManager& campaign, const CampaignSendEntity& send)
{
    const std::shared_ptr<CampaignContentEntity> content =
        send.Type() != 0 ? campaign.sendBhtmlContent() : campaign.sendAhtmlContent();
    if (!content || !campaign.repository() || !link.ID())
        return false;
    // The address is not set here: SendLinkTable::makeLinks writes it from the tag, but inserts no
    // rows for service links, so for those the row has to exist beforehand.
    CampaignLinkEntity row;
    row.setID(*link.ID());
    if (link.kind())
        row.setKind(*link.kind());
    row.setContent_ID(content->ID().toString());
    return campaign.repository()->insertLink(row);
}

} // namespace StructController
