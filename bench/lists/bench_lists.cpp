// Bulk-writing generated contacts with 10 fields into a new list, streamed one at a time
// (memory flat whatever the count):
//
//   bench_lists --benchmark_filter=ContactBulkWrite
//   /usr/bin/time -v bench_lists --benchmark_filter=ContactBulkWrite/1000000   (peak memory)
//
// Whole-process comparison with a plain prepared-statement loop on the same schema:
//   tarvonel-listwrite DIR 1000000   against   listwrite-plain resources/DB_List/1_init.sql DB 1000000
#include "GeneratedContacts.h"
#include "lists/ListMetadata.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void ContactBulkWrite(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
        auto repository = std::make_unique<ListRepository>(list->getID(), QStringLiteral("bench"));
        GeneratedContacts contacts(state.range(0), addContactFields(*repository, 10));
        state.ResumeTiming();
        if (!repository->insertOrReplaceContactBulk(contacts.source(), nullptr, nullptr))
            state.SkipWithError("the bulk write failed");
        state.PauseTiming();
        repository.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ContactBulkWrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
