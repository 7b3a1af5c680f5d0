// The bookkeeping after an upload: send rows, progress entries, campaign counters and
// state, index entry, scratch folder.
#include "Routing.h"
#include "RoutingBooking.h"

#include "RoutingStepFailure.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/AtomicFile.h"
#include "core/Log.h"
#include "storage/QV_db.h"

namespace {

// bookUpload picks one of these two values from the upload's outcome, and writeBooking hands it to
// saveState together with the send rows.
constexpr qint64 UploadedState = -104;
constexpr qint64 UploadFailedState = -105;

} // namespace

// Works out the whole booking before writeBooking stores it. The metadata object is changed in
// memory and serialised here, so the text writeBooking puts on disk already holds the new counts,
// state and dates. The updates name each send by its sendID.
Routing::Booking Routing::bookUpload(const Buffers& buffers, quint64 type, bool success)
{
    Booking booking;
    const std::shared_ptr<CampaignMetadata>& metadata = m_campaignManager->metadata();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    booking.state = success ? UploadedState : UploadFailedState;
    // A failed upload carries an invalid date, so no sending moment is passed on for it.
    booking.sentDate = success ? now : QDateTime();

    QList<ProgressEntry> entries;
    for (const auto& buffer : buffers) {
        // Each buffer gets an update row, even after a failed upload. The routing identifier, the
        // progress entry and the campaign counters below are reached only on success.
        booking.sendUpdates.append(
            {{QStringLiteral("ID"), buffer->sendID()}, {QStringLiteral("TotalEmailCount"), buffer->totalEmailCount}});
        if (!success)
            continue;
        // The service routes the send under the identifier the upload gave it (its answer
        // names the sends so): the report of the campaign asks for its send by it.
        booking.sendUpdates.last().insert(QStringLiteral("RoutingID"), buffer->sendID());
        entries.append({buffer->sendID(), metadata->getID(), metadata->DisplayName(), QStringLiteral("RECEIVED"), now,
                        metadata->RequestedSendDate(), buffer->kind});
        // Counts add up over the buffers and over earlier routings: a split of 100, 100 and 800
        // recipients raises a NormalCount of 0 to 1000.
        const auto count = qint64(buffer->totalEmailCount);
        switch (type) {
        case NormalType:
            metadata->setNormalCount(metadata->NormalCount() + count);
            break;
        case TestType:
            metadata->setTestCount(metadata->TestCount() + count);
            break;
        case PreviewAType:
        case PreviewBType:
            metadata->setPreviewCount(metadata->PreviewCount() + count);
            break;
        default:
            break;
        }
    }
    // The callback is optional and is called once, with the entries of all the buffers, rather
    // than once per send.
    if (success && m_environment.registerProgress)
        m_environment.registerProgress(entries);

    if (success) {
        if (type == NormalType) {
            metadata->setState(1);
            // Handed over, the campaign is sent, or will be at its date: the campaigns
            // table says so now, not once the service has finished (the end of its routing
            // writes the date it gives).
            const QDateTime requested = metadata->RequestedSendDate();
            // Only a date strictly in the future is kept. At 09:00, a request for 10:00 stores
            // 10:00, while a request for 08:00 or an invalid date stores 09:00.
            metadata->setSentDate(requested.isValid() && requested > now ? requested : now);
        }
        if (type == TestType) {
            QVariantList dates = metadata->ListSentDateTest();
            if (const std::optional<qint64> date = QV_db::nsdateToMetadata(now))
                dates.append(*date);
            metadata->setListSentDateTest(dates);
        }
        // Relies on the numeric order of the types: those up to PreviewBType save the metadata.
        // For higher types, and after a failed upload, metadataFile stays empty and writeBooking
        // skips the file.
        if (type <= PreviewBType) {
            Error encoding;
            const std::optional<QByteArray> text = metadata->metadataText(&encoding);
            const QString file = metadata->getMetadaFile();
            // A missing folder takes precedence over an encoding error in the message. The throw
            // leaves without a booking, after the metadata has been changed in memory and the
            // progress entries registered.
            if (!text || file.isEmpty())
                throw RoutingStepFailure(QStringLiteral("the campaign metadata cannot be saved: %1")
                                             .arg(file.isEmpty() ? QStringLiteral("no folder") : encoding.description())
                                             .toStdString());
            booking.metadataFile = file;
            booking.metadataText = *text;
        }
    }
    return booking;
}

// Stores the booking in a fixed order: send rows, metadata file, index entry. Only a failed
// metadata write makes it return false, and the scratch folder is removed on both ways out.
bool Routing::writeBooking(Booking& booking, quint64 type, Error* error)
{
    Error stateError;
    // The upload is already over at this point, so a database failure is logged and the metadata
    // file is still written.
    if (!m_campaignManager->repository()->saveState(booking.state, booking.sentDate, booking.sendUpdates, &stateError))
        QV_LOG_ERROR("%1 Finalize failed but continue because the campaign can be successfully sent due to : %2",
                     logPrefix(type), stateError);
    if (!booking.metadataFile.isEmpty()) {
        QString reason;
        if (!AtomicFile::write(booking.metadataFile, booking.metadataText, &reason)) {
            if (error)
                *error =
                    Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1,
                                           QStringLiteral("the campaign metadata cannot be saved: %1").arg(reason));
            removeScratchFolder();
            return false;
        }
    }
    // Reached only once the metadata file is written or not needed; after a failed write
    // indexSends keeps the value it came with.
    booking.indexSends = m_campaignManager->indexEntrySends();
    removeScratchFolder();
    return true;
}
