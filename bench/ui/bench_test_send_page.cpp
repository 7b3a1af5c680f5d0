// The test-and-send page shown for a campaign sent before, of 1,000,000 recipients of
// which 100,000 were added since: from the page's appearance to the end of its analysis
// of the recipients (the account's bounce list, duplicates, syntax; the rejected ones
// moved to the excluded recipients, then the added ones read for an address not sent to
// yet), the longest the GUI thread stayed away from its event loop meanwhile, the peak
// memory the showing adds, and the ratio of the analysis to one plain hash-set pass over
// the same recipients. Beside it, that plain pass alone.
//
// The plain pass does what a plain removal of repeated addresses does with the same
// rows: it reads each recipient's address as the analysis reads it, looks it up in a set
// of those before it and adds it, and splits the recipients into those kept and the rows
// repeated. Each showing is followed by one pass, both started from the same freed heap,
// so that the two are measured in the same minutes and the same state of the process.
//
// Of the added recipients, one in ten is badly written, one in ten is on the bounce
// list, the others repeat an address sent to already: the analysis excludes them all.
#include "../ProcStatus.h"
#include "GuiGapProbe.h"
#include "LinksPageFixture.h"
#include "OffscreenBench.h"
#include "campaigns/BaseRecipientObject.h"
#include "core/Dispatch.h"
#include "lists/BlacklistImport.h"
#include "ui/campaign/send/TestSendViewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <limits>

