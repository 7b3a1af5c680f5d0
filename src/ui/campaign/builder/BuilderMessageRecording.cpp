/*
 * Records what follows from a builder message whose document is already written, along two
 * independent branches. One goes through the campaign's row queue and stores links, then images;
 * the other renders the HTML off screen for the captures. A shared counter joins them, and since
 * failures are only logged, the final callback still comes after a failed step.
 */
#include "BuilderMessageRecording.h"

#include "campaignmanager/BuilderRowWrites.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/SendLinkTable.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "ui/web/WebSnapshot.h"

#include <QUrl>

namespace BuilderMessageRecording {

void recordLinksAndImages(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send,
                          const QString& html, std::function<void()> done)
{
    // On the campaign's builder row queue: the rows of the changes made before it are
    // written first, and the Link rows it reads are the document's.
    const QString sendID = send->ID().toString();
    BuilderRowWrites::write(
        std::move(campaign), sendID,
        [send, html](CampaignManager& campaign) {
            // Without a content row the links are skipped, but the images are still recorded, with
            // 0 as their editor.
            const std::shared_ptr<CampaignContentEntity> content = campaign.htmlContentForSend(*send);
            if (content && campaign.repository()) {
                Error error;
                if (!SendLinkTable::makeLinks(*content, campaign.htmlWizardFilePath(*send), *campaign.repository(),
                                              &error))
                    QV_LOG_ERROR("BlocksmithViewController : the links could not be recorded: %1", error.description());
            }
            Error imageError;
            campaign.saveImagesFromHTML(html, *send, content ? content->EditorUsed().value_or(0) : 0, &imageError);
            if (imageError)
                QV_LOG_ERROR("BlocksmithViewController : the images could not be recorded: %1",
                             imageError.description());
            return true;
        },
        [done](bool) {
            if (done)
                done();
        });
}

void recordAfterDocument(std::shared_ptr<CampaignManager> campaign, std::shared_ptr<CampaignSendEntity> send,
                         bool isSendA, const QString& html, std::function<void()> kept, std::function<void()> done)
{
    // Both branches end on the GUI thread: the count needs no lock.
    auto remaining = std::make_shared<int>(2);
    // Whichever branch ends last runs `done`: the first takes the count from 2 to 1, the second
    // from 1 to 0.
    auto oneOver = [remaining, done] {
        if (--*remaining == 0 && done)
            done();
    };
    // `kept` runs before this branch is counted, so `done` can't come ahead of it.
    recordLinksAndImages(campaign, send, html, [kept, oneOver] {
        if (kept)
            kept();
        oneOver();
    });

    const QString campaignID = campaign->indexKey();
    // The trailing slash matters: without it, relative addresses in the HTML would resolve beside
    // the Wizard folder, not inside it.
    const QUrl base = QUrl::fromLocalFile(campaign->sendPath(*send) + QStringLiteral("/Wizard/"));
    WebSnapshot* snapshot = WebSnapshot::snapshotFromHtml(
        html, base, CampaignManager::capturePathForCampaign(campaignID, campaign->accountID(), isSendA),
        CampaignManager::thumbnailPathForCampaign(campaignID, campaign->accountID(), isSendA));
    // The snapshot is its own connection context, so no screen has to outlive the rendering. A
    // failed capture is counted too, otherwise `done` would never run.
    QObject::connect(snapshot, &WebSnapshot::finished, snapshot, [oneOver](bool written) {
        if (!written)
            QV_LOG_ERROR("BlocksmithViewController : the captures of the message could not be written");
        oneOver();
    });
}

} // namespace BuilderMessageRecording
