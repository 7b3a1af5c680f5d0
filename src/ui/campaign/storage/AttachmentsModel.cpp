/*
 * Keeps a list of attachment rows in step with the repository and with the copied files on disk.
 * Loading, adding and deleting each end in BuilderRowWrites::write with two lambdas: the first
 * works on the repository and fills a shared list, the second installs that list through setRows
 * and emits the outcome. Adding has a stage before that, a background file copy whose end is
 * posted back to copyEnded. The flags m_copying and m_deleting go up before the work starts and
 * come down before the outcome is signalled.
 */
#include "AttachmentsModel.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/ChunkedFileCopy.h"
#include "core/FailureReason.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include "core/Dispatch.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

const QString kID = QStringLiteral("ID");
const QString kURI = QStringLiteral("URI");
const QString kSize = QStringLiteral("size");

// The path under which a row's copy is looked for, sized and removed: ID "K7" with URI
// "/home/a/plan.pdf" gives "att-K7-plan.pdf" in the folder. It has to agree with
// CampaignManager::pathOfAttachment, which names the file addAttachment writes; otherwise a new
// copy would be listed without a size and left on disk by a delete.
QString attachmentCopyPath(const QString& folder, const QVariantMap& row)
{
    return QDir(folder).filePath(
        QStringLiteral("att-%1-%2").arg(row.value(kID).toString(), AttachmentsModel::shownName(row)));
}

// The send's rows with the size of each stored copy; on the campaign's queue.
QList<QVariantMap> storedAttachmentRows(CampaignManager& campaign, const QString& sendID, const QString& folder)
{
    QList<QVariantMap> rows;
    if (!campaign.repository())
        return rows;
    campaign.repository()->enumerateAttachmentsWhereSendID(sendID, [&](const QVariantMap& row) {
        QVariantMap record = row;
        const QFileInfo copy(attachmentCopyPath(folder, row));
        if (copy.isFile())
            record.insert(kSize, copy.size());
        else
            QV_LOG_ERROR("StorageViewController load error finding file size : %1 is missing", copy.filePath());
        rows.append(record);
    });
    return rows;
}

} // namespace

AttachmentsModel::AttachmentsModel(std::shared_ptr<CampaignManager> campaign, bool isSendA, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_isSendA(isSendA)
{
}

AttachmentsModel::~AttachmentsModel()
{
    cancelCopy();
}

// A draft is a State that is present and equal to 0. The null test comes first because a null
// QVariant also converts to 0 and would make a campaign without a state editable.
bool AttachmentsModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendEntity> AttachmentsModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

QString AttachmentsModel::shownName(const QVariantMap& row)
{
    return QFileInfo(row.value(kURI).toString()).fileName();
}

void AttachmentsModel::load()
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!campaign || !sendRow) {
        setRows({});
        return;
    }
    const QString sendID = sendRow->ID().toString();
    const QString folder = campaign->sendPath(*sendRow);
    auto rows = std::make_shared<QList<QVariantMap>>();
    const QPointer<AttachmentsModel> self(this);
    BuilderRowWrites::write(
        campaign, sendID,
        [rows, sendID, folder](CampaignManager& owner) {
            *rows = storedAttachmentRows(owner, sendID, folder);
            return true;
        },
        [self, rows](bool) {
            if (self)
                self->setRows(std::move(*rows));
        });
}

// The whole list is replaced in the order the repository gave, so an order set by sortBy is lost
// and row indexes taken earlier may no longer hold.
void AttachmentsModel::setRows(QList<QVariantMap> rows)
{
    m_rows = std::move(rows);
    emit changed();
}

QString AttachmentsModel::countText() const
{
    const qsizetype count = m_rows.size();
    return QStringLiteral("%1 %2").arg(
        InterfaceNumbers::count(count),
        Strings::text(count > 1 ? QStringLiteral("UcCampAttachment_Files") : QStringLiteral("UcCampAttachment_File")));
}

