/*
 * Posts each write to the working copy's row queue and then the continuation to the main thread;
 * afterPending is an empty task on that queue, so order alone does the waiting.
 */
#include "ModelingRowWrites.h"

#include "ModelingData.h"
#include "core/Dispatch.h"
#include "core/DispatchQueue.h"

namespace ModelingRowWrites {

void write(ModelingData* data, Work work, Done done)
{
    if (!data) {
        if (done)
            done(false);
        return;
    }
    data->rowQueue().async([data, work = std::move(work), done = std::move(done)]() mutable {
        // Empty work counts as written: `done` then gets true.
        const bool written = !work || work(*data);
        runOnMainThreadAsync([written, done = std::move(done)] {
            if (done)
                done(written);
        });
    });
}

void afterPending(ModelingData* data, std::function<void()> done)
{
    if (!data)
        return runOnMainThreadAsync(std::move(done));
    data->rowQueue().async([done = std::move(done)]() mutable { runOnMainThreadAsync(std::move(done)); });
}

} // namespace ModelingRowWrites
