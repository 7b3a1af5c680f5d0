// Bulk-writing generated contacts with 10 fields into a new list, streamed one at a time
// (memory flat whatever the count), importing a blacklist file, counting a filter:
//
//   bench_lists --benchmark_filter=ContactBulkWrite
//   /usr/bin/time -v bench_lists --benchmark_filter=ContactBulkWrite/1000000   (peak memory)
//
// Whole-process comparison with a plain prepared-statement loop on the same schema:
//   tarvonel-listwrite DIR 1000000   against   listwrite-plain resources/DB_List/1_init.sql DB 1000000
//   tarvonel-blacklistimport DIR FILE   against
//   sh bench/lists/blacklistimport_shell.sh resources/DB_Blacklist/1_init.sql DB FILE
//   (the sqlite3 shell's ".import" into the blacklist schema, same page cache)
//   tarvonel-filtercount count DIR   against   sqlite3 DB "<the SQL printed by tarvonel-filtercount make>"
//
// Saving the check lists' domains (pretty JSON, gzip, enciphered, written atomically):
//   bench_lists --benchmark_filter=SaveDomains
#include "GeneratedContacts.h"
#include "core/Strings.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/CheckListFile.h"
#include "lists/CheckListManager.h"
#include "lists/ContactFilter.h"
#include "lists/ListMetadata.h"

#include <QFile>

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

namespace {

// A fresh data root for one benchmark run.
struct DataRoot
{
    QTemporaryDir home;
    DataRoot()
    {
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
};

// Importing a file of addresses into the default blacklist (look-up, then insert or
// revive, per address, in one transaction).
void BlacklistImportFile(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        const QString path = root.home.filePath(QStringLiteral("in.csv"));
        {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("E-mail\n");
            for (qint64 i = 0; i < state.range(0); ++i)
                file.write(QStringLiteral("user%1@d%2.example\n").arg(i).arg(i % 1000).toUtf8());
        }
        const auto blacklist = BlacklistManager::getAllBlacklistMetadataForAccountID(QStringLiteral("bench")).value(0);
        state.ResumeTiming();
        if (!BlacklistImport::importFileIntoBlacklist(path, blacklist->getID(), QStringLiteral("bench"),
                                                      BlacklistImport::Target::Unsubscribers, {}))
            state.SkipWithError("the import failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Counting a 3-criterion filter (text equals AND number at least OR address ends with)
// straight from the list database.
void FilterCount(benchmark::State& state)
{
    DataRoot root;
    auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    ListRepository repository(list->getID(), QStringLiteral("bench"));
    const QStringList ids = addContactFields(repository, 2);
    auto fields = repository.allContactFields();
    fields.at(1)->setType(1);
    GeneratedContacts contacts(state.range(0), ids);
    repository.insertOrReplaceContactBulk(contacts.source(), nullptr, nullptr);
    auto make = [](const QString& target, int operation, const QString& operand, qint64 joinedBy) {
        auto c = std::make_shared<ListFilterCriterionEntity>();
        c->setTarget(target);
        c->setPrimaryOperation(QString::number(operation));
        c->setPrimaryOperand(operand);
        c->setOperator(joinedBy);
        return c;
    };
    const ContactFilter::Criteria criteria{
        make(ids.at(0), 4, QStringLiteral("7-"), 1), make(ids.at(1), 4, QStringLiteral("1"), 0),
        make(Strings::text(QStringLiteral("UcListContacts_Mail")), 5, QStringLiteral("@d7.example"), 1)};
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactFilter::countContacts(repository, criteria, fields));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BlacklistImportFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(FilterCount)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// Writing back a domain table of the given size, as the analyses do at their end.
void SaveDomains(benchmark::State& state)
{
    DataRoot root;
    const QString folder = root.home.filePath(QStringLiteral("CheckList"));
    QDir().mkpath(folder);
    {
        QFile file(QDir(folder).filePath(QStringLiteral("domains.qv")));
        file.open(QIODevice::WriteOnly);
        file.write(checklistfile::wrap("{}").value_or(QByteArray()));
    }
    CheckListManager lists(folder);
    for (qint64 i = 0; i < state.range(0); ++i) {
        // One domain in ten has a correction, as misspellings do.
        lists.addDomain(QStringLiteral("mail%1.d%2.example").arg(i).arg(i % 997),
                        CheckListDomain{i % 3 != 0, i % 10 == 0 ? QStringLiteral("mail.example") : QString()});
    }
    for (auto _ : state) {
        if (!lists.saveDomains(nullptr))
            state.SkipWithError("the save failed");
    }
    state.counters["bytes"] = double(QFileInfo(QDir(folder).filePath(QStringLiteral("domains.qv"))).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(SaveDomains)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