bool AttachmentsModel::addAttachment(const QString& path)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (isBusy() || !isEditable() || !campaign || !sendRow)
        return false;
    if (path.isEmpty()) {
        QV_LOG_DEBUG("MessAttachmentViewController filePath is nil");
        return false;
    }
    CampaignAttachmentEntity entity;
    const QString id = UUIDShort::UUIDShortString();
    entity.setID(id);
    entity.setURI(path);
    entity.setSend_ID(sendRow->ID().toString());
    const QString destination = campaign->pathOfAttachment(entity, *sendRow);
    m_copying = true;
    // A fresh flag for each copy: cancelling an earlier one cannot stop this one. The worker holds
    // its own reference, since copyEnded resets the member and the model may be destroyed while
    // the copy still runs.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    QPointer<AttachmentsModel> self(this);
    const auto cancel = m_cancel;
    runInBackground([self, cancel, id, path, destination] {
        const auto report = [self](double done) {
            // Posted to the application object, as the model may be gone by then; self is tested
            // inside the posted call, right before the signal.
            QMetaObject::invokeMethod(
                qApp,
                [self, done] {
                    if (self)
                        emit self->progress(done);
                },
                Qt::QueuedConnection);
        };
        const QString error = ChunkedFileCopy::copy(path, destination, *cancel, report);
        // Queued to the same object as the progress reports, so those posted earlier are delivered
        // before copyEnded runs.
        QMetaObject::invokeMethod(
            qApp,
            [self, id, path, destination, error] {
                if (self)
                    self->copyEnded(id, path, destination, error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// Raises the flag and returns without waiting; isCopying stays true at least until copyEnded runs.
// From then on the flag is gone, so a call made while the row is being written changes nothing.
void AttachmentsModel::cancelCopy()
{
    if (m_cancel)
        *m_cancel = true;
}

void AttachmentsModel::copyEnded(const QString& id, const QString& path, const QString& destination,
                                 const QString& error)
{
    m_cancel.reset();
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!error.isEmpty() || !campaign || !sendRow) {
        m_copying = false;
        QV_LOG_DEBUG("ATTACHMENT COPY FAILED - %1", error);
        // The file system's own words stay in the log; the person reads which side failed.
        const QFileInfo source(path);
        // The source is looked at again after the failure: if it can still be read, the copy
        // itself is blamed; if it has vanished or is unreadable, the source is.
        const QString reason = source.isFile() && source.isReadable() ? QStringLiteral("FailureReason_FileNotCopied")
                                                                      : QStringLiteral("FailureReason_FileUnreadable");
        emit failed(FailureReason::error(QStringLiteral("Attachments"), 1,
                                         QStringLiteral("UcCampAttachment_CopyFailed"),
                                         {source.fileName(), Strings::text(reason).arg(path)}));
        return;
    }
    // The copy stays "under way" until its row is written: another add or a delete
    // meanwhile is refused.
    const QString sendID = sendRow->ID().toString();
    const QString folder = campaign->sendPath(*sendRow);
    auto rows = std::make_shared<QList<QVariantMap>>();
    const QPointer<AttachmentsModel> self(this);
    BuilderRowWrites::write(
        campaign, sendID,
        [rows, id, path, destination, sendID, folder](CampaignManager& owner) {
            CampaignAttachmentEntity entity;
            entity.setID(id);
            entity.setURI(path);
            entity.setSend_ID(sendID);
            const bool inserted = owner.repository() && owner.repository()->insertAttachment(entity);
            // No row names a copy whose row was refused.
            if (!inserted)
                QFile::remove(destination);
            *rows = storedAttachmentRows(owner, sendID, folder);
            return inserted;
        },
        [self, rows, path](bool inserted) {
            if (!self)
                return;
            // The flag drops first: slots of changed, added or failed then see a model that is no
            // longer copying and can ask for the next change.
            self->m_copying = false;
            self->setRows(std::move(*rows));
            if (!inserted) {
                emit self->failed(FailureReason::error(
                    QStringLiteral("Attachments"), 2, QStringLiteral("UcCampAttachment_CopyFailed"),
                    {QFileInfo(path).fileName(),
                     Strings::text(QStringLiteral("FailureReason_AttachmentNotRecorded"))}));
                return;
            }
            QV_LOG_INFO("1 attachment added");
            emit self->added();
        });
}

bool AttachmentsModel::deleteAttachment(int index)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (isBusy() || !isEditable() || !campaign || !sendRow || index < 0 || index >= m_rows.size())
        return false;
    // Taken by value: the index counts in the list as sorted now, and sortBy or a load may reorder
    // m_rows before the queued lambda runs.
    const QVariantMap row = m_rows[index];
    const QString sendID = sendRow->ID().toString();
    const QString folder = campaign->sendPath(*sendRow);
    m_deleting = true;
    auto rows = std::make_shared<QList<QVariantMap>>();
    const QPointer<AttachmentsModel> self(this);
    BuilderRowWrites::write(
        campaign, sendID,
        [rows, row, sendID, folder](CampaignManager& owner) {
            // The row goes first: a refused row keeps the attachment whole, its file with it,
            // where removing the file first would leave a row the send cannot attach.
            CampaignAttachmentEntity entity;
            entity.setID(row.value(kID).toString());
            const bool removed = owner.repository() && owner.repository()->deleteAttachment(entity);
            if (!removed) {
                QV_LOG_ERROR("ATTACHMENT DELETE FAILED - the row of %1 was refused, the attachment stays",
                             row.value(kID).toString());
            } else if (const QString copy = attachmentCopyPath(folder, row); QFileInfo::exists(copy)) {
                QFile file(copy);
                // No row names the copy any more: a file left behind is only unused room.
                if (!file.remove())
                    QV_LOG_WARN("ATTACHMENT COPY LEFT - %1 : %2", copy, file.errorString());
            }
            *rows = storedAttachmentRows(owner, sendID, folder);
            // True even when the file could not be removed or was already missing: the row decides
            // the outcome, so deleted is emitted in both cases.
            return removed;
        },
        [self, rows](bool removed) {
            if (!self)
                return;
            self->m_deleting = false;
            self->setRows(std::move(*rows));
            if (!removed) {
                emit self->failed(FailureReason::error(QStringLiteral("Attachments"), 3,
                                                       QStringLiteral("UcCampAttachment_DeleteFailed")));
                return;
            }
            emit self->deleted();
        });
    return true;
}

// Sorts the rows held, without reading them again. Column 0 compares whole URIs, folders included,
// so "/a/z.pdf" comes before "/b/a.pdf"; column 1 compares sizes, and a row without one counts as
// 0. Equal rows keep their order, so sorting by column 0 and then by column 1 leaves files of the
// same size in URI order.
void AttachmentsModel::sortBy(int column, bool ascending)
{
    if (column != 0 && column != 1)
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const QVariantMap& a, const QVariantMap& b) {
        const bool less = column == 0 ? a.value(kURI).toString() < b.value(kURI).toString()
                                      : a.value(kSize).toLongLong() < b.value(kSize).toLongLong();
        // Descending swaps the operands instead of negating less: for two files of 100 bytes the
        // negation would be true both ways, which std::stable_sort does not allow.
        const bool greater = column == 0 ? b.value(kURI).toString() < a.value(kURI).toString()
                                         : b.value(kSize).toLongLong() < a.value(kSize).toLongLong();
        return ascending ? less : greater;
    });
    emit changed();
}
