/*
 * Reads and stores the rows and HTML of one send, refusing writes unless the campaign can be
 * edited. The writing methods check canWrite first, then take what they need from the live rows as
 * copies or plain values, and hand a function to BuilderRowWrites that works on those alone. That
 * function reports success as a bool, which goes to `done`, except in the two row lookups, where
 * the row travels in a shared holder and a null row means failure. The campaign is held weakly, so
 * send() and content() are fetched afresh and can be null.
 */
#include "QuickHtmlEditorModel.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/QuickHTMLLinkManager.h"
#include "campaignmanager/RecipientFieldChoices.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/HTMLutilsStyles.h"

// The shared pointer is turned into a weak one, so the model does not keep the campaign alive.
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

// Besides the state, this checks that the campaign, its repository, the send and the content
// exist. The writing methods rely on that when they use send() and content() without a null test
// of their own, so the check has to stay ahead of those uses.
bool QuickHtmlEditorModel::canWrite() const
{
    const auto owner = campaign();
    if (!owner || !owner->metadata() || !owner->repository() || !send() || !content())
        return false;
    // The metadata's State is an enumeration its file always holds (0 when written without one).
    return owner->metadata()->State() == 0;
}

// Empty when the campaign or the send is gone, so a caller has to test the result before building
// a path from it.
QString QuickHtmlEditorModel::editorFolder() const
{
    const auto owner = campaign();
    const auto edited = send();
    return owner && edited ? owner->imageFolderWithSendID(edited->ID().toString(), 1, 1) : QString();
}

void QuickHtmlEditorModel::recipientFields(std::function<void(RecipientFieldChoices::Fields)> done) const
{
    // A missing send is passed on as an empty identifier instead of ending the call here, so that
    // `done` is left to the reader in that case too.
    const auto edited = send();
    RecipientFieldChoices::read(campaign(), edited ? edited->ID().toString() : QString(), std::move(done));
}

// Read directly in the call and returned, without going through the queue. A missing file and a
// missing campaign look the same to the caller: an empty string.
QString QuickHtmlEditorModel::storedHtml() const
{
    const auto owner = campaign();
    const auto edited = send();
    if (!owner || !edited)
        return {};
    return owner->correctHTMLFileForSend(*edited, 1).value_or(QString());
}

void QuickHtmlEditorModel::record(const QString& html, std::function<void(bool recorded)> done)
{
    if (!canWrite()) {
        if (done)
            done(false);
        return;
    }
    // The queue works on its own copies of the rows: the pages edit theirs.
    auto edited = std::dynamic_pointer_cast<CampaignSendEntity>(send()->copyWithZone());
    auto editedContent = std::dynamic_pointer_cast<CampaignContentEntity>(content()->copyWithZone());
    if (!edited || !editedContent) {
        if (done)
            done(false);
        return;
    }
    // The copies get the identifiers of their originals explicitly, so that the queued write is
    // about the same send and content.
    edited->setID(send()->ID());
    editedContent->setID(content()->ID());
    BuilderRowWrites::write(
        campaign(), edited->ID().toString(),
        [html, edited, editedContent](CampaignManager& owner) {
            Error error;
            bool recorded = owner.recordHTMLClassicFileForSend(*edited, html, *editedContent, &error);
            if (!recorded)
                QV_LOG_ERROR("QuickHTMLViewController : the message could not be recorded: %1", error.description());
            // The links are brought in line even when recording the file has failed: the two steps
            // are independent, each logs its own failure, and either one makes the result false.
            if (!owner.repository() ||
                !QuickHTMLLinkManager::careOfLinkWithHTML(html, *editedContent, *owner.repository())) {
                QV_LOG_ERROR("QuickHTMLViewController : the links of the message could not be stored");
                recorded = false;
            }
            return recorded;
        },
        std::move(done));
}

