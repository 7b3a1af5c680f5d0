#include "StoragePopinModel.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/CategoriesTODO.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/StoreManager.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

namespace {

const QString kID = QStringLiteral("ID");
const QString kURI = QStringLiteral("URI");
const QString kSize = QStringLiteral("size");
const QString kStorage = QStringLiteral("StorageType");
const QString kSource = QStringLiteral("SourceType");

bool hasFile(const QVariantMap& row)
{
    return row.contains(kSize) && row.value(kSize).toLongLong() > 0;
}

} // namespace

StoragePopinModel::StoragePopinModel(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<StoreManager> store,
                                     bool isSendA, QObject* parent)
    : QObject(parent)
    , m_campaign(campaign)
    , m_store(store)
    , m_isSendA(isSendA)
{
}

bool StoragePopinModel::isEditable() const
{
    const auto campaign = m_campaign.lock();
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendEntity> StoragePopinModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

qint64 StoragePopinModel::editorUsed() const
{
    const auto campaign = m_campaign.lock();
    const auto content = campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
    return content ? content->EditorUsed().value_or(0) : 0;
}

QString StoragePopinModel::fileName(const QString& uri)
{
    const QString decoded = QUrl::fromPercentEncoding(uri.toUtf8());
    return decoded.mid(decoded.lastIndexOf(u'/') + 1);
}

QString StoragePopinModel::shownName(const QVariantMap& row)
{
    const QString uri = row.value(kURI).toString();
    // A picture written into the message itself has no file name: its kind says what it is.
    if (uri.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        const QString kind = uri.mid(5).section(u';', 0, 0).section(u',', 0, 0);
        return Strings::text(QStringLiteral("UcCampStorage_WrittenImage"))
            .arg(kind.isEmpty() ? QStringLiteral("image") : kind);
    }
    return row.value(kStorage).toLongLong() == External ? QUrl::fromPercentEncoding(uri.toUtf8()) : fileName(uri);
}

QList<int> StoragePopinModel::offeredKinds(const QVariantMap& row)
{
    if (row.value(kSource).toLongLong() == 2)
        return {Cloud, Embedded, External};
    return {Cloud, Embedded};
}

void StoragePopinModel::load()
{
    m_rows.clear();
    const auto campaign = m_campaign.lock();
    const auto row = send();
    if (!campaign || !row || !campaign->repository()) {
        emit changed();
        return;
    }
    const QString sendID = row->ID().toString();
    const QDir folder(campaign->imageFolderWithSendID(sendID, editorUsed()));
    campaign->repository()->enumerateObjectsWhereSendID(sendID, [&](const QVariantMap& object) {
        QVariantMap record = object;
        const QString id = object.value(kID).toString();
        const QFileInfo file(
            folder.filePath(QStringLiteral("obj-%1-%2").arg(id, fileName(object.value(kURI).toString()))));
        if (file.isFile() && file.isReadable())
            record.insert(kSize, file.size());
        else
            QV_LOG_ERROR("StorageViewController load error finding file size : %1 is missing", file.filePath());
        // A choice not saved yet stays chosen over the stored one.
        if (m_pending.contains(id))
            record.insert(kStorage, m_pending.value(id));
        m_rows.append(record);
    });
    emit changed();
}

int StoragePopinModel::missingCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const QVariantMap& row) { return !hasFile(row); }));
}

QString StoragePopinModel::warningText() const
{
    const int missing = missingCount();
    if (missing == 0)
        return QString();
    return Strings::text(missing == 1 ? QStringLiteral("UcCampStorage_DocHasLinks")
                                      : QStringLiteral("UcCampStorage_DocHasLinks_plural"))
        .replace(QStringLiteral("%@"), QString::number(missing));
}

quint64 StoragePopinModel::cloudSize() const
{
    quint64 total = 0;
    for (const QVariantMap& row : m_rows) {
        if (row.value(kStorage).toLongLong() == Cloud)
            total += quint64(std::max<qint64>(0, row.value(kSize).toLongLong()));
    }
    return total;
}

quint64 StoragePopinModel::cloudAllowance() const
{
    const auto store = m_store.lock();
    if (!store)
        return 0;
    const Store record = store->store();
    if (!record.license || !record.license->account)
        return 0;
    return quint64(std::max<qint64>(0, record.license->account->cloudImgLimit)) * 1024;
}

QString StoragePopinModel::sizeText() const
{
    QString text = QStringLiteral("%1 / %2 %3")
                       .arg(CategoriesTODO::verboseOctet(qint64(cloudSize())),
                            CategoriesTODO::verboseOctet(qint64(cloudAllowance())),
                            Strings::text(QStringLiteral("UcCampStorage_ObjectsInCloud")));
    if (isOverAllowance())
        text += Strings::text(QStringLiteral("UcCampStorage_ObjectsInCloudError"));
    return text;
}

