/*
 * Reads the image rows of one send, lets their storage kinds be edited in memory and writes them
 * back through the builder row queue. `load`, `replace` and `save` share one shape: checks first,
 * then a callback that works on the campaign with captured values, then a second one that reaches
 * the model through a QPointer, since the model may be gone by then. A choice is kept twice, in
 * `m_rows` for display and in `m_pending` so that a reload can lay it over the stored kind. A
 * finished replacement drops its own pending choice and calls `load`, which brings the rows back
 * as stored.
 */
#include "StoragePopinModel.h"

#include "account/Account.h"
#include "account/License.h"
#include "account/Store.h"
#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/CategoriesTODO.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/StoreManager.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace {

const QString kID = QStringLiteral("ID");
const QString kURI = QStringLiteral("URI");
const QString kSize = QStringLiteral("size");
const QString kStorage = QStringLiteral("StorageType");
const QString kSource = QStringLiteral("SourceType");

// An absent size and a size of 0 both count as no file, so an empty image on disk is reported like
// a missing one.
bool hasFile(const QVariantMap& row)
{
    return row.contains(kSize) && row.value(kSize).toLongLong() > 0;
}

} // namespace

// Campaign and store are held weakly: the model does not keep them alive, so each use locks them
// first and has an answer ready for when they are gone.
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
    // A null state is refused before the conversion, because toLongLong() would turn it into 0 and
    // the campaign would pass for a draft.
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    return !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendEntity> StoragePopinModel::send() const
{
    const auto campaign = m_campaign.lock();
    return campaign ? (m_isSendA ? campaign->sendA() : campaign->sendB()) : nullptr;
}

// Gives 0 when the campaign, the content or its editor value is absent.
qint64 StoragePopinModel::editorUsed() const
{
    const auto campaign = m_campaign.lock();
    const auto content = campaign ? (m_isSendA ? campaign->sendAhtmlContent() : campaign->sendBhtmlContent()) : nullptr;
    return content ? content->EditorUsed().value_or(0) : 0;
}

QString StoragePopinModel::fileName(const QString& uri)
{
    // Decoding comes before the cut, so an encoded slash separates too: "a%2Fb%20c.png" gives "b
    // c.png". Without a slash lastIndexOf() is -1, the cut starts at 0 and the whole text is the
    // name.
    const QString decoded = QUrl::fromPercentEncoding(uri.toUtf8());
    return decoded.mid(decoded.lastIndexOf(u'/') + 1);
}

QString StoragePopinModel::shownName(const QVariantMap& row)
{
    const QString uri = row.value(kURI).toString();
    // A picture written into the message itself has no file name: its kind says what it is.
    if (uri.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        // "data:image/png;base64,AAAA" loses its first 5 characters, then all from the first
        // semicolon, leaving "image/png". The cut at the comma serves an address without
        // parameters: "data:,abc" leaves nothing, and the word "image" is used instead.
        const QString kind = uri.mid(5).section(u';', 0, 0).section(u',', 0, 0);
        return Strings::text(QStringLiteral("UcCampStorage_WrittenImage"))
            .arg(kind.isEmpty() ? QStringLiteral("image") : kind);
    }
    return row.value(kStorage).toLongLong() == External ? QUrl::fromPercentEncoding(uri.toUtf8()) : fileName(uri);
}

QList<int> StoragePopinModel::offeredKinds(const QVariantMap& row)
{
    // `replace` sets the source type to 1, so a replaced image no longer offers the external kind.
    if (row.value(kSource).toLongLong() == 2)
        return {Cloud, Embedded, External};
    return {Cloud, Embedded};
}

