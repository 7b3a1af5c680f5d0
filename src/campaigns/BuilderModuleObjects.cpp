/*
 * Turns the image sources and link tags found in a module's markup into file and row operations.
 * An image source is cut to a plain file name, which is then looked for in the three folders under
 * Context::imageFolder(), while the identifier inside that name leads to the database row. Copying
 * an image takes two steps: copyImageFiles makes the files and returns an ImageCopy, which then
 * goes to recordImageCopy for the row or to removeImageCopyFiles to undo the files. Links have no
 * files, so copyLink and destroyLink work on the tag and its row alone.
 */
#include "BuilderModuleObjects.h"

#include "CampaignRepository.h"
#include "core/Log.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsDocument.h"
#include "html/LinkMergeTag.h"
#include "templates/ModelingData.h"
#include "templates/TemplatePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace BuilderModuleObjects {

namespace {

// The null entry stands for the image folder itself, which folderFor returns without a trailing
// slash. Copy, undo and destroy all walk this list, so a folder added here is covered by the three
// of them.
const QStringList kImageFolders{QStringLiteral("OriginalImages"), QStringLiteral("ModifiedImages"), QString()};

// The plain file name an image source names, without its cache-busting suffix; none
// for an address of another scheme than a file's (a data or web address).
QString imageFileName(const QString& source)
{
    const QString address = HTMLutils::removeRand(source);
    if (address.isEmpty())
        return {};
    // A bare name has no scheme and passes, as does a file address; a source starting with "data:"
    // has the scheme "data" and gives no name. path() drops any query or fragment and decodes
    // percent escapes, so "my%20logo.png" is looked up on disk as "my logo.png".
    const QUrl url(address);
    if (!url.scheme().isEmpty() && url.scheme() != u"file")
        return {};
    return TemplatePaths::safeFileName(url.path());
}

QString folderFor(const QString& base, const QString& sub)
{
    return sub.isEmpty() ? base : base + u'/' + sub;
}

// The identifiers come from the document: they are bound, never written into the filter.
const QString kObjectOfSend = QStringLiteral("Send_id = ? AND ID = ?");
// Pairing the identifier with its owner keeps the lookup within the current content: a tag pasted
// from another content finds no row here.
const QString kLinkOfContent = QStringLiteral("Content_id = ? AND ID = ?");

} // namespace

QString Context::imageFolder() const
{
    // Modelling wins when both a template and a send folder are set. templateObject is
    // dereferenced unchecked, so it must be set whenever modeling is.
    if (modeling)
        return modeling->templateObject->workFolder();
    // Without this test an empty send folder would give "/Wizard", a folder at the root of the
    // file system.
    return sendFolder.isEmpty() ? QString() : sendFolder + QStringLiteral("/Wizard");
}

const QStringList& refreshedClasses()
{
    static const QStringList classes{QStringLiteral("module"),
                                     QStringLiteral("contenu"),
                                     QStringLiteral("editContenu"),
                                     QStringLiteral("contenuModule"),
                                     QStringLiteral("colone"),
                                     QStringLiteral("editImage"),
                                     QStringLiteral("editBouton"),
                                     QStringLiteral("social_mod"),
                                     QStringLiteral("editSocial"),
                                     QStringLiteral("table_x1"),
                                     QStringLiteral("table_x2"),
                                     QStringLiteral("table_x2_25"),
                                     QStringLiteral("table_x2_75"),
                                     QStringLiteral("table_x3"),
                                     QStringLiteral("table_x4"),
                                     QStringLiteral("table_niveau1"),
                                     QStringLiteral("table_niveau2"),
                                     QStringLiteral("img_float"),
                                     QStringLiteral("img_table_x1_float"),
                                     QStringLiteral("img_table_x2_float"),
                                     QStringLiteral("img_table_x1"),
                                     QStringLiteral("img_table_x2"),
                                     QStringLiteral("img_table_x3")};
    return classes;
}

