#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <deque>
#include <future>
#include <type_traits>

namespace ReportCampaignReads {

// How many campaigns are read at once: two per core, at most eight. A read takes a few
// milliseconds, and a core whose read ended would otherwise wait for the caller to wake
// and start the next one.
inline size_t readersAhead()
{
    return size_t(std::clamp(2 * QThread::idealThreadCount(), 2, 8));
}

// Reads each campaign on a reader thread of its own, a few ahead of the caller, and hands
// each result to `fold` on the calling thread in the campaigns' order: whatever `fold`
// decides by order (a first value kept, a first row) comes out as if the campaigns were
// read one by one. `read` runs on several threads at once: it opens its own connection
// and touches nothing shared but what it only reads.
template <typename Read, typename Fold> void readInOrder(const QStringList& campaigns, Read read, Fold fold)
{
    using Result = std::invoke_result_t<const Read&, const QString&>;
    const size_t ahead = readersAhead();
    std::deque<std::future<Result>> reads;
    qsizetype next = 0;
    for (const QString& campaign : campaigns) {
        while (next < campaigns.size() && reads.size() < ahead) {
            const QString& toRead = campaigns.at(next++);
            reads.push_back(std::async(std::launch::async, [&read, &toRead] { return read(toRead); }));
        }
        Result result = reads.front().get();
        reads.pop_front();
        fold(campaign, std::move(result));
    }
}

} // namespace ReportCampaignReads