void QuickHtmlEditorModel::linkRowFor(const QuickHtmlDocument::LinkElement& link, LinkRow done)
{
    if (!canWrite())
        return done(nullptr, {});
    // Filled on the queue and read in the final callback. Shared ownership keeps it alive between
    // the two, after this method has returned.
    struct Found
    {
        std::shared_ptr<CampaignLinkEntity> row;
        QList<std::pair<QString, QString>> fields;
    };
    auto found = std::make_shared<Found>();
    // The content's identifier is captured as a string, so the queued function does not touch the
    // live content row.
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [found, link, contentId = content()->ID().toString()](CampaignManager& owner) {
            found->fields = RecipientFieldChoices::of(owner);
            CampaignRepository& db = *owner.repository();
            QList<std::shared_ptr<CampaignLinkEntity>> rows;
            if (!db.linkEntitiesWhereContentID(contentId, rows))
                return false;
            // Both sides are upper-cased, so "/html[1]/body[1]/a[1]" finds a row stored as
            // "/HTML[1]/BODY[1]/A[1]". The search runs from the end so that the last of several
            // matching rows wins.
            const QString wanted = link.xpath.toUpper();
            for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                if ((*it)->XPath().toUpper() == wanted) {
                    found->row = *it;
                    return true;
                }
            }
            auto row = QuickHTMLLinkManager::defaultLinkWithURL(link.href, link.xpath, contentId);
            // The row is handed over only once it is stored; a failed insert leaves `found->row`
            // null, which is how the caller learns of it.
            if (!db.insertLink(*row))
                return false;
            found->row = row;
            // The success flag is ignored because the null row already tells of a failure. The
            // fields were read first and can be filled even then.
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
    // The order must follow the placeholders of the statement: address, kind, tracking, then the
    // identifier for the WHERE. The values are taken now, so later changes to the row do not reach
    // the queued write.
    const QVariantList values{row.URL(), row.Kind(), tracking.isNull() ? QVariant() : tracking, row.ID()};
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [values](CampaignManager& owner) {
            return owner.repository()->executeInOneTransaction(
                {{QStringLiteral("UPDATE Link SET URL = ?, Kind = ?, TrackingID = ? WHERE ID = ?"), values}});
        },
        std::move(done));
}

void QuickHtmlEditorModel::objectRowFor(const QuickHtmlDocument::ImageElement& image, ObjectRow done)
{
    if (!canWrite())
        return done(nullptr);
    auto found = std::make_shared<std::shared_ptr<CampaignObjectEntity>>();
    const QString sendId = send()->ID().toString();
    BuilderRowWrites::write(
        campaign(), sendId,
        [found, sendId, xpath = image.xpath,
         file = HTMLutils::filenameFromPath(image.data.src.value_or(QString()))](CampaignManager& owner) {
            CampaignRepository& db = *owner.repository();
            const QList<std::shared_ptr<CampaignObjectEntity>> rows = db.objectsWhereSendID(sendId);
            // The location is tried over all rows before any file name is, so a row at the right
            // place wins over a later row that merely has the same file. Unlike for links, letter
            // case counts here.
            for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                if ((*it)->XPath() == xpath) {
                    *found = *it;
                    return true;
                }
            }
            // Without this test, an image with no file name would match any row whose URI is
            // empty.
            if (!file.isEmpty()) {
                for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                    if ((*it)->URI() == file) {
                        *found = *it;
                        return true;
                    }
                }
            }
            // The new row has no location or URI yet, so a later lookup for the same image cannot
            // find it until one of them is stored in it.
            auto row = std::make_shared<CampaignObjectEntity>();
            row->setID(UUIDShort::UUIDShortString());
            row->setStorageType(1);
            row->setSourceType(1);
            row->setSend_ID(sendId);
            if (!db.insertObject(*row))
                return false;
            *found = row;
            return true;
        },
        [found, done](bool) { done(*found); });
}

// The caller's row is copied before queueing, so it can go on being edited while the write waits.
// A copy that cannot be made is reported as a failed save.
void QuickHtmlEditorModel::saveObject(const CampaignObjectEntity& row, std::function<void(bool saved)> done)
{
    auto copy = std::dynamic_pointer_cast<CampaignObjectEntity>(row.copyWithZone());
    if (!canWrite() || !copy) {
        if (done)
            done(false);
        return;
    }
    copy->setID(row.ID());
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [copy](CampaignManager& owner) { return owner.repository()->updateObject(*copy); }, std::move(done));
}

void QuickHtmlEditorModel::recordImport(const QString& id, const QString& uri, std::function<void(bool recorded)> done)
{
    if (!canWrite()) {
        if (done)
            done(false);
        return;
    }
    CampaignObjectEntity row;
    row.setID(id);
    row.setSourceType(1);
    row.setStorageType(1);
    row.setSend_ID(send()->ID().toString());
    row.setURI(uri);
    // The row is captured by value, and `mutable` makes that copy non-const for insertObject.
    BuilderRowWrites::write(
        campaign(), send()->ID().toString(),
        [row](CampaignManager& owner) mutable { return owner.repository()->insertObject(row); }, std::move(done));
}
