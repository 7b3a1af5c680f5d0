/*
 * Passes rows from a counting thread to a writing thread through a small bounded queue. The
 * constructor starts saveConsolidation(), which pulls event batches through one callback and the
 * remaining rows through another. addEvents() fills the queue, and finish(), result() or the
 * destructor closes it, which lets the callbacks end.
 */
#include "ActivityConsolidationWriter.h"

#include "ActivityCampaignRepository.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// Held by shared_ptr from both threads, with its fields guarded by the mutex. One condition
// variable serves waits for a batch, for room and for closing, hence notify_all throughout.
struct ActivityConsolidationWriter::Channel
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QList<ActivityEventRow>> batches;
    bool closed = false;
    std::optional<ActivityConsolidationRows> others; // none when abandoned

    // The first close wins: after finish(), the empty closes from result() and the destructor
    // change nothing.
    void close(std::optional<ActivityConsolidationRows> rows)
    {
        {
            std::lock_guard lock(mutex);
            if (closed)
                return;
            closed = true;
            others = std::move(rows);
        }
        changed.notify_all();
    }
};

ActivityConsolidationWriter::ActivityConsolidationWriter(ActivityCampaignRepository& repository)
    : m_channel(std::make_shared<Channel>())
{
    m_written = std::async(std::launch::async, [&repository, channel = m_channel] {
        return repository.saveConsolidation(
            {[channel]() -> std::optional<QList<ActivityEventRow>> {
                 std::unique_lock lock(channel->mutex);
                 channel->changed.wait(lock, [&] { return !channel->batches.empty() || channel->closed; });
                 // Empty here means closed as well. Batches still queued at closing are handed out
                 // first, and only then does nullopt end the events.
                 if (channel->batches.empty())
                     return std::nullopt;
                 QList<ActivityEventRow> batch = std::move(channel->batches.front());
                 channel->batches.pop_front();
                 lock.unlock();
                 channel->changed.notify_all(); // room for the counting to go on
                 return batch;
             },
             [channel]() -> std::optional<ActivityConsolidationRows> {
                 std::unique_lock lock(channel->mutex);
                 channel->changed.wait(lock, [&] { return channel->closed; });
                 return std::move(channel->others);
             }});
    });
}

ActivityConsolidationWriter::~ActivityConsolidationWriter()
{
    // Closing must come before the wait, or the thread could wait for a batch for ever.
    m_channel->close(std::nullopt);
    if (m_written.valid())
        m_written.wait();
}

void ActivityConsolidationWriter::addEvents(QList<ActivityEventRow>&& events)
{
    if (events.isEmpty())
        return;
    {
        // The counting waits while the write is behind by a few batches, so that the
        // events counted are not all held at once.
        std::unique_lock lock(m_channel->mutex);
        // With 3 batches queued a fourth goes in at once; with 4 the call waits. A batch already
        // taken by the writing thread no longer counts.
        m_channel->changed.wait(lock,
                                [&] { return m_channel->batches.size() < MaxQueuedBatches || m_channel->closed; });
        if (m_channel->closed)
            return;
        m_channel->batches.push_back(std::move(events));
    }
    m_channel->changed.notify_all();
}

void ActivityConsolidationWriter::finish(ActivityConsolidationRows&& rows)
{
    m_channel->close(std::move(rows));
}

bool ActivityConsolidationWriter::result()
{
    m_channel->close(std::nullopt); // a result asked before finish abandons
    // get() uses up the future, so a second call returns false.
    return m_written.valid() && m_written.get();
}