void StoragePopinModel::load()
{
    const auto campaign = m_campaign.lock();
    const auto row = send();
    // With nothing to read from, the rows are emptied and `changed` goes out before the method
    // returns, not later from the queue.
    if (!campaign || !row || !campaign->repository()) {
        m_rows.clear();
        emit changed();
        return;
    }
    // Each read takes the next number and its answer counts only if that is still the latest. If
    // reads 4 and 5 are both under way, the answer to 4 finds `m_loads` at 5 and is dropped, and
    // `m_loading` stays true until 5 is back.
    const quint64 generation = ++m_loads;
    m_loading = true;
    // The ID and the folder are worked out here and captured by value, so the queued work does not
    // touch the model.
    const QString sendID = row->ID().toString();
    const QString folder = campaign->imageFolderWithSendID(sendID, editorUsed());
    auto read = std::make_shared<QList<QVariantMap>>();
    const QPointer<StoragePopinModel> self(this);
    BuilderRowWrites::write(
        campaign, sendID,
        [read, sendID, folder](CampaignManager& campaign) {
            const QDir images(folder);
            campaign.repository()->enumerateObjectsWhereSendID(sendID, [&](const QVariantMap& object) {
                QVariantMap record = object;
                // The local copy is looked for by object ID and decoded file name: ID 12 with
                // "pics/a%20b.png" gives "obj-12-a b.png". Both values go into one arg() call, so
                // a "%1" or "%2" inside a file name is not taken for a placeholder.
                const QFileInfo file(
                    images.filePath(QStringLiteral("obj-%1-%2")
                                        .arg(object.value(kID).toString(), fileName(object.value(kURI).toString()))));
                if (file.isFile() && file.isReadable())
                    record.insert(kSize, file.size());
                else
                    QV_LOG_ERROR("StorageViewController load error finding file size : %1 is missing", file.filePath());
                read->append(record);
            });
            return true;
        },
        [self, generation, read](bool) {
            if (!self || generation != self->m_loads)
                return;
            self->m_loading = false;
            // A choice not saved yet stays chosen over the stored one.
            for (QVariantMap& record : *read) {
                const QString id = record.value(kID).toString();
                if (self->m_pending.contains(id))
                    record.insert(kStorage, self->m_pending.value(id));
            }
            self->m_rows = std::move(*read);
            emit self->changed();
        });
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
        .replace(QStringLiteral("%@"), InterfaceNumbers::count(missing));
}

// Goes by the kinds now chosen, saved or not, so the total follows each choice in the popin. A row
// without a size adds 0.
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
    // An allowance of 0 stands for an unknown account, and `isOverAllowance` is then true as soon
    // as one cloud image has a size.
    if (!record.license || !record.license->account)
        return 0;
    // A negative limit becomes 0 before the cast, which would otherwise wrap it to a huge number.
    // A limit of 2048 gives 2097152 bytes.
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
    // Kept by object ID, not by row number, because sorting and reloading move the rows.
    m_pending.insert(m_rows[row].value(kID).toString(), kind);
    emit changed();
}

void StoragePopinModel::setAllStorage(int kind)
{
    for (QVariantMap& row : m_rows) {
        row.insert(kStorage, kind);
        m_pending.insert(row.value(kID).toString(), kind);
    }
    // Sent once after the loop, so listeners see the rows with the new kind already set
    // throughout.
    emit changed();
}

bool StoragePopinModel::replaceImage(int index, const QString& path)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    const QVariantMap& row = m_rows[index];
    return replace({{row.value(kID).toString(), row.value(kURI).toString(), path}});
}

int StoragePopinModel::relink(const QStringList& paths)
{
    QList<Replacement> replacements;
    for (const QString& path : paths) {
        // The path goes through a URL so that both sides are decoded by `fileName` before they are
        // compared: a picked "a b.png" matches a row stored as "pics/a%20b.png". The comparison is
        // case-sensitive.
        const QString name = fileName(QUrl::fromLocalFile(path).toString());
        for (const QVariantMap& row : std::as_const(m_rows)) {
            if (fileName(row.value(kURI).toString()) == name)
                replacements.append({row.value(kID).toString(), row.value(kURI).toString(), path});
        }
    }
    // The number counts replacements accepted for the queue; a file can still be refused later
    // through `imageRefused`.
    return replace(replacements) ? int(replacements.size()) : 0;
}