std::optional<ImageCopy> copyImageFiles(const Context& context, const QString& source)
{
    const QString name = imageFileName(source);
    if (name.isEmpty())
        return ImageCopy();
    ImageCopy copy;
    copy.guid = UUIDShort::UUIDShortString();
    // With the identifier X7 and the original name logo.png the copy is named "obj-X7-logo.png".
    // Both values go into one arg() call, so a "%1" inside a file name is not substituted in its
    // turn.
    copy.src = QStringLiteral("obj-%1-%2").arg(copy.guid, StringAdditions::getOriginalImageNameFromImageName(name));
    const QString base = context.imageFolder();
    for (const QString& sub : kImageFolders) {
        const QString folder = folderFor(base, sub);
        const QString from = TemplatePaths::fileInside(folder, name);
        const QString to = TemplatePaths::fileInside(folder, copy.src);
        if (from.isEmpty() || to.isEmpty() || !QFileInfo::exists(from))
            continue; // a space without the image stays without it
        // QFile::copy does not overwrite, so an existing target counts as a failure too. The undo
        // covers all three folders because earlier turns of the loop may already have made files.
        if (!QFile::copy(from, to)) {
            QV_LOG_ERROR("BuilderModuleObjects : the image %1 could not be copied in %2", name, folder);
            removeImageCopyFiles(context, copy);
            return std::nullopt;
        }
    }
    return copy;
}

void recordImageCopy(const Context& context, const QString& source, const ImageCopy& copy)
{
    // An empty guid is how copyImageFiles says that there was no image to copy, so there is
    // nothing to record.
    if (copy.guid.isEmpty())
        return;
    if (context.isModeling()) {
        Template& entry = *context.modeling->templateObject;
        const auto& settings = context.modeling->wizardProperties.settings;
        if (entry.repo)
            entry.repo->insertImages({QVariantMap{
                {QStringLiteral("ID"), copy.guid},
                {QStringLiteral("Filename"), copy.src},
                {QStringLiteral("TemplateContent_ID"), settings ? QVariant(settings->ID()) : QVariant()}}});
    } else if (context.campaign) {
        // The source's row is found through the identifier held in its file name, within this
        // send.
        const auto original = context.campaign->getFirstObject(
            kObjectOfSend, {context.sendID, StringAdditions::getIdFromImageName(imageFileName(source))});
        CampaignObjectEntity row;
        // The row's key is the identifier that is also part of the new file name; destroyImage
        // receives just the name and gets back to the row through it.
        row.setID(copy.guid);
        // A source without a row still gets a new row for its copy, with these three columns left
        // unset.
        if (original) {
            row.setValue(QStringLiteral("SourceType"), original->value(QStringLiteral("SourceType")));
            row.setValue(QStringLiteral("StorageType"), original->value(QStringLiteral("StorageType")));
            row.setValue(QStringLiteral("URI"), original->value(QStringLiteral("URI")));
        }
        row.setUpdated(true);
        row.setUpdatedModified(true);
        row.setUpdatedOriginal(true);
        row.setSend_ID(context.sendID);
        context.campaign->insertObject(row);
    }
}

