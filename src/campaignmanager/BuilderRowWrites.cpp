#include "BuilderRowWrites.h"

#include "CampaignManager.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"

namespace BuilderRowWrites {

void write(std::shared_ptr<CampaignManager> campaign, const QString& sendID, Work work, Done done)
{
    if (!campaign) {
        if (done)
            done(false);
        return;
    }
    // The count of the message's writes is the main thread's.
    if (!isOnMainThread()) {
        return runOnMainThreadAsync(
            [campaign = std::move(campaign), sendID, work = std::move(work), done = std::move(done)]() mutable {
                write(std::move(campaign), sendID, std::move(work), std::move(done));
            });
    }
    campaign->messageWrites().begin(sendID);
    DispatchQueue& queue = campaign->builderRowQueue();
    queue.async([campaign = std::move(campaign), sendID, work = std::move(work), done = std::move(done)]() mutable {
        const bool written = !work || work(*campaign);
        // Moved on: the campaign is let go of on the main thread, never on its own queue.
        runOnMainThreadAsync([campaign = std::move(campaign), sendID, written, done = std::move(done)] {
            campaign->messageWrites().end(sendID);
            if (done)
                done(written);
        });
    });
}

} // namespace BuilderRowWrites