bool StoragePopinModel::replace(const QList<Replacement>& replacements)
{
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    // These refusals come before `m_replacing` is set, so a false answer changes no state and
    // sends no signal. One batch runs at a time.
    if (replacements.isEmpty() || m_replacing || !isEditable() || !campaign || !sendRow || !campaign->repository())
        return false;
    m_replacing = true;
    const qint64 editor = editorUsed();
    // The user picked the files: they may come into the campaign.
    for (const Replacement& replacement : replacements)
        CampaignManager::allowPickedImage(replacement.path);
    // Carries the result for one image from the queued work to the closing callback, where
    // `refusal` decides which signal is sent.
    struct Outcome
    {
        QString id;
        QString uri;
        QString previous;
        // The text key of a refusal, and the file it names; empty when replaced.
        QString refusal;
        QString shown;
    };
    auto outcomes = std::make_shared<QList<Outcome>>();
    const QPointer<StoragePopinModel> self(this);
    BuilderRowWrites::write(
        campaign, sendRow->ID().toString(),
        [outcomes, replacements, editor, sendRow](CampaignManager& campaign) {
            bool all = true;
            for (const Replacement& replacement : replacements) {
                Outcome outcome{replacement.id, {}, replacement.uri, {}, QFileInfo(replacement.path).fileName()};
                QImageReader reader(replacement.path);
                const QString url = QUrl::fromLocalFile(replacement.path).toString();
                // The picture is decoded in full, so a file that merely has an image's extension
                // is refused before anything is copied.
                if (reader.read().isNull()) {
                    outcome.refusal = QStringLiteral("UcCampStorage_NotAnImage");
                } else if (!campaign.copyImage(url, replacement.id, editor, *sendRow)) {
                    outcome.refusal = QStringLiteral("UcCampStorage_CopyFailed");
                } else {
                    outcome.uri = QUrl::fromPercentEncoding(url.toUtf8());
                    // `load` finds local files by ID and name, so with an unchanged name removing
                    // the old image could take away the copy just made.
                    if (fileName(replacement.uri) != fileName(outcome.uri))
                        campaign.removeImage(replacement.uri, replacement.id, editor, *sendRow);
                    auto object = campaign.repository()->getFirstObject(QStringLiteral("Send_ID=? AND ID=?"),
                                                                        {sendRow->ID().toString(), replacement.id});
                    if (object) {
                        // Read before the new address overwrites it, because `imageEdited` hands
                        // it on as the previous one.
                        outcome.previous = object->URI();
                        object->setURI(outcome.uri);
                        object->setSourceType(1);
                        object->setStorageType(Cloud);
                        if (!campaign.repository()->updateObject(*object))
                            QV_LOG_ERROR("[STORAGE] the image %1 could not be written", replacement.id);
                    }
                }
                // A refused file does not stop the ones after it. The closing callback ignores the
                // returned value and reads each outcome.
                all = all && outcome.refusal.isEmpty();
                outcomes->append(outcome);
            }
            return all;
        },
        [self, outcomes](bool) {
            if (!self)
                return;
            // Cleared before the signals go out, so a slot reacting to them can already ask for
            // another replacement.
            self->m_replacing = false;
            for (const Outcome& outcome : std::as_const(*outcomes)) {
                if (!outcome.refusal.isEmpty()) {
                    emit self->imageRefused(Strings::text(outcome.refusal).arg(outcome.shown));
                    continue;
                }
                // The replaced image is a local cloud image now; the other rows keep the
                // choices made in the popin.
                self->m_pending.remove(outcome.id);
                emit self->imageEdited(outcome.id, outcome.uri, outcome.previous);
            }
            // Comes after the pending choices are removed; otherwise the reload would lay the old
            // choice over the cloud kind just stored.
            self->load();
        });
    return true;
}

void StoragePopinModel::save(std::function<void()> refused)
{
    if (m_saved)
        return;
    // Set before the checks, so a call that finds nothing to write also uses up the one save, and
    // `refused` is not called for it.
    m_saved = true;
    const auto campaign = m_campaign.lock();
    const auto sendRow = send();
    if (!isEditable() || !campaign || !sendRow || !campaign->repository() || m_rows.isEmpty())
        return;
    // Plain ID and kind pairs are copied for every row, changed or not, so the queued write does
    // not depend on the model.
    QList<QVariantMap> storages;
    storages.reserve(m_rows.size());
    for (const QVariantMap& row : std::as_const(m_rows))
        storages.append({{QStringLiteral("ID"), row.value(kID).toString()},
                         {QStringLiteral("StorageType"), row.value(kStorage).toLongLong()}});
    const QPointer<StoragePopinModel> self(this);
    BuilderRowWrites::write(
        campaign, sendRow->ID().toString(),
        [storages](CampaignManager& campaign) { return campaign.repository()->updateObjectStorageTypes(storages); },
        [self, refused = std::move(refused)](bool written) {
            // `refused` is called whether or not the model still exists. The pending choices are
            // forgotten only after a successful write.
            if (!written) {
                QV_LOG_ERROR("[STORAGE] the storage kinds could not be written");
                if (refused)
                    refused();
            } else if (self) {
                self->m_pending.clear();
            }
        });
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
    // Descending order swaps the operands instead of negating `less`: a negation would be true for
    // two equal rows, which std::stable_sort does not allow. Equal rows keep their order, a
    // missing size sorts as 0, and the next `load` replaces this order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&key, ascending](const QVariantMap& a, const QVariantMap& b) {
        const QVariant left = a.value(key);
        const QVariant right = b.value(key);
        const bool less = key == kURI ? left.toString() < right.toString() : left.toLongLong() < right.toLongLong();
        const bool greater = key == kURI ? right.toString() < left.toString() : right.toLongLong() < left.toLongLong();
        return ascending ? less : greater;
    });
    emit changed();
}
