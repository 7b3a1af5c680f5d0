// The general settings' time-zone menu as its first show makes it: every zone the system
// knows, by offset then name, given to the menu button with its titles (each looked up by
// its key), and, apart, the titles' dictionary alone.
#include "OffscreenBench.h"

#include "ui/kit/AttributedString.h"
#include "ui/kit/FontManager.h"
#include "ui/settings/general/TimeZoneChoices.h"
#include "ui/widgets/ScrollButton.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

namespace {

void BM_TimeZoneChoices(benchmark::State& state)
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    for (auto _ : state)
        benchmark::DoNotOptimize(TimeZoneChoices::items(at));
}
BENCHMARK(BM_TimeZoneChoices)->Unit(benchmark::kMillisecond);

void BM_TimeZoneTitles(benchmark::State& state)
{
    const QList<TimeZoneChoices::Item> items = TimeZoneChoices::items(QDateTime::currentDateTimeUtc());
    for (auto _ : state) {
        KeyedValues<AttributedString> titles;
        for (const TimeZoneChoices::Item& item : items)
            titles.insert(item.name, AttributedString(item.title));
        // As the menu button and its list look each title up.
        for (int pass = 0; pass < 2; ++pass) {
            for (const TimeZoneChoices::Item& item : items)
                benchmark::DoNotOptimize(titles.find(item.name));
        }
    }
    state.counters["zones"] = double(items.size());
}
BENCHMARK(BM_TimeZoneTitles)->Unit(benchmark::kMillisecond);

void BM_TimeZoneMenu(benchmark::State& state)
{
    const QList<TimeZoneChoices::Item> items = TimeZoneChoices::items(QDateTime::currentDateTimeUtc());
    for (auto _ : state) {
        // The titles in the tab's style, as it makes them.
        KeyedValues<AttributedString> titles;
        QVariantList keys;
        for (const TimeZoneChoices::Item& item : items) {
            titles.insert(item.name, FontManager::styledText(item.title, 243));
            keys.append(item.name);
        }
        ScrollButton button;
        button.setMenuTitles(titles, keys);
        button.selectItemWithKey(keys.value(keys.size() / 2));
    }
}
BENCHMARK(BM_TimeZoneMenu)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
