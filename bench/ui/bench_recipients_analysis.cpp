// The analysis of a campaign's 100,000 included recipients (duplicates, syntax and the
// domains of 97 mail domains asked of a loopback DNS responder), run as the result view
// runs it: on a worker, its reports handed to the GUI thread and the rejected moved to
// the excluded recipients at the end. Counts the reports that reached the GUI thread
// per second of the run.
#include "../../tests/lists/TestDnsResponder.h"
#include "OffscreenBench.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "lists/DomainCheck.h"
#include "ui/recipients/RecipientsAnalysis.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

class EngineAnalyser : public RecipientsAnalyser
{
public:
    QList<qsizetype> run(AddressAnalysis::Rows& rows, const AddressAnalysis::Checks& checks,
                         const AddressAnalysis::Progress& progress) override
    {
        return m_engine.run(rows, checks, progress);
    }
    void stop() override { m_engine.stop(); }

private:
    MemoryDomainCheckList m_checkList;
    AddressAnalysis m_engine{AddressAnalysis::Mode::Recipients, m_checkList};
};

QList<std::shared_ptr<CampaignRecipientEntity>> makeRecipients(int count)
{
    QList<std::shared_ptr<CampaignRecipientEntity>> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<CampaignRecipientEntity>();
        // One in 50 a duplicate of the one before, one in 200 badly written, one domain
        // in 10 without mail.
        const int twin = i % 50 == 3 ? i - 1 : i;
        record->setObject(i % 200 == 7 ? QStringLiteral("bad..reader%1").arg(i) : QStringLiteral("reader%1").arg(twin),
                          QStringLiteral("LocalPart"));
        record->setObject(QStringLiteral("mail%1.example.net").arg(twin % 97), QStringLiteral("Domain"));
        records.append(std::move(record));
    }
    return records;
}

void BM_RecipientsAnalysis(benchmark::State& state)
{
    listtest::TestDnsResponder responder;
    for (int domain = 0; domain < 97; ++domain)
        responder.set(QStringLiteral("mail%1.example.net").arg(domain),
                      domain % 10 == 0 ? listtest::TestDnsResponder::Behaviour::NXDomain
                                       : listtest::TestDnsResponder::Behaviour::MX);
    DomainCheck::setResolverServer(responder.server());
    double reportsPerSecond = 0;
    qsizetype excluded = 0;
    AddressAnalysis::Counts last;
    for (auto _ : state) {
        state.PauseTiming();
        auto campaign = std::make_shared<CampaignManager>(nullptr, QStringLiteral("acc-bench"));
        campaign->recipientObjects() = makeRecipients(int(state.range(0)));
        RecipientsAnalysis analysis(campaign);
        analysis.setFactory([](CampaignManager&) { return std::make_shared<EngineAnalyser>(); });
        bool done = false;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        AddressAnalysis::Checks checks;
        checks.duplicates = checks.syntax = checks.domains = true;
        analysis.start(
            checks, [&](const AddressAnalysis::Counts& found, float) { last = found; },
            [&](qsizetype moved, int, bool) {
                excluded = moved;
                done = true;
            });
        while (!done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = double(timer.elapsed()) / 1000.0;
        state.PauseTiming();
        reportsPerSecond = seconds > 0 ? double(analysis.reportsSent()) / seconds : 0;
        campaign.reset();
        state.ResumeTiming();
    }
    DomainCheck::setResolverServer(QString());
    state.counters["recipients"] = double(state.range(0));
    state.counters["excluded"] = double(excluded);
    state.counters["gui_reports_per_s"] = reportsPerSecond;
    state.counters["duplicates"] = last.duplicates;
    state.counters["syntax"] = last.syntax;
    state.counters["domains"] = last.domains;
}
BENCHMARK(BM_RecipientsAnalysis)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