namespace {

constexpr int kRecipients = 1'000'000;
constexpr int kAdded = 100'000;

QString localPart(int i)
{
    return QStringLiteral("contact%1").arg(i);
}

QString domain(int i)
{
    return QStringLiteral("shop%1.example").arg(i % 97);
}

// What the added recipient i is.
enum class Added
{
    BadlyWritten,
    Bounced,
    SentBefore
};
Added addedKind(int i)
{
    return i % 10 == 0 ? Added::BadlyWritten : i % 10 == 1 ? Added::Bounced : Added::SentBefore;
}

// The added recipients repeat every seventh address sent to.
int addedTwin(int i)
{
    return i * 7;
}

// The parts of recipient `row` (the sent ones first, then the added ones).
std::pair<QString, QString> partsOf(int row)
{
    if (row < kRecipients - kAdded)
        return {localPart(row), domain(row)};
    const int i = row - (kRecipients - kAdded);
    switch (addedKind(i)) {
    case Added::BadlyWritten:
        return {QStringLiteral("new..%1").arg(i), domain(i)};
    case Added::Bounced:
        return {QStringLiteral("gone%1").arg(i), domain(i)};
    case Added::SentBefore:
        break;
    }
    return {localPart(addedTwin(i)), domain(addedTwin(i))};
}

std::shared_ptr<CampaignRecipientEntity> recipient(int row, bool sent)
{
    auto made = std::make_shared<CampaignRecipientEntity>();
    const auto [local, host] = partsOf(row);
    made->setObject(local, QStringLiteral("LocalPart"));
    made->setObject(host, QStringLiteral("Domain"));
    if (sent)
        made->setObject(QStringLiteral("S1"), QStringLiteral("Send_ID"));
    made->setIsNewRecipient(!sent);
    return made;
}

// Every recipient of the campaign, in order (made once).
const QList<std::shared_ptr<CampaignRecipientEntity>>& campaignRecipients()
{
    static const QList<std::shared_ptr<CampaignRecipientEntity>> made = [] {
        QList<std::shared_ptr<CampaignRecipientEntity>> all;
        all.reserve(kRecipients);
        for (int row = 0; row < kRecipients; ++row)
            all.append(recipient(row, row < kRecipients - kAdded));
        return all;
    }();
    return made;
}

struct PlainOutcome
{
    QList<std::shared_ptr<CampaignRecipientEntity>> kept;
    QList<qsizetype> repeated;
};

// One hash-set pass: each recipient's address looked up in a set of those before it,
// and added; a recipient whose address was there already is repeated, the others kept.
PlainOutcome plainHashSetPass(const QList<std::shared_ptr<CampaignRecipientEntity>>& recipients)
{
    QSet<QByteArray> seen;
    seen.reserve(recipients.size());
    PlainOutcome outcome;
    outcome.kept.reserve(recipients.size());
    QByteArray address;
    for (qsizetype row = 0; row < recipients.size(); ++row) {
        recipients.at(row)->emailUtf8(address);
        const qsizetype before = seen.size();
        seen.insert(address);
        if (seen.size() == before)
            outcome.repeated.append(row);
        else
            outcome.kept.append(recipients.at(row));
    }
    return outcome;
}

void BM_ShowPageOfACampaignSentBefore(benchmark::State& state)
{
    linksfixture::LinksCampaign fixture;
    if (!fixture.valid()) {
        state.SkipWithError("no campaign");
        return;
    }
    const std::shared_ptr<CampaignManager> campaign = fixture.campaign;
    // The account's bounce list: the bounced added addresses among others.
    QTemporaryDir folder;
    QFile bounces(folder.filePath(QStringLiteral("bounces.csv")));
    if (!bounces.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no bounce file");
        return;
    }
    for (int i = 0; i < kAdded; ++i)
        if (addedKind(i) == Added::Bounced || i % 10 == 5)
            bounces.write((QStringLiteral("gone%1@").arg(i) + domain(i) + QLatin1Char('\n')).toUtf8());
    bounces.close();
    if (!BlacklistImport::importFileIntoBounceList(bounces.fileName(), linksfixture::AccountID, {})) {
        state.SkipWithError("no bounce list");
        return;
    }
    const QList<std::shared_ptr<CampaignRecipientEntity>>& recipients = campaignRecipients();
    campaign->metadata()->setState(1);
    campaign->metadata()->setRemoveDuplicate(true);

    GuiGapProbe gaps;
    double peakMiB = 0;
    double slowestMs = 0;
    double quickestMs = std::numeric_limits<double>::max();
    double quickestPassMs = std::numeric_limits<double>::max();
    double slowestPassMs = 0;
    double passPeakMiB = 0;
    bool enabled = true;
    qsizetype excluded = 0;
    qsizetype repeated = 0;
    qint64 count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each showing analyses the campaign as it was first.
        campaign->recipientObjects() = recipients;
        campaign->recipientExcludeObjects().clear();
        campaign->recipientObjectsToRemove().clear();
        campaign->recipientExcludeObjectsToRemove().clear();
        campaign->metadata()->setCount(kRecipients);
        campaign->metadata()->setExcludeCount(0);
        auto page = std::make_shared<TestSendViewController>(fixture.store, campaign, nullptr);
        page->view()->resize(1200, 820);
        backgroundPool()->waitForDone();
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        gaps.start();
        page->viewDidAppear();
        spinUntil([&] { return !page->isAnalysing(); });
        gaps.stop();
        const double analysisMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        slowestMs = std::max(slowestMs, analysisMs);
        quickestMs = std::min(quickestMs, analysisMs);
        peakMiB = std::max(peakMiB, procStatusMiB("VmHWM:") - before);
        enabled = page->sendButton()->isEnabled();
        excluded = campaign->recipientExcludeObjects().size();
        count = campaign->metadata()->Count();
        page->viewWillDisappear();
        page.reset();
        backgroundPool()->waitForDone();

        // The plain pass over the same recipients, from the same freed heap.
        resetPeakMemory();
        const double passBefore = procStatusMiB("VmRSS:");
        QElapsedTimer passClock;
        passClock.start();
        {
            const PlainOutcome outcome = plainHashSetPass(recipients);
            repeated = outcome.repeated.size();
            const double passMs = double(passClock.nsecsElapsed()) / 1e6;
            quickestPassMs = std::min(quickestPassMs, passMs);
            slowestPassMs = std::max(slowestPassMs, passMs);
        }
        passPeakMiB = std::max(passPeakMiB, procStatusMiB("VmHWM:") - passBefore);
        state.ResumeTiming();
    }
    if (enabled || excluded != kAdded || count != kRecipients - kAdded)
        state.SkipWithError("the analysis did not exclude every added recipient");
    if (repeated != kAdded * 8 / 10)
        state.SkipWithError("the plain pass did not find the repeated recipients");
    state.counters["slowest_analysis_ms"] = slowestMs;
    state.counters["quickest_analysis_ms"] = quickestMs;
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
    state.counters["longest_gui_block_cpu_ms"] = gaps.longestCpuMs();
    state.counters["longest_gui_block_run_queue_ms"] = gaps.longestRunQueueMs();
    state.counters["peak_above_start_mib"] = peakMiB;
    state.counters["hash_set_pass_ms"] = quickestPassMs;
    state.counters["slowest_hash_set_pass_ms"] = slowestPassMs;
    state.counters["hash_set_pass_peak_mib"] = passPeakMiB;
    // Like against like (the quickest of each), and the slowest analysis against the
    // quickest pass.
    state.counters["analysis_to_hash_set_pass"] = quickestMs / quickestPassMs;
    state.counters["slowest_analysis_to_hash_set_pass"] = slowestMs / quickestPassMs;
    state.counters["excluded"] = double(excluded);
}
BENCHMARK(BM_ShowPageOfACampaignSentBefore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: one hash-set pass over the same recipients.
void BM_PlainHashSetPass(benchmark::State& state)
{
    const QList<std::shared_ptr<CampaignRecipientEntity>>& recipients = campaignRecipients();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainHashSetPass(recipients).repeated.size());
}
BENCHMARK(BM_PlainHashSetPass)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
