// Merge tags of a tag-heavy message: a message of about 600 KB holding 3,000
// occurrences of one field tag (plus a few of a system tag), cut into tokens,
// counted and templated. The three should take times of the same order: the
// tokenizer parses each distinct tag text once and cuts the text in one pass.
//
//   bench_html --benchmark_filter=MergeTags
#include "html/TagTemplate.h"
#include "html/Taggable.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kOccurrences = 3000;
constexpr qsizetype kMessageSize = 600 * 1024;

const QString& tagHeavyMessage()
{
    static const QString message = [] {
        const QString field = QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])");
        const QString system = QStringLiteral(
            R"([[{"System":{"Caption":"Date","Date":{"Lenght":0,"Property":"Metadata.SentDate"},"Length":4}}]])");
        const QString prose = QStringLiteral("<p style=\"margin:0;font-family:Arial\">Dear customer from ");
        const QString tail = QStringLiteral(", our shop near you has news this week.</p>\n");
        QString text;
        text.reserve(kMessageSize + 1024);
        for (int i = 0; i < kOccurrences; ++i) {
            text += prose;
            text += field;
            text += (i % 500 == 0) ? system : tail;
        }
        // Pad every paragraph's share up to the message size with plain text.
        const QString filler = QStringLiteral("<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>\n");
        while (text.size() < kMessageSize)
            text += filler;
        return text;
    }();
    return message;
}

void MergeTagsTokenize(benchmark::State& state)
{
    const QString& message = tagHeavyMessage();
    qsizetype tokens = 0;
    for (auto _ : state) {
        const TagTokens result = TagTemplate::tokenizedArrayWithString(message);
        tokens = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["bytes"] = double(message.size());
    state.counters["tokens"] = double(tokens);
}
BENCHMARK(MergeTagsTokenize)->Unit(benchmark::kMillisecond);

void MergeTagsCount(benchmark::State& state)
{
    const QString& message = tagHeavyMessage();
    for (auto _ : state)
        benchmark::DoNotOptimize(TagTemplate::countTagsInString(message));
}
BENCHMARK(MergeTagsCount)->Unit(benchmark::kMillisecond);

void MergeTagsTemplate(benchmark::State& state)
{
    const QString& message = tagHeavyMessage();
    for (auto _ : state) {
        const QString result =
            TagTemplate::templateUsingTagBlock(message, [](const TaggablePtr&) { return QStringLiteral("Lyon"); });
        benchmark::DoNotOptimize(result.constData());
    }
}
BENCHMARK(MergeTagsTemplate)->Unit(benchmark::kMillisecond);

} // namespace
