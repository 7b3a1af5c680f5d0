// The test-and-send page shown for a campaign sent before, of 1,000,000 recipients of
// which 100,000 were added since, every one of them an address sent to already (the
// check reads them all): from the page's appearance to the end of its analysis, the
// longest the GUI thread stayed away from its event loop meanwhile, the peak memory the
// showing adds, and the ratio of the analysis to one plain hash-set pass over the same
// addresses. Beside it, that plain pass alone.
#include "../ProcStatus.h"
#include "GuiGapProbe.h"
#include "LinksPageFixture.h"
#include "OffscreenBench.h"
#include "campaigns/BaseRecipientObject.h"
#include "ui/campaign/send/TestSendViewController.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <benchmark/benchmark.h>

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

// The added recipients repeat every seventh address sent to.
int addedTwin(int i)
{
    return i * 7;
}

struct Addresses
{
    QStringList sent;
    QStringList added;
};

const Addresses& addresses()
{
    static const Addresses made = [] {
        Addresses a;
        a.sent.reserve(kRecipients - kAdded);
        for (int i = 0; i < kRecipients - kAdded; ++i)
            a.sent.append(localPart(i) + QLatin1Char('@') + domain(i));
        a.added.reserve(kAdded);
        for (int i = 0; i < kAdded; ++i)
            a.added.append(a.sent.at(addedTwin(i)));
        return a;
    }();
    return made;
}

// One hash-set pass: the addresses sent to in a set, each added one looked up.
int plainHashSetPass(const Addresses& a)
{
    QSet<QString> set;
    set.reserve(a.sent.size());
    for (const QString& address : a.sent)
        set.insert(address);
    int found = 0;
    for (const QString& address : a.added)
        found += set.contains(address) ? 1 : 0;
    return found;
}

std::shared_ptr<CampaignRecipientEntity> recipient(int i, bool sent)
{
    auto made = std::make_shared<CampaignRecipientEntity>();
    made->setObject(localPart(i), QStringLiteral("LocalPart"));
    made->setObject(domain(i), QStringLiteral("Domain"));
    if (sent)
        made->setObject(QStringLiteral("S1"), QStringLiteral("Send_ID"));
    made->setIsNewRecipient(!sent);
    return made;
}

void BM_ShowPageOfACampaignSentBefore(benchmark::State& state)
{
    linksfixture::LinksCampaign fixture;
    if (!fixture.valid()) {
        state.SkipWithError("no campaign");
        return;
    }
    const std::shared_ptr<CampaignManager> campaign = fixture.campaign;
    auto& recipients = campaign->recipientObjects();
    recipients.reserve(kRecipients);
    for (int i = 0; i < kRecipients - kAdded; ++i)
        recipients.append(recipient(i, true));
    for (int i = 0; i < kAdded; ++i)
        recipients.append(recipient(addedTwin(i), false));
    campaign->metadata()->setCount(kRecipients);
    campaign->metadata()->setState(1);
    campaign->metadata()->setRemoveDuplicate(true);

    // The quickest of three plain passes: on a loaded machine one pass can be held up.
    double hashPassMs = 0;
    for (int pass = 0; pass < 3; ++pass) {
        QElapsedTimer hashClock;
        hashClock.start();
        benchmark::DoNotOptimize(plainHashSetPass(addresses()));
        const double ms = double(hashClock.nsecsElapsed()) / 1e6;
        hashPassMs = pass == 0 ? ms : std::min(hashPassMs, ms);
    }

    GuiGapProbe gaps;
    double peakMiB = 0;
    double analysisMs = 0;
    bool enabled = true;
    quint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_shared<TestSendViewController>(fixture.store, campaign, nullptr);
        page->view()->resize(1200, 820);
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        gaps.start();
        page->viewDidAppear();
        spinUntil([&] { return !page->isAnalysing(); });
        gaps.stop();
        analysisMs = std::max(analysisMs, double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        peakMiB = std::max(peakMiB, procStatusMiB("VmHWM:") - before);
        enabled = page->sendButton()->isEnabled();
        added = page->figures().costForSend;
        page->viewWillDisappear();
        page.reset();
        state.ResumeTiming();
    }
    if (enabled || added != quint64(kAdded))
        state.SkipWithError("the analysis did not find every added address sent to already");
    state.counters["slowest_analysis_ms"] = analysisMs;
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
    state.counters["peak_above_start_mib"] = peakMiB;
    state.counters["hash_set_pass_ms"] = hashPassMs;
    state.counters["analysis_to_hash_set_pass"] = hashPassMs > 0 ? analysisMs / hashPassMs : 0;
}
BENCHMARK(BM_ShowPageOfACampaignSentBefore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The reference: one hash-set pass over the same addresses.
void BM_PlainHashSetPass(benchmark::State& state)
{
    const Addresses& a = addresses();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainHashSetPass(a));
}
BENCHMARK(BM_PlainHashSetPass)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
