// The address book's vCard reader against a plain line-by-line read of the same file:
// 100,000 cards with every property the import reads. Peak memory is reported as a
// counter ("peak_MiB", the process's peak resident memory during the run).
#include "ProcStatus.h"
#include "core/File.h"
#include "import/VCardReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr int kCards = 100000;

const QString& cardsFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("book.vcf"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return file;
        QByteArray cards;
        for (int i = 0; i < kCards; ++i) {
            const QByteArray n = QByteArray::number(i);
            cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + n + "\r\nN:Name" + n + ";First" + n +
                     ";;;\r\nEMAIL;TYPE=INTERNET:other" + n + "@x.example\r\nEMAIL;TYPE=INTERNET,pref:User" + n + "@D" +
                     QByteArray::number(i % 1000) + ".example\r\nBDAY:1980-01-" +
                     QByteArray::number(1 + i % 28).rightJustified(2, '0') + "\r\nTITLE:Job " + n + "\r\nORG:Org " + n +
                     "\r\nADR;TYPE=home:;;" + n + " rue des Lilas;Paris;;75001;France\r\nTEL:+33 1 23 45 " +
                     n.right(2) + "\r\nEND:VCARD\r\n";
            if (cards.size() > (1 << 20)) {
                out.write(cards);
                cards.clear();
            }
        }
        out.write(cards);
        return file;
    }();
    return path;
}

void BM_VCardReader(benchmark::State& state)
{
    const QString& path = cardsFile();
    resetPeakMemory();
    qint64 people = 0;
    for (auto _ : state) {
        VCardReader reader(path);
        people = 0;
        reader.run([&](const VCardPerson& person) {
            people += person.email.isEmpty() ? 0 : 1;
            return true;
        });
    }
    state.counters["cards"] = double(people);
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
}
BENCHMARK(BM_VCardReader)->Unit(benchmark::kMillisecond);

// The yardstick: the same file decoded and cut into lines, nothing more.
void BM_PlainLineRead(benchmark::State& state)
{
    const QString& path = cardsFile();
    resetPeakMemory();
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        File::forEachLineView(path, [&](QStringView line) {
            lines += line.isEmpty() ? 0 : 1;
            return true;
        });
    }
    state.counters["lines"] = double(lines);
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
}
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

// The same file cut into UTF-8 lines, as the vCard reader reads it, nothing more.
void BM_PlainUtf8Lines(benchmark::State& state)
{
    const QString& path = cardsFile();
    resetPeakMemory();
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        File::forEachUtf8Line(path, [&](QByteArrayView line) {
            lines += line.isEmpty() ? 0 : 1;
            return true;
        });
    }
    state.counters["lines"] = double(lines);
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
}
BENCHMARK(BM_PlainUtf8Lines)->Unit(benchmark::kMillisecond);

// The same read handing each line over as a text of its own, as a line-by-line reader
// of the standard kind does.
void BM_PlainLineTexts(benchmark::State& state)
{
    const QString& path = cardsFile();
    resetPeakMemory();
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        File::forEachLine(path, [&](const QString& line) {
            lines += line.isEmpty() ? 0 : 1;
            return true;
        });
    }
    state.counters["lines"] = double(lines);
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
}
BENCHMARK(BM_PlainLineTexts)->Unit(benchmark::kMillisecond);

// The plainest line-by-line read of the standard library: std::getline over a stream.
void BM_StdGetline(benchmark::State& state)
{
    const std::string path = cardsFile().toStdString();
    resetPeakMemory();
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            lines += line.empty() ? 0 : 1;
    }
    state.counters["lines"] = double(lines);
    state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
}
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);

} // namespace