void StoragePopinModel::setStorage(int row, int kind)
{
    if (row < 0 || row >= m_rows.size() || !offeredKinds(m_rows[row]).contains(kind))
        return;
    m_rows[row].insert(kStorage, kind);
    m_pending.insert(m_rows[row].value(kID).toString(), kind);
    emit changed();
}

void StoragePopinModel::setAllStorage(int kind)
{
    for (QVariantMap& row : m_rows) {
        row.insert(kStorage, kind);
        m_pending.insert(row.value(kID).toString(), kind);
    }
    emit changed();
}

bool StoragePopinModel::replaceImage(int index, const QString& path, Error* error)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    const auto fail = [error](const QString& description) {
        if (error)
            *error = Error::withDescription(QStringLiteral("StoragePopin"), 1, description);
        return false;
    };
    if (!isEditable() || !campaign || !sendRow || !campaign->repository() || index < 0 || index >= m_rows.size())
        return fail(QStringLiteral("The image cannot be replaced"));
    QImageReader reader(path);
    if (reader.read().isNull())
        return fail(Strings::text(QStringLiteral("UcCampStorage_NotAnImage")).arg(QFileInfo(path).fileName()));
    const QVariantMap row = m_rows[index];
    const QString id = row.value(kID).toString();
    const QString uri = QUrl::fromPercentEncoding(QUrl::fromLocalFile(path).toString().toUtf8());
    const qint64 editor = editorUsed();
    // The user picked the file: it may come into the campaign.
    CampaignManager::allowPickedImage(path);
    if (!campaign->copyImage(QUrl::fromLocalFile(path).toString(), id, editor, *sendRow))
        return fail(Strings::text(QStringLiteral("UcCampStorage_CopyFailed")).arg(QFileInfo(path).fileName()));
    if (fileName(row.value(kURI).toString()) != fileName(uri))
        campaign->removeImage(row.value(kURI).toString(), id, editor, *sendRow);

    QString previous = row.value(kURI).toString();
    auto object =
        campaign->repository()->getFirstObject(QStringLiteral("Send_ID=? AND ID=?"), {sendRow->ID().toString(), id});
    if (object) {
        previous = object->URI();
        object->setURI(uri);
        object->setSourceType(1);
        object->setStorageType(Cloud);
        if (!campaign->repository()->updateObject(*object))
            QV_LOG_ERROR("[STORAGE] the image %1 could not be written", id);
    }
    // The replaced image is a local cloud image now; the other rows keep the choices
    // made in the popin.
    m_pending.remove(id);
    load();
    emit imageEdited(id, uri, previous);
    return true;
}

int StoragePopinModel::relink(const QStringList& paths)
{
    int replaced = 0;
    for (const QString& path : paths) {
        const QString name = fileName(QUrl::fromLocalFile(path).toString());
        for (int index = 0; index < m_rows.size(); ++index) {
            if (fileName(m_rows[index].value(kURI).toString()) == name && replaceImage(index, path))
                ++replaced;
        }
    }
    return replaced;
}

bool StoragePopinModel::save()
{
    if (m_saved)
        return true;
    m_saved = true;
    const auto campaign = m_campaign.lock();
    if (!isEditable() || !campaign || !campaign->repository() || m_rows.isEmpty())
        return true;
    QList<QVariantMap> storages;
    storages.reserve(m_rows.size());
    for (const QVariantMap& row : std::as_const(m_rows))
        storages.append({{QStringLiteral("ID"), row.value(kID).toString()},
                         {QStringLiteral("StorageType"), row.value(kStorage).toLongLong()}});
    const bool written = campaign->repository()->updateObjectStorageTypes(storages);
    if (!written)
        QV_LOG_ERROR("[STORAGE] the storage kinds could not be written");
    else
        m_pending.clear();
    return written;
}

void StoragePopinModel::sortBy(int column, bool ascending)
{
    QString key;
    switch (column) {
    case 0:
        key = kURI;
        break;
    case 1:
        key = kSize;
        break;
    case 2:
        key = kStorage;
        break;
    default:
        return;
    }
    std::stable_sort(m_rows.begin(), m_rows.end(), [&key, ascending](const QVariantMap& a, const QVariantMap& b) {
        const QVariant left = a.value(key);
        const QVariant right = b.value(key);
        const bool less = key == kURI ? left.toString() < right.toString() : left.toLongLong() < right.toLongLong();
        const bool greater = key == kURI ? right.toString() < left.toString() : right.toLongLong() < left.toLongLong();
        return ascending ? less : greater;
    });
    emit changed();
}
