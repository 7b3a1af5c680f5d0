#include "SentBeforeRecipients.h"

#include "campaigns/BaseRecipientObject.h"
#include "ui/recipients/RecipientsAnalysisRun.h"

#include <QHash>
#include <QThread>

#include <algorithm>
#include <thread>
#include <vector>

namespace SentBeforeRecipients {

namespace {

using Recipients = QList<std::shared_ptr<CampaignRecipientEntity>>;

// How many recipients are read between two looks at the cancellation.
constexpr qsizetype kStride = 4096;
// Below this many recipients one thread reads them all.
constexpr qsizetype kPerWorker = 50'000;
constexpr int kMostWorkers = 8;

// Whether the recipient at `i` is new, from what was read of it already when known.
bool isNew(const Recipients& recipients, qsizetype i, const std::vector<quint8>& known)
{
    const quint8 reading = std::size_t(i) < known.size() ? known[std::size_t(i)] : 0;
    if (reading & RecipientsAnalysisRun::Read)
        return reading & RecipientsAnalysisRun::New;
    return recipients.at(i)->isNewRecipient();
}

// Ticks off, in `found`, the numbers of the new addresses that the recipients of
// [begin, end) already sent to hold. False once cancelled.
bool tickSent(const Recipients& recipients, const std::vector<quint8>& known, qsizetype begin, qsizetype end,
              const QHash<QString, qsizetype>& added, std::vector<char>& found, const std::atomic<bool>& cancelled)
{
    for (qsizetype i = begin; i < end; ++i) {
        if ((i - begin) % kStride == 0 && cancelled.load())
            return false;
        const std::shared_ptr<CampaignRecipientEntity>& recipient = recipients.at(i);
        if (!recipient || isNew(recipients, i, known))
            continue;
        const auto number = added.constFind(recipient->email());
        if (number != added.cend())
            found[size_t(number.value())] = 1;
    }
    return true;
}

} // namespace

std::optional<Reading> read(const Recipients& recipients, bool checkAddresses, const std::atomic<bool>& cancelled,
                            const std::vector<quint8>& known)
{
    // The added recipients, and the new addresses, each given a number.
    Reading reading;
    QHash<QString, qsizetype> added;
    static const int sendKey = BaseRecipientObject::columnKey(QStringLiteral("Send_ID"));
    for (qsizetype i = 0; i < recipients.size(); ++i) {
        if (i % kStride == 0 && cancelled.load())
            return std::nullopt;
        const std::shared_ptr<CampaignRecipientEntity>& recipient = recipients.at(i);
        if (!recipient)
            continue;
        const quint8 read = std::size_t(i) < known.size() ? known[std::size_t(i)] : 0;
        const bool withoutSend = (read & RecipientsAnalysisRun::Read) ? (read & RecipientsAnalysisRun::WithoutSend)
                                                                      : recipient->objectForColumnKey(sendKey).isNull();
        if (withoutSend)
            ++reading.added;
        if (checkAddresses && isNew(recipients, i, known)) {
            QString address = recipient->email();
            if (!added.contains(address))
                added.insert(std::move(address), added.size());
        }
    }
    if (!checkAddresses || added.isEmpty())
        return reading;

    // The addresses sent to, read in parts on several threads (building a million
    // addresses out of their packed entries is most of the work), each part ticking off
    // the new addresses it holds; one new address left unticked was never sent to.
    const int workers = int(std::clamp<qsizetype>(recipients.size() / kPerWorker, 1,
                                                  std::min(kMostWorkers, std::max(1, QThread::idealThreadCount()))));
    const qsizetype part = (recipients.size() + workers - 1) / workers;
    std::vector<std::vector<char>> found(size_t(workers), std::vector<char>(size_t(added.size()), 0));
    std::vector<char> finished(size_t(workers), 0);
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) {
        threads.emplace_back([&, w] {
            const qsizetype begin = std::min(recipients.size(), w * part);
            finished[size_t(w)] = tickSent(recipients, known, begin, std::min(recipients.size(), begin + part), added,
                                           found[size_t(w)], cancelled);
        });
    }
    finished[0] = tickSent(recipients, known, 0, std::min(recipients.size(), part), added, found[0], cancelled);
    for (std::thread& thread : threads)
        thread.join();
    if (std::find(finished.cbegin(), finished.cend(), 0) != finished.cend() || cancelled.load())
        return std::nullopt;
    for (size_t number = 0; number < size_t(added.size()) && !reading.unsentAddress; ++number) {
        reading.unsentAddress = std::none_of(found.cbegin(), found.cend(),
                                             [number](const std::vector<char>& ticks) { return ticks[number] != 0; });
    }
    return reading;
}

} // namespace SentBeforeRecipients
