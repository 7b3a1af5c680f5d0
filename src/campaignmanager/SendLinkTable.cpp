/*
 * Compares the Link rows of a content with the link tags in its HTML file and turns the
 * differences into one batch of row writes. makeLinks reads the rows, then the file, and either
 * failure returns before a write is gathered. The tags are then walked to collect updates and
 * inserts, and rows whose identifier no tag carried are added as deletes at the end. Identifiers
 * are matched exactly for updates, but without regard to letter case for inserts and deletes.
 */
#include "SendLinkTable.h"

#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "html/HTMLTarvonelParser.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace SendLinkTable {

namespace {

const QString kErrorDomain = QStringLiteral("SendLinkTable");

bool isServiceLinkKind(std::optional<int> kind)
{
    // The two unsubscribe links and the web copy: their rows are the builder's.
    return kind == 18 || kind == 19 || kind == 20;
}

void setFromTag(CampaignLinkEntity& row, const LinkMergeTag& tag, const QString& contentID)
{
    row.setURL(tag.URLString());
    row.setKind(tag.kind().value_or(0));
    // Any "IsFollowed" value marks a tracked link, whatever its truth.
    const bool tracked = !tag.isFollowed().isUndefined();
    // Tracking is told by whether the column holds a value at all: a tracked link gets a text, any
    // other link gets null.
    row.setValue(QStringLiteral("TrackingID"),
                 tracked ? QVariant(QString(QLatin1String(""))) : QVariant::fromValue(nullptr));
    row.setContent_ID(contentID);
}

std::optional<QString> readHtml(const QString& path, Error* error)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        QV_LOG_DEBUG("HTMLTarvonelParser : makeLinks : ERROR : nil html");
        if (error)
            *error = Error::withDescription(
                kErrorDomain, 1,
                QStringLiteral("The message file %1 cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the file count as an error instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString html = utf8(bytes);
    // The conversion runs when the result is assigned to a QString, so hasError() means something
    // only from here on. The file's own error is checked too, as readAll() returns what it got
    // before a read failed.
    if (utf8.hasError() || file.error() != QFileDevice::NoError) {
        QV_LOG_DEBUG("HTMLTarvonelParser : makeLinks : ERROR : nil html");
        if (error)
            *error = Error::withDescription(kErrorDomain, 2,
                                            QStringLiteral("The message file %1 is not readable UTF-8 text").arg(path));
        return std::nullopt;
    }
    return html;
}

} // namespace

bool makeLinks(const CampaignContentEntity& content, const QString& htmlFilePath, CampaignRepository& repository,
               Error* error)
{
    const QString contentID = content.ID().toString();
    QList<std::shared_ptr<CampaignLinkEntity>> existing;
    // Compared exactly and bound: LIKE would also take the rows of a content whose
    // identifier differs in letter case or at a "_" (a wildcard), and delete them below.
    if (!repository.linkEntitiesWhereContentID(contentID, existing)) {
        if (error)
            *error = Error::withDescription(kErrorDomain, 3, QStringLiteral("The links of the content cannot be read"));
        return false;
    }
    const std::optional<QString> html = readHtml(htmlFilePath, error);
    if (!html)
        return false;

    QHash<QString, std::shared_ptr<CampaignLinkEntity>> existingByID;
    QSet<QString> existingUpper;
    for (const auto& row : std::as_const(existing)) {
        existingByID.insert(row->ID().toString(), row);
        existingUpper.insert(row->ID().toString().toUpper());
    }

    QList<BaseRepository::RowWrite> writes;
    QSet<QString> kept;
    QSet<QString> inserted;
    for (const LinkMergeTag& tag : HTMLTarvonelParser::linkTagsInHtml(*html)) {
        const QString id = tag.ID().value_or(QString());
        const QString upper = id.toUpper();
        std::shared_ptr<CampaignLinkEntity> row = existingByID.value(id);
        if (isServiceLinkKind(tag.kind())) {
            // The row of a service link need not be among those read for this content, so it is
            // looked up by identifier; when there is none, nothing is written for the tag.
            if (!row) {
                CampaignLinkEntity key;
                key.setID(id);
                row = repository.getLinkByPK(key);
            }
            if (row) {
                row->setURL(tag.URLString());
                row->setMissingValuesNull();
                writes.append({BaseRepository::RowWriteKind::Update, row});
            }
        } else if (existingUpper.contains(upper)) {
            // Known in another letter case only: kept, but not rewritten on a guess.
            if (row) {
                // Two tags with the same identifier change the same row object, so both queued
                // updates carry the values of the later tag.
                setFromTag(*row, tag, contentID);
                row->setMissingValuesNull();
                writes.append({BaseRepository::RowWriteKind::Update, row});
            }
        } else if (!inserted.contains(upper)) {
            // A second element with the same new identifier shares the first one's row.
            auto newRow = std::make_shared<CampaignLinkEntity>();
            newRow->setID(id);
            setFromTag(*newRow, tag, contentID);
            newRow->setMissingValuesNull();
            writes.append({BaseRepository::RowWriteKind::Insert, newRow});
            inserted.insert(upper);
        }
        // Recorded for service links and case variants too, or their rows would be deleted below.
        // With rows A and B and ordinary tags a, C and C, the batch is an insert of C and a delete
        // of B, while A stays as it is.
        kept.insert(upper);
    }
    for (const auto& row : std::as_const(existing)) {
        if (!kept.contains(row->ID().toString().toUpper()))
            writes.append({BaseRepository::RowWriteKind::Delete, row});
    }
    return repository.writeRowsInOneTransaction(writes, error);
}

} // namespace SendLinkTable
