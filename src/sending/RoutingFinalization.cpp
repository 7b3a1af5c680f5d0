// The bookkeeping after an upload: send rows, progress entries, campaign counters and
// state, index entry, scratch folder.
#include "Routing.h"

#include "RoutingStepFailure.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "storage/QV_db.h"

namespace {

constexpr qint64 UploadedState = -104;
constexpr qint64 UploadFailedState = -105;

} // namespace

void Routing::finalizeSendBuffers(const Buffers& buffers, quint64 type, bool success)
{
    const QString prefix = logPrefix(type);
    const std::shared_ptr<CampaignMetadata>& metadata = m_campaignManager->metadata();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 state = success ? UploadedState : UploadFailedState;

    QList<QVariantMap> sendUpdates;
    QList<ProgressEntry> entries;
    for (const auto& buffer : buffers) {
        sendUpdates.append(
            {{QStringLiteral("ID"), buffer->sendID()}, {QStringLiteral("TotalEmailCount"), buffer->totalEmailCount}});
        if (!success)
            continue;
        // The service routes the send under the identifier the upload gave it (its answer
        // names the sends so): the report of the campaign asks for its send by it.
        sendUpdates.last().insert(QStringLiteral("RoutingID"), buffer->sendID());
        entries.append({buffer->sendID(), metadata->getID(), metadata->DisplayName(), QStringLiteral("RECEIVED"), now,
                        metadata->RequestedSendDate(), buffer->kind});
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
    if (success && m_environment.registerProgress)
        m_environment.registerProgress(entries);

    Error error;
    if (!m_campaignManager->repository()->saveState(state, success ? now : QDateTime(), sendUpdates, &error))
        QV_LOG_ERROR("%1 Finalize failed but continue because the campaign can be successfully sent due to : %2",
                     prefix, error);

    if (success) {
        if (type == NormalType)
            metadata->setState(1);
        if (type == TestType) {
            QVariantList dates = metadata->ListSentDateTest();
            if (const std::optional<qint64> date = QV_db::nsdateToMetadata(now))
                dates.append(*date);
            metadata->setListSentDateTest(dates);
        }
        if (type <= PreviewBType) {
            Error saveError;
            if (!metadata->saveToMetadataWithError(&saveError))
                throw RoutingStepFailure(QStringLiteral("the campaign metadata cannot be saved: %1")
                                             .arg(saveError.description())
                                             .toStdString());
        }
    }

    m_campaignManager->reloadIndexObject();
    if (m_environment.indexCampaign)
        m_environment.indexCampaign(m_campaignManager);
    removeScratchFolder();
}
