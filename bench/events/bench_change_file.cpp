// Reading a 50 MB change file of tracking events into event records.
//
//   bench_events --benchmark_filter=ChangeFile
//
// Parse: the text already in memory. ReadPlain / ReadGzip: from the file on disk
// (mapped, or inflated), as an item reads it. Throughput is in MB of change text.
#include "events/ChangeFile.h"
#include "events/EventsParser.h"

#include "events/ChangeFileFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype TargetSize = 50 * 1000 * 1000;

// Events shaped like the service's: opens, clicks and technology events with
// recipient, place and reader software.
QByteArray changeText()
{
    static const QByteArray text = [] {
        const char* const systems[] = {"Windows 10", "Mac OS X", "iOS 17", "Android 14", "Linux"};
        const char* const browsers[] = {"Chrome", "Microsoft Outlook", "Apple Mail", "Firefox", "Thunderbird"};
        const char* const cities[] = {"Paris", "Lyon", "Saint-Denis", "L'Aquila", "Zürich"};
        QByteArray out;
        out.reserve(TargetSize + 1024);
        for (int i = 0; out.size() < TargetSize; ++i) {
            out += "id=" + QByteArray::number(1'000'000'000 + i) + ";kind=" + QByteArray::number(i % 8)
                 + ";date=2017061" + QByteArray::number(i % 10) + "T1530" + QByteArray::number(10 + i % 50)
                 + "Z;recipient=rcpt" + QByteArray::number(i % 200'000) + ";recipientemail=\"person"
                 + QByteArray::number(i % 200'000) + "@example.com\";trackingid=trk" + QByteArray::number(i % 40)
                 + ";send_id=Qw3rTy8uIoPaSdFgHjKlZx;ip=192.168.1." + QByteArray::number(i % 250)
                 + ";latitude=48.85" + QByteArray::number(i % 100) + ";longitude=2.35" + QByteArray::number(i % 100)
                 + ";country=FR;region=IDF;city=\"" + cities[i % 5] + "\";postcode=75001;operatingsystem=\""
                 + systems[i % 5] + "\";language=fr;browser=\"" + browsers[i % 5]
                 + "\";application=Gmail;duration=" + QByteArray::number(i % 30) + ".5\n";
        }
        return out;
    }();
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
            sum += event.RecipientEmail().size() + event.TrackingID().size() + event.getOperatingSystemEnum()
                 + event.getSoftwareOrBrowserEnum() + event.Kind().value_or(0);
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
