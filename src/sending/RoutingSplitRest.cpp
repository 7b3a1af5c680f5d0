#include "RoutingSplitRest.h"

#include "RoutingProgressSend.h"

#include "account/Session.h"
#include "account/StoreManager.h"
#include "api/APIClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "storage/CampaignIndexer.h"

namespace RoutingSplitRest {
namespace {

QString prefix(const QString& campaignID, const char* tag)
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3|%4]")
        .arg(Session::currentAccountID(), Session::currentLoginID(), campaignID, QString::fromLatin1(tag));
}

QString sendPrefix(const QString& campaignID, const QString& sendID)
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3-sid:%4|ROUTING]")
        .arg(Session::currentAccountID(), Session::currentLoginID(), campaignID, sendID);
}

// The session's main API client; a failure at once (on the caller's thread) without one.
const APIHttpClient* apiHttpClient(const Failure& failure)
{
    const std::shared_ptr<StoreManager> manager = Session::storeManager();
    const std::shared_ptr<APIClient> api = manager ? manager->apiClient() : nullptr;
    if (!api && failure)
        failure(Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1, QStringLiteral("No open session")));
    return api ? &api->apiHttpClient() : nullptr;
}

} // namespace

void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& fromSendId, Done success,
                              Failure failure)
{
    const QString campaignID = campaign ? campaign->indexKey() : QString();
    const APIHttpClient* client = apiHttpClient(failure);
    if (!client)
        return;
    client->getPath(
        QStringLiteral("re/api/splitWinner/%1/send/%2").arg(campaignID, fromSendId), {},
        [campaign, campaignID, fromSendId, success](const APIOperation&, const QByteArray& body) {
            if (const std::shared_ptr<CampaignMetadata>& metadata = campaign->metadata()) {
                metadata->setSplitWinnerSend(fromSendId);
                metadata->setState(3);
                metadata->saveToMetadata();
            }
            campaign->reloadIndexObject();
            if (const std::shared_ptr<CampaignIndexer> indexer = Session::campaignIndexer())
                indexer->setItem(campaign);
            if (success)
                success();
            QV_LOG_INFO("%1 Split Winner from SendId : %2 successfully sent with response %3",
                        prefix(campaignID, "ROUTING_SPLITCHOICE"), fromSendId, body);
        },
        [campaignID, fromSendId, failure](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("%1 Split Winner from SendId : %2 failed due to : %3", prefix(campaignID, "ROUTING_SPLITCHOICE"),
                         fromSendId, error);
            if (failure)
                failure(error);
        });
}

void winnerSendOf(const QString& campaignID, std::function<void(const QString& winner)> success, Failure failure)
{
    const APIHttpClient* client = apiHttpClient(failure);
    if (!client)
        return;
    client->getPath(
        QStringLiteral("re/api/campaigns/%1/sends").arg(campaignID), {},
        [campaignID, success, failure](const APIOperation&, const QByteArray& body) {
            Error error;
            const std::optional<RoutingProgressSplitWinnerResponse> answer
                = RoutingProgressSplitWinnerResponse::fromData(body, &error);
            if (answer && answer->winner && !answer->winner->isEmpty()) {
                if (success)
                    success(*answer->winner);
                QV_LOG_INFO("%1 Split Winner result Send : %2 successfully sent with response %3",
                            prefix(campaignID, "ROUTING_SPLITWINNER"), *answer->winner, body);
            } else if (failure) {
                failure(error);
            }
        },
        [campaignID, failure](const APIOperation&, const Error& error) {
            QV_LOG_ERROR("%1 Split Winner Send result failed due to : %2", prefix(campaignID, "ROUTING_SPLITWINNER"),
                         error);
            if (failure)
                failure(error);
        });
}

void cancelRoutingSend(const QString& sendID, const QString& fromCampaignId, Done success, Failure failure)
{
    const APIHttpClient* client = apiHttpClient(failure);
    if (!client)
        return;
    // No body: the request without parameters.
    client->enqueue(
        client->gzipRequestWitPath(QStringLiteral("re/api/sends/%1/cancel").arg(sendID), std::nullopt),
        [sendID, fromCampaignId, success](const APIOperation&, const QByteArray& body) {
            if (success)
                success();
            QV_LOG_INFO("%1 Campaign successfully cancelled with response %2", sendPrefix(fromCampaignId, sendID), body);
        },
        [sendID, fromCampaignId, failure](const APIOperation&, const Error& error) {
            if (failure)
                failure(error);
            QV_LOG_ERROR("%1 Unable to cancel send due to : %2", sendPrefix(fromCampaignId, sendID), error);
        });
}

} // namespace RoutingSplitRest
