#include "AttachmentsModel.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/ChunkedFileCopy.h"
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
    m_rows.clear();
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (campaign && sendRow && campaign->repository()) {
        const QDir folder(campaign->sendPath(*sendRow));
        campaign->repository()->enumerateAttachmentsWhereSendID(sendRow->ID().toString(), [&](const QVariantMap& row) {
            QVariantMap record = row;
            const QFileInfo copy(
                folder.filePath(QStringLiteral("att-%1-%2").arg(row.value(kID).toString(), shownName(row))));
            if (copy.isFile())
                record.insert(kSize, copy.size());
            else
                QV_LOG_ERROR("StorageViewController load error finding file size : %1 is missing", copy.filePath());
            m_rows.append(record);
        });
    }
    emit changed();
}

QString AttachmentsModel::countText() const
{
    const qsizetype count = m_rows.size();
    return QStringLiteral("%1 %2").arg(count).arg(
        Strings::text(count > 1 ? QStringLiteral("UcCampAttachment_Files") : QStringLiteral("UcCampAttachment_File")));
}

bool AttachmentsModel::addAttachment(const QString& path)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (m_copying || !isEditable() || !campaign || !sendRow)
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
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    QPointer<AttachmentsModel> self(this);
    const auto cancel = m_cancel;
    runInBackground([self, cancel, id, path, destination] {
        const auto report = [self](double done) {
            QMetaObject::invokeMethod(
                qApp,
                [self, done] {
                    if (self)
                        emit self->progress(done);
                },
                Qt::QueuedConnection);
        };
        const QString error = ChunkedFileCopy::copy(path, destination, *cancel, report);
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

void AttachmentsModel::cancelCopy()
{
    if (m_cancel)
        *m_cancel = true;
}

void AttachmentsModel::copyEnded(const QString& id, const QString& path, const QString& destination,
                                 const QString& error)
{
    m_copying = false;
    m_cancel.reset();
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!error.isEmpty() || !campaign || !sendRow || !campaign->repository()) {
        QV_LOG_DEBUG("ATTACHMENT COPY FAILED - %1", error);
        emit failed(Error::withDescription(
            QStringLiteral("Attachments"), 1,
            Strings::text(QStringLiteral("UcCampAttachment_CopyFailed")).arg(QFileInfo(path).fileName(), error)));
        return;
    }
    CampaignAttachmentEntity entity;
    entity.setID(id);
    entity.setURI(path);
    entity.setSend_ID(sendRow->ID().toString());
    if (!campaign->repository()->insertAttachment(entity)) {
        QFile::remove(destination);
        emit failed(Error::withDescription(QStringLiteral("Attachments"), 2,
                                           Strings::text(QStringLiteral("UcCampAttachment_CopyFailed"))
                                               .arg(QFileInfo(path).fileName(), QStringLiteral("database"))));
        return;
    }
    QV_LOG_INFO("1 attachment added");
    load();
    emit added();
}

bool AttachmentsModel::deleteAttachment(int index)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!isEditable() || !campaign || !sendRow || !campaign->repository() || index < 0 || index >= m_rows.size())
        return false;
    const QVariantMap row = m_rows[index];
    const QString copy = QDir(campaign->sendPath(*sendRow))
                             .filePath(QStringLiteral("att-%1-%2").arg(row.value(kID).toString(), shownName(row)));
    // The row goes first: a refused row keeps the attachment whole, its file with it,
    // where removing the file first would leave a row the send cannot attach.
    CampaignAttachmentEntity entity;
    entity.setID(row.value(kID).toString());
    if (!campaign->repository()->deleteAttachment(entity)) {
        QV_LOG_ERROR("ATTACHMENT DELETE FAILED - the row of %1 was refused, the attachment stays",
                     row.value(kID).toString());
        return false;
    }
    if (QFileInfo::exists(copy)) {
        QFile file(copy);
        // No row names the copy any more: a file left behind is only unused room.
        if (!file.remove())
            QV_LOG_WARN("ATTACHMENT COPY LEFT - %1 : %2", copy, file.errorString());
    }
    load();
    emit deleted();
    return true;
}

void AttachmentsModel::sortBy(int column, bool ascending)
{
    if (column != 0 && column != 1)
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const QVariantMap& a, const QVariantMap& b) {
        const bool less = column == 0 ? a.value(kURI).toString() < b.value(kURI).toString()
                                      : a.value(kSize).toLongLong() < b.value(kSize).toLongLong();
        const bool greater = column == 0 ? b.value(kURI).toString() < a.value(kURI).toString()
                                         : b.value(kSize).toLongLong() < a.value(kSize).toLongLong();
        return ascending ? less : greater;
    });
    emit changed();
}
