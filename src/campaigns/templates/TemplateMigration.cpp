/*
 * Carries a template into a campaign send: the design goes into the send's wizard content, and the
 * send's object rows are replaced by rows for the images in the template's HTML. The design and
 * the known image identifiers come from the template's database, the images from Content.html in
 * its folder. Without a database the design step is skipped and the object rows are still rebuilt.
 */
#include "TemplateMigration.h"

#include "TemplateRepository.h"
#include "campaigns/CampaignRepository.h"
#include "core/FilePath.h"
#include "core/StringAdditions.h"
#include "html/HTMLManagerLinks.h"
#include "storage/QV_db.h"

#include <QFile>
#include <QSet>

namespace TemplateMigration {

namespace {

void takeDesign(CampaignRepository& campaign, TemplateRepository& templateRepository, const QString& sendID)
{
    const auto design = templateRepository.getFirstTemplateContent(QString());
    const auto content =
        campaign.getFirstContent(QStringLiteral("Send_ID = %1 AND Kind = 1").arg(QV_db::db_escape(sendID)));
    // Without a design or a content row there is nothing to copy from or to, so the wizard content
    // stays unchanged.
    if (!design || !content)
        return;
    // The wizard row shares the content row's identifier; that is how an existing one is found and
    // what a new one is given.
    auto settings = campaign.getFirstWizardContent(QStringLiteral("ID = %1").arg(QV_db::db_escape(content->ID())));
    // Noted now because settings is non-null on both paths by the time insert or update is chosen.
    const bool isNew = !settings;
    if (isNew) {
        settings = std::make_shared<CampaignWizardContentEntity>();
        settings->setID(content->ID());
    }
    settings->takeDataFromTemplate(*design);
    if (isNew)
        campaign.insertWizardContent(*settings);
    else
        campaign.updateWizardContent(*settings);
}

} // namespace

void migrateTemplate(CampaignRepository& campaign, TemplateRepository* templateRepository, const QString& sendID,
                     const QString& templateFolder)
{
    if (templateRepository)
        takeDesign(campaign, *templateRepository, sendID);

    QList<std::shared_ptr<CampaignObjectEntity>> old;
    campaign.getAllObject(old, QStringLiteral("Send_ID = %1").arg(QV_db::db_escape(sendID)));
    for (const auto& row : old)
        campaign.deleteObject(*row);

    // Stays empty without a template database; the rows below then get no identifier from the
    // image names.
    QSet<QString> imageIDs;
    if (templateRepository) {
        QList<std::shared_ptr<TemplateImageEntity>> images;
        templateRepository->getAllImage(images);
        for (const auto& image : images)
            imageIDs.insert(image->ID().toString());
    }
    QFile file(templateFolder + QStringLiteral("/Content.html"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto images = HTMLManager::imagesFromHTML(QString::fromUtf8(file.readAll()));
    // A missing image list is treated like an empty one.
    for (const QVariantMap& image : images.value_or(QList<QVariantMap>())) {
        // For a source images/obj-7-logo.png the name is obj-7-logo.png. The identifier taken from
        // it is adopted when the template's Image table has it; otherwise the row keeps the ID it
        // was constructed with.
        const QString name = FilePath::lastComponent(image.value(QStringLiteral("src")).toString());
        const QString identifier = StringAdditions::getIdFromImageName(name);
        CampaignObjectEntity row;
        if (imageIDs.contains(identifier))
            row.setID(identifier);
        row.setSourceType(image.value(QStringLiteral("sourceType")).toLongLong());
        row.setStorageType(0);
        row.setUpdated(true);
        row.setUpdatedModified(true);
        row.setUpdatedOriginal(true);
        const QString original = image.value(QStringLiteral("qvsrc")).toString();
        // A qvsrc value wins; without one the original's name is derived from the image's file
        // name.
        row.setURI(original.isEmpty() ? StringAdditions::getOriginalImageNameFromImageName(name) : original);
        row.setSend_ID(sendID);
        campaign.insertObject(row);
    }
}

} // namespace TemplateMigration