void removeImageCopyFiles(const Context& context, const ImageCopy& copy)
{
    if (copy.src.isEmpty())
        return;
    const QString base = context.imageFolder();
    for (const QString& sub : kImageFolders) {
        const QString path = TemplatePaths::fileInside(folderFor(base, sub), copy.src);
        // The result is ignored because a copy may exist in some of the folders and not in others.
        // Going through destroyImageFile would log an error for each absent file.
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

QString copyLink(const Context& context, const QString& qvtag)
{
    LinkMergeTag tag = qvtag.isEmpty() ? LinkMergeTag() : LinkMergeTag::withQVtagString(qvtag);
    // One identifier serves both the new row and the returned tag; destroyLink finds the row by
    // the tag's identifier, so the two must agree.
    const QString identifier = UUIDShort::UUIDShortString();
    if (!context.isModeling() && context.campaign) {
        const auto original =
            context.campaign->getFirstLink(kLinkOfContent, {context.contentID, tag.ID().value_or(QString())});
        CampaignLinkEntity row;
        row.setID(identifier);
        if (original) {
            // Content_ID comes along with the rest, which keeps the new row under the same
            // content, where kLinkOfContent looks for it. XPath is not carried over.
            for (const char* column :
                 {"DisplayName", "TrackingID", "Kind", "URL", "GoogleAnalyticsContent", "Content_ID"})
                row.setValue(QString::fromLatin1(column), original->value(QString::fromLatin1(column)));
        }
        context.campaign->insertLink(row);
    }
    // Must stay after the row lookup above, which still needs the source's identifier in the tag.
    tag.setID(identifier);
    return tag.htmlTagString();
}

void destroyImage(const Context& context, const QString& source)
{
    const QString name = imageFileName(source);
    if (name.isEmpty())
        return;
    const QString base = context.imageFolder();
    // Without an image folder the file step is skipped, but the row below is still removed. The
    // results of destroyImageFile are not looked at either, so a file that stays behind does not
    // keep its row.
    if (!base.isEmpty()) {
        for (const QString& sub : kImageFolders)
            destroyImageFile(folderFor(base, sub), name);
    }
    const QString identifier = StringAdditions::getIdFromImageName(name);
    if (context.isModeling()) {
        const auto& repo = context.modeling->templateObject->repo;
        if (const auto row = repo ? repo->getFirstImage(QStringLiteral("ID = ?"), {identifier}) : nullptr)
            repo->deleteImage(*row);
    } else if (context.campaign) {
        if (const auto row = context.campaign->getFirstObject(kObjectOfSend, {context.sendID, identifier}))
            context.campaign->deleteObject(*row);
    }
}

bool destroyImageFile(const QString& folder, const QString& fileName)
{
    const QString path = folder.isEmpty() ? QString() : TemplatePaths::fileInside(folder, fileName);
    // The name is compared with its cut form and refused when they differ. Cutting it silently
    // would turn "sub/logo.png" into "logo.png" and remove a different file from the one named.
    if (path.isEmpty() || TemplatePaths::safeFileName(fileName) != fileName) {
        QV_LOG_ERROR("CampaignFileManager destroyImageinSend ERROR %1",
                     QStringLiteral("refused to remove %1 from %2").arg(fileName, folder));
        return false;
    }
    QFile file(path);
    // A file that does not exist fails here as well, and is logged. The QFile object, rather than
    // the static remove, is what gives access to errorString().
    if (!file.remove()) {
        QV_LOG_ERROR("CampaignFileManager destroyImageinSend ERROR %1",
                     path + QStringLiteral(": ") + file.errorString());
        return false;
    }
    return true;
}

void destroyLink(const Context& context, const QString& qvtag)
{
    if (!context.campaign)
        return;
    const LinkMergeTag tag = LinkMergeTag::withQVtagString(qvtag);
    if (const auto row =
            context.campaign->getFirstLink(kLinkOfContent, {context.contentID, tag.ID().value_or(QString())}))
        context.campaign->deleteLink(*row);
}

const QStringList& allModuleTableClasses()
{
    // The same ten names are the keys of the table in percentForClassname; a class added here
    // alone would get a share of 0.
    static const QStringList classes{QStringLiteral("table_x4"),     QStringLiteral("table_x3"),
                                     QStringLiteral("table_x2"),     QStringLiteral("table_x1"),
                                     QStringLiteral("img_table_x4"), QStringLiteral("img_table_x3"),
                                     QStringLiteral("img_table_x2"), QStringLiteral("img_table_x1"),
                                     QStringLiteral("table_x2_25"),  QStringLiteral("table_x2_75")};
    return classes;
}

float percentForClassname(const QString& className)
{
    // The digits in a name are not its share: "table_x2_25" gives 0.33 and "table_x2_75" gives
    // 0.66. Thirds are whole percents rounded down, so three "table_x3" columns add up to 0.99.
    static const QHash<QString, int> percents{
        {QStringLiteral("table_x1"), 100},     {QStringLiteral("table_x2"), 50},
        {QStringLiteral("table_x3"), 33},      {QStringLiteral("table_x4"), 25},
        {QStringLiteral("img_table_x1"), 100}, {QStringLiteral("img_table_x2"), 50},
        {QStringLiteral("img_table_x3"), 33},  {QStringLiteral("img_table_x4"), 25},
        {QStringLiteral("table_x2_25"), 33},   {QStringLiteral("table_x2_75"), 66}};
    return float(percents.value(className, 0)) / 100.0f;
}

} // namespace BuilderModuleObjects
