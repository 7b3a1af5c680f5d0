#include "BuilderModuleObjects.h"

#include "CampaignRepository.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsDocument.h"
#include "html/LinkMergeTag.h"
#include "storage/QV_db.h"
#include "templates/ModelingData.h"
#include "templates/TemplatePaths.h"

#include <QFile>
#include <QUrl>

namespace BuilderModuleObjects {

namespace {

const QStringList kImageFolders{QStringLiteral("OriginalImages"), QStringLiteral("ModifiedImages"), QString()};

// The plain file name an image source names, without its cache-busting suffix.
QString imageFileName(const QString& source)
{
    const QString address = HTMLutils::removeRand(source);
    if (address.isEmpty())
        return {};
    return TemplatePaths::safeFileName(QUrl(address).path());
}

QString folderFor(const QString& base, const QString& sub)
{
    return sub.isEmpty() ? base : base + u'/' + sub;
}

QString sendFilter(const QString& column, const QString& owner, const QString& identifier)
{
    return QStringLiteral("%1 = %2 AND ID = %3").arg(column, QV_db::db_escape(owner), QV_db::db_escape(identifier));
}

} // namespace

QString Context::imageFolder() const
{
    if (modeling)
        return modeling->templateObject->workFolder();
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

ImageCopy copyImage(const Context& context, const QString& source)
{
    const QString name = imageFileName(source);
    if (name.isEmpty())
        return {};
    ImageCopy copy;
    copy.guid = UUIDShort::UUIDShortString();
    copy.src = QStringLiteral("obj-%1-%2").arg(copy.guid, StringAdditions::getOriginalImageNameFromImageName(name));

    if (context.isModeling()) {
        Template& entry = *context.modeling->templateObject;
        const auto& settings = context.modeling->wizardProperties.settings;
        if (entry.repo)
            entry.repo->insertImages({QVariantMap{
                {QStringLiteral("ID"), copy.guid},
                {QStringLiteral("Filename"), copy.src},
                {QStringLiteral("TemplateContent_ID"), settings ? QVariant(settings->ID()) : QVariant()}}});
    } else if (context.campaign) {
        const auto original = context.campaign->getFirstObject(
            sendFilter(QStringLiteral("Send_id"), context.sendID, StringAdditions::getIdFromImageName(name)));
        CampaignObjectEntity row;
        row.setID(copy.guid);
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
    const QString base = context.imageFolder();
    for (const QString& sub : kImageFolders) {
        const QString folder = folderFor(base, sub);
        const QString from = TemplatePaths::fileInside(folder, name);
        const QString to = TemplatePaths::fileInside(folder, copy.src);
        if (!from.isEmpty() && !to.isEmpty())
            QFile::copy(from, to); // a missing file or an existing target is left alone
    }
    return copy;
}

QString copyLink(const Context& context, const QString& qvtag)
{
    LinkMergeTag tag = qvtag.isEmpty() ? LinkMergeTag() : LinkMergeTag::withQVtagString(qvtag);
    const QString identifier = UUIDShort::UUIDShortString();
    if (!context.isModeling() && context.campaign) {
        const auto original = context.campaign->getFirstLink(
            sendFilter(QStringLiteral("Content_id"), context.contentID, tag.ID().value_or(QString())));
        CampaignLinkEntity row;
        row.setID(identifier);
        if (original) {
            for (const char* column :
                 {"DisplayName", "TrackingID", "Kind", "URL", "GoogleAnalyticsContent", "Content_ID"})
                row.setValue(QString::fromLatin1(column), original->value(QString::fromLatin1(column)));
        }
        context.campaign->insertLink(row);
    }
    tag.setID(identifier);
    return tag.htmlTagString();
}

void destroyImage(const Context& context, const QString& source)
{
    const QString name = imageFileName(source);
    if (name.isEmpty())
        return;
    const QString base = context.imageFolder();
    for (const QString& sub : kImageFolders) {
        const QString path = TemplatePaths::fileInside(folderFor(base, sub), name);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    const QString identifier = StringAdditions::getIdFromImageName(name);
    if (context.isModeling()) {
        const auto& repo = context.modeling->templateObject->repo;
        if (const auto row =
                repo ? repo->getFirstImage(QStringLiteral("ID = %1").arg(QV_db::db_escape(identifier))) : nullptr)
            repo->deleteImage(*row);
    } else if (context.campaign) {
        if (const auto row =
                context.campaign->getFirstObject(sendFilter(QStringLiteral("Send_id"), context.sendID, identifier)))
            context.campaign->deleteObject(*row);
    }
}

void destroyLink(const Context& context, const QString& qvtag)
{
    if (!context.campaign)
        return;
    const LinkMergeTag tag = LinkMergeTag::withQVtagString(qvtag);
    if (const auto row = context.campaign->getFirstLink(
            sendFilter(QStringLiteral("Content_id"), context.contentID, tag.ID().value_or(QString()))))
        context.campaign->deleteLink(*row);
}

const QStringList& allModuleTableClasses()
{
    static const QStringList classes{QStringLiteral("table_x4"),     QStringLiteral("table_x3"),
                                     QStringLiteral("table_x2"),     QStringLiteral("table_x1"),
                                     QStringLiteral("img_table_x4"), QStringLiteral("img_table_x3"),
                                     QStringLiteral("img_table_x2"), QStringLiteral("img_table_x1"),
                                     QStringLiteral("table_x2_25"),  QStringLiteral("table_x2_75")};
    return classes;
}

float percentForClassname(const QString& className)
{
    static const QHash<QString, int> percents{
        {QStringLiteral("table_x1"), 100},     {QStringLiteral("table_x2"), 50},
        {QStringLiteral("table_x3"), 33},      {QStringLiteral("table_x4"), 25},
        {QStringLiteral("img_table_x1"), 100}, {QStringLiteral("img_table_x2"), 50},
        {QStringLiteral("img_table_x3"), 33},  {QStringLiteral("img_table_x4"), 25},
        {QStringLiteral("table_x2_25"), 33},   {QStringLiteral("table_x2_75"), 66}};
    return float(percents.value(className, 0)) / 100.0f;
}

} // namespace BuilderModuleObjects
