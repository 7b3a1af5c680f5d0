// After the upload: the rest of a manual split test, the winner of an automatic one, and
// the cancellation of a send.
#include "Routing.h"

#include "RoutingProgressSend.h"

#include "api/APIClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "storage/CampaignIndex.h"

namespace {

// The four values go into one arg() call, which fills all places in a single pass: a "%2" inside
// an identifier stays as it is. Account 7, login 9, campaign c1 and the tag ROUTING give
// "[aid:7-uid:9-cid:c1|ROUTING]".
QString prefix(const Routing::Environment& environment, const QString& campaignID, const char* tag)
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3|%4]")
        .arg(environment.accountID, environment.loginID, campaignID, QString::fromLatin1(tag));
}

// Same layout with the send identifier added and a fixed tag, for log lines about one send.
QString sendPrefix(const Routing::Environment& environment, const QString& campaignID, const QString& sendID)
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3-sid:%4|ROUTING]")
        .arg(environment.accountID, environment.loginID, campaignID, sendID);
}

// The session's main API client; a failure at once (on the caller's thread) without one.
const APIHttpClient* apiHttpClient(const Routing::Environment& environment, const Routing::Failure& failure)
{
    // The failure is called before the null pointer is returned, so a caller that gets null must
    // just return; reporting again would answer twice.
    if (!environment.apiClient && failure)
        failure(Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1, QStringLiteral("No open session")));
    // The pointer is borrowed from the environment's client and is not owned by the caller.
    return environment.apiClient ? &environment.apiClient->apiHttpClient() : nullptr;
}

} // namespace

void Routing::sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& fromSendId,
                                       const Environment& environment, Done success, Failure failure)
{
    const QString campaignID = campaign ? campaign->indexKey() : QString();
    const APIHttpClient* client = apiHttpClient(environment, failure);
    if (!client)
        return;
    // The answer arrives after this function has returned, so the callbacks capture everything by
    // value; the shared campaign pointer also keeps the campaign alive until then.
    client->getPath(
        QStringLiteral("re/api/splitWinner/%1/send/%2").arg(campaignID, fromSendId), {},
        [campaign, campaignID, fromSendId, success, environment](const APIOperation&, const QByteArray& body) {
            // The campaign, which may be on screen, takes the winner here; its file and rows
            // are written and read on a worker.
            QString file;
            std::optional<QByteArray> text;
            // The text is taken after both setters, so the file written later already holds the
            // winner and state 3. Without metadata, `text` stays unset and the write is skipped,
            // but the sends are still reloaded.
            if (const std::shared_ptr<CampaignMetadata>& metadata = campaign->metadata()) {
                metadata->setSplitWinnerSend(fromSendId);
                metadata->setState(3);
                file = metadata->getMetadaFile();
                text = metadata->metadataText();
            }
            // Only copies of the path and text go to the worker for the write, so it does not read
            // the metadata object while the main thread may be changing it.
            runInBackground([campaign, campaignID, fromSendId, success, environment, body, file, text] {
                QString reason;
                // A failed write is logged and nothing more: the service has already accepted the
                // winner, so the steps below go on and `success` is still called.
                if (text && !file.isEmpty() && !AtomicFile::write(file, *text, &reason))
                    QV_LOG_ERROR("[METADATA] ERROR WRITE TO FILE %1 : %2", file, reason);
                QList<SendIndexObject> sends = campaign->indexEntrySends();
                // The lambda is mutable because it moves the captured list out; a const capture
                // would be copied instead.
                runOnMainThreadAsync(
                    [campaign, campaignID, fromSendId, success, environment, body, sends = std::move(sends)]() mutable {
                        // The index entry is reloaded and indexed before `success` runs, so a
                        // caller that reads the entry in its callback finds the new sends.
                        campaign->reloadIndexObjectWithSends(std::move(sends));
                        if (environment.indexCampaign)
                            environment.indexCampaign(campaign);
                        if (success)
                            success();
                        QV_LOG_INFO("%1 Split Winner from SendId : %2 successfully sent with response %3",
                                    prefix(environment, campaignID, "ROUTING_SPLITCHOICE"), fromSendId, body);
                    });
            });
        },
        [campaignID, fromSendId, failure, environment](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("%1 Split Winner from SendId : %2 failed due to : %3",
                         prefix(environment, campaignID, "ROUTING_SPLITCHOICE"), fromSendId, error);
            // The cause goes up with the error: the person is told it rather than a number.
            if (failure)
                failure(ServiceFailure::of(operation).addedTo(error));
        });
}

void Routing::winnerSendOf(const QString& campaignID, const Environment& environment,
                           std::function<void(const QString& winner)> success, Failure failure)
{
    const APIHttpClient* client = apiHttpClient(environment, failure);
    if (!client)
        return;
    client->getPath(
        QStringLiteral("re/api/campaigns/%1/sends").arg(campaignID), {},
        [campaignID, success, failure, environment](const APIOperation&, const QByteArray& body) {
            Error error;
            const std::optional<RoutingProgressSplitWinnerResponse> answer =
                RoutingProgressSplitWinnerResponse::fromData(body, &error);
            // An unreadable answer, one without a winner and one with an empty winner all take the
            // failure branch; `success` never receives an empty identifier.
            if (answer && answer->winner && !answer->winner->isEmpty()) {
                if (success)
                    success(*answer->winner);
                QV_LOG_INFO("%1 Split Winner result Send : %2 successfully sent with response %3",
                            prefix(environment, campaignID, "ROUTING_SPLITWINNER"), *answer->winner, body);
            } else if (failure) {
                failure(error);
            }
        },
        [campaignID, failure, environment](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("%1 Split Winner Send result failed due to : %2",
                         prefix(environment, campaignID, "ROUTING_SPLITWINNER"), error);
            if (failure)
                failure(error);
        });
}

void Routing::cancelRoutingSend(const QString& sendID, const QString& fromCampaignId, const Environment& environment,
                                Done success, Failure failure)
{
    // The campaign identifier plays no part in the request, which is addressed by the send alone.
    const APIHttpClient* client = apiHttpClient(environment, failure);
    if (!client)
        return;
    // No body: the request without parameters.
    client->enqueue(
        client->gzipRequestWitPath(QStringLiteral("re/api/sends/%1/cancel").arg(sendID), std::nullopt),
        [sendID, fromCampaignId, success, environment](const APIOperation&, const QByteArray& body) {
            // The callback runs before the log line, which uses its own captured copies and so
            // does not depend on what the callback changes.
            if (success)
                success();
            QV_LOG_INFO("%1 Campaign successfully cancelled with response %2",
                        sendPrefix(environment, fromCampaignId, sendID), body);
        },
        [sendID, fromCampaignId, failure, environment](const APIOperation&, const Error& error) {
            if (failure)
                failure(error);
            QV_LOG_ERROR("%1 Unable to cancel send due to : %2", sendPrefix(environment, fromCampaignId, sendID),
                         error);
        });
}
