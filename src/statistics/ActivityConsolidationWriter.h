#pragma once

#include "ActivityCampaignRows.h"

#include <future>
#include <memory>

class ActivityCampaignRepository;

// Writes a consolidation while it is being counted: the events are handed over in
// batches and written on a thread of their own inside one transaction, which the
// other rows then complete. Nothing is written unless all of it is.
class ActivityConsolidationWriter
{
public:
    // The repository must outlive the writer.
    explicit ActivityConsolidationWriter(ActivityCampaignRepository& repository);
    // A writer never finished abandons what it was given.
    ~ActivityConsolidationWriter();
    ActivityConsolidationWriter(const ActivityConsolidationWriter&) = delete;
    ActivityConsolidationWriter& operator=(const ActivityConsolidationWriter&) = delete;

    // Waits while MaxQueuedBatches are not written yet.
    void addEvents(QList<ActivityEventRow>&& events);
    // Hands over the rest without waiting for the write.
    void finish(ActivityConsolidationRows&& rows);
    // Waits for the commit: true when everything was stored.
    bool result();

    // Batches handed over and not written yet, beyond which addEvents waits.
    static constexpr size_t MaxQueuedBatches = 4;

private:
    struct Channel;
    std::shared_ptr<Channel> m_channel;
    std::future<bool> m_written;
};
