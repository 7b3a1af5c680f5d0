#include "QuickHtmlEditorModel.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/QuickHTMLLinkManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsStyles.h"
#include "ui/campaign/builder/ModuleContentEditionViewController.h"

QuickHtmlEditorModel::QuickHtmlEditorModel(std::shared_ptr<CampaignManager> campaign, bool isSendA)
    : m_campaign(std::move(campaign))
    , m_isSendA(isSendA)
{
}

std::shared_ptr<CampaignSendEntity> QuickHtmlEditorModel::send() const
{
    const auto owner = campaign();
    return owner ? (m_isSendA ? owner->sendA() : owner->sendB()) : nullptr;
}

std::shared_ptr<CampaignContentEntity> QuickHtmlEditorModel::content() const
{
    const auto owner = campaign();
    return owner ? (m_isSendA ? owner->sendAhtmlContent() : owner->sendBhtmlContent()) : nullptr;
}

bool QuickHtmlEditorModel::canWrite() const
{
    const auto owner = campaign();
    if (!owner || !owner->metadata() || !owner->repository() || !send() || !content())
        return false;
    // The metadata's State is an enumeration its file always holds (0 when written without one).
    return owner->metadata()->State() == 0;
}

QString QuickHtmlEditorModel::editorFolder() const
{
    const auto owner = campaign();
    const auto edited = send();
    return owner && edited ? owner->imageFolderWithSendID(edited->ID().toString(), 1, 1) : QString();
}

QList<std::pair<QString, QString>> QuickHtmlEditorModel::recipientFields() const
{
    const auto owner = campaign();
    return owner ? ModuleContentEditionViewController::recipientFieldsOf(*owner) : QList<std::pair<QString, QString>>();
}

QString QuickHtmlEditorModel::storedHtml() const
{
    const auto owner = campaign();
    const auto edited = send();
    if (!owner || !edited)
        return {};
    return owner->correctHTMLFileForSend(*edited, 1).value_or(QString());
}

bool QuickHtmlEditorModel::record(const QString& html)
{
    if (!canWrite())
        return false;
    const auto owner = campaign();
    const auto edited = send();
    const auto editedContent = content();
    Error error;
    bool recorded = owner->recordHTMLClassicFileForSend(*edited, html, *editedContent, &error);
    if (!recorded)
        QV_LOG_ERROR("QuickHTMLViewController : the message could not be recorded: %1", error.description());
    if (!QuickHTMLLinkManager::careOfLinkWithHTML(html, *editedContent, *owner->repository())) {
        QV_LOG_ERROR("QuickHTMLViewController : the links of the message could not be stored");
        recorded = false;
    }
    return recorded;
}

void QuickHtmlEditorModel::linkRowFor(const QuickHtmlDocument::LinkElement& link, LinkRow done)
{
    if (!canWrite())
        return done(nullptr, {});
    struct Found
    {
        std::shared_ptr<CampaignLinkEntity> row;
        QList<std::pair<QString, QString>> fields;
    };
    auto found = std::make_shared<Found>();
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [found, link, contentId = content()->ID().toString()](CampaignManager& owner) {
            found->fields = ModuleContentEditionViewController::recipientFieldsOf(owner);
            CampaignRepository& db = *owner.repository();
            QList<std::shared_ptr<CampaignLinkEntity>> rows;
            if (!db.linkEntitiesWhereContentID(contentId, rows))
                return false;
            const QString wanted = link.xpath.toUpper();
            for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                if ((*it)->XPath().toUpper() == wanted) {
                    found->row = *it;
                    return true;
                }
            }
            auto row = QuickHTMLLinkManager::defaultLinkWithURL(link.href, link.xpath, contentId);
            if (!db.insertLink(*row))
                return false;
            found->row = row;
            return true;
        },
        [found, done](bool) { done(found->row, found->fields); });
}

void QuickHtmlEditorModel::saveLink(const CampaignLinkEntity& row, std::function<void(bool saved)> done)
{
    if (!canWrite()) {
        if (done)
            done(false);
        return;
    }
    // Bound values, the tracking identifier written NULL when the link is not tracked.
    const QVariant tracking = row.value(QStringLiteral("TrackingID"));
    const QVariantList values{row.URL(), row.Kind(), tracking.isNull() ? QVariant() : tracking, row.ID()};
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [values](CampaignManager& owner) {
            return owner.repository()->executeInOneTransaction(
                {{QStringLiteral("UPDATE Link SET URL = ?, Kind = ?, TrackingID = ? WHERE ID = ?"), values}});
        },
        std::move(done));
}

std::shared_ptr<CampaignObjectEntity> QuickHtmlEditorModel::objectRowFor(const QuickHtmlDocument::ImageElement& image)
{
    if (!canWrite())
        return nullptr;
    CampaignRepository& db = *campaign()->repository();
    const QString sendId = send()->ID().toString();
    const QList<std::shared_ptr<CampaignObjectEntity>> rows = db.objectsWhereSendID(sendId);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if ((*it)->XPath() == image.xpath)
            return *it;
    }
    const QString file = HTMLutils::filenameFromPath(image.data.src.value_or(QString()));
    if (!file.isEmpty()) {
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if ((*it)->URI() == file)
                return *it;
        }
    }
    auto row = std::make_shared<CampaignObjectEntity>();
    row->setID(UUIDShort::UUIDShortString());
    row->setStorageType(1);
    row->setSourceType(1);
    row->setSend_ID(sendId);
    return db.insertObject(*row) ? row : nullptr;
}

bool QuickHtmlEditorModel::saveObject(const CampaignObjectEntity& row)
{
    return canWrite() && campaign()->repository()->updateObject(row);
}

bool QuickHtmlEditorModel::recordImport(const QString& id, const QString& uri)
{
    if (!canWrite())
        return false;
    CampaignObjectEntity row;
    row.setID(id);
    row.setSourceType(1);
    row.setStorageType(1);
    row.setSend_ID(send()->ID().toString());
    row.setURI(uri);
    return campaign()->repository()->insertObject(row);
}
