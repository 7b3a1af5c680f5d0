// A new list made from 100,000 and 1,000,000 addresses (a report's recipients, a
// campaign's or a 180-day period's), set against a plain
// prepared-statement loop writing the same rows into the same schema in one
// transaction:
//
//   bench_report_new_list --benchmark_filter='PlainAddressLoop|NewListFromAddresses'
#include "campaignmanager/NewItemsFromAddresses.h"
#include "core/UUIDShort.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

const QString kAccount = QStringLiteral("bench");

// Keeps each iteration's data in a temporary HOME that is deleted with the object. It must exist
// before a list is created, because the data folder is found through HOME.
struct DataRoot
{
    QTemporaryDir home;
    DataRoot()
    {
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
};

QStringList addresses(qint64 count)
{
    QStringList made;
    made.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        made << QStringLiteral("user%1@d%2.example").arg(i).arg(i % 1000);
    return made;
}

// Splitting the addresses and generating the IDs belong to the measured time, along with the
// transaction; creating the empty list and opening the connection do not.
void PlainAddressLoop(benchmark::State& state)
{
    // Built once and only read afterwards, so all iterations write the same addresses.
    const QStringList rows = addresses(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        auto list = ListMetadata::createWithAccountID(kAccount);
        QString path;
        {
            ListRepository repository(list->getID(), kAccount);
            path = repository.databasePath();
        }
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        // State is the constant 0 in the SQL, which leaves four values to bind.
        sqlite3_prepare_v2(db, "INSERT INTO Contact (ID, \"Index\", LocalPart, Domain, State) VALUES (?,?,?,?,0)", -1,
                           &statement, nullptr);
        for (qint64 i = 0; i < rows.size(); ++i) {
            const QString& address = rows.at(i);
            const qsizetype at = address.indexOf(u'@');
            const QByteArray id = UUIDShort::UUIDShortString().toUtf8();
            const QByteArray local = address.left(at).toUtf8();
            const QByteArray domain = address.mid(at + 1).toUtf8();
            sqlite3_bind_text(statement, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, i);
            sqlite3_bind_text(statement, 3, local.constData(), int(local.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 4, domain.constData(), int(domain.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError("a row failed");
            // Needed before the next row can be bound and stepped.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Creating the list is part of the measured time here, as createList does it together with writing
// the addresses; only the data root is prepared with the clock stopped.
void NewListFromAddresses(benchmark::State& state)
{
    const QStringList rows = addresses(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DataRoot root;
        state.ResumeTiming();
        if (!NewItemsFromAddresses::createList(kAccount, QStringLiteral("Openers"), rows))
            state.SkipWithError("the list could not be made");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// Each of the three iterations starts with a new data root, so no run finds rows of an earlier
// one.
BENCHMARK(PlainAddressLoop)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(NewListFromAddresses)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Supplies the program's main function, which reads the --benchmark_ options; a program can
// contain it only once.
BENCHMARK_MAIN();
