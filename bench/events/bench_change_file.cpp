// Reading a 50 MB change file of tracking events into event records.
//
//   bench_events --benchmark_filter=ChangeFile
//
// Parse: the text already in memory. ReadPlain / ReadGzip: from the file on disk
// (mapped, or inflated), as an item reads it. Throughput is in MB of change text.
#include "events/ChangeFile.h"
#include "events/EventsParser.h"

#include "ChangeFileSample.h"
#include "events/ChangeFileFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray changeText()
{
    static const QByteArray text = ChangeFileSample::text();
    return text;
}

void BM_ChangeFileParse(benchmark::State& state)
{
    const QByteArray text = changeText();
    qsizetype count = 0;
    for (auto _ : state) {
        const EventsList events = EventsParser::parse(text);
        count = events.size();
        benchmark::DoNotOptimize(events.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["events"] = double(count);
}

void readFile(benchmark::State& state, const QByteArray& fileBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("changes.diff");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(fileBytes);
    file.close();
    qsizetype count = 0;
    for (auto _ : state) {
        std::optional<ChangeFile::Text> text = ChangeFile::read(path);
        const EventsList events = EventsParser::parse(text->bytes, nullptr, std::move(text->owner));
        count = events.size();
        benchmark::DoNotOptimize(events.constData());
    }
    state.SetBytesProcessed(state.iterations() * changeText().size());
    state.counters["events"] = double(count);
}

void BM_ChangeFileReadPlain(benchmark::State& state)
{
    readFile(state, changeText());
}

void BM_ChangeFileReadGzip(benchmark::State& state)
{
    readFile(state, ChangeFileFixtures::gzipped(changeText()));
}

// What a consolidation touches of each event: a few fields, the two families.
void BM_ChangeFileParseAndRead(benchmark::State& state)
{
    const QByteArray text = changeText();
    for (auto _ : state) {
        const EventsList events = EventsParser::parse(text);
        qint64 sum = 0;
        for (const EventsObject& event : events) {
            sum += event.RecipientEmail().size() + event.TrackingID().size() + event.getOperatingSystemEnum() +
                   event.getSoftwareOrBrowserEnum() + event.Kind().value_or(0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

} // namespace

BENCHMARK(BM_ChangeFileParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeFileReadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeFileReadGzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeFileParseAndRead)->Unit(benchmark::kMillisecond);
