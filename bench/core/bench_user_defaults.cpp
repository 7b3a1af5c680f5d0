// A read of the user defaults while their queued writes flush the file on their queue:
// reads answer from memory, so their time stays that of a lookup however slow the disk.
// The settings file lives in a temporary folder, never the user's own.
#include "core/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void prepareBenchmarkDefaults()
{
    static QTemporaryDir folder;
    static bool done = false;
    if (done)
        return;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QVariantMap values;
    for (int key = 0; key < 200; ++key)
        values.insert(QStringLiteral("Key%1").arg(key), QStringLiteral("value %1").arg(key));
    UserDefaults::setValuesLater(values);
    UserDefaults::finishWrites();
    done = true;
}

void BM_UserDefaultsReadWhileWritesFlush(benchmark::State& state)
{
    prepareBenchmarkDefaults();
    int round = 0;
    for (auto _ : state) {
        // A write queued every few reads keeps the queue flushing the file meanwhile.
        if (++round % 16 == 0)
            UserDefaults::setValuesLater({{QStringLiteral("LastCheck"), round}});
        benchmark::DoNotOptimize(UserDefaults::value(QStringLiteral("Key%1").arg(round % 200)));
    }
    UserDefaults::finishWrites();
}
BENCHMARK(BM_UserDefaultsReadWhileWritesFlush)->Unit(benchmark::kMicrosecond);

} // namespace
