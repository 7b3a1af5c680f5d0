// Loading a million stored recipients (LoadRecipients), and saving a million new recipients with three fields through
// the campaign save pipeline, against a plain prepared-statement loop inserting the same rows into the same schema (the
// same campaign database, the same page cache).
//
//   bench_campaignmanager --benchmark_filter=SaveThroughCampaign
//   bench_campaignmanager --benchmark_filter=PlainStatementLoop
//   bench_campaignmanager --benchmark_filter=CompactRecipientLoad   (the same rows, the bulk path)
//   bench_campaignmanager --benchmark_filter=CompactRecipientStream (generated while written, fresh IDs)
//   /usr/bin/time -v bench_campaignmanager --benchmark_filter=<one of them>   (peak memory)
//
// Both build the same rows in memory first (not timed): the save writes the campaign's
// recipient objects, the loop binds the same values from plain strings. The save must
// not add memory on top of the recipients it is given.
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/UUIDShort.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include "../ProcStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

namespace {

// The account whose campaigns folder BenchCampaign asks FileSystem for; it exists only below the
// temporary HOME.
const QString Account = QStringLiteral("bench");

// A data root in a temporary folder with one new campaign and its three fields.
struct BenchCampaign
{
    // Declared first so that it is destroyed last: members go in reverse order, so the campaign
    // and the index are released before the folder under their database is removed.
    QTemporaryDir home;
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<CampaignManager> campaign;
    // The IDs of the three recipient fields, in index order. They serve both as keys of a
    // recipient's values and as column names of the Recipient table.
    QStringList fields;

    BenchCampaign()
    {
        // Both variables are set before pathForKind is asked for a path, so that the path falls
        // inside the temporary folder. They hold for the whole process, and each new BenchCampaign
        // points them at its own folder.
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                                  CampaignManager::itemClass());
        const std::shared_ptr<IndexObject> entry = index->createItem();
        campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("Bench")));
        for (int i = 0; i < 3; ++i) {
            CampaignRecipientFieldEntity field;
            field.setIndex(i);
            campaign->repository()->insertRecipientField(field);
            fields.append(field.ID().toString());
        }
    }
    QString databasePath() const { return campaign->repository()->databasePath(); }
};

std::string text(const char* prefix, qint64 i)
{
    return std::string(prefix) + std::to_string(i);
}

// Fills the campaign's own recipient list with the clock stopped, then times one saveItem over it.
// Memory is read just before and just after the save, so the difference of the two counters is
// what the save needed beyond its input, provided the set-up did not peak higher.
void SaveThroughCampaign(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        // A reference, not a copy: what is appended here is what saveItem finds in the campaign.
        CampaignManager::RecipientList& recipients = bench.campaign->recipientObjects();
        recipients.reserve(count);
        for (qint64 i = 0; i < count; ++i) {
            // A new recipient as the import makes it: its entries packed once.
            QVariantMap values{{QStringLiteral("ID"), UUIDShort::UUIDShortString()},
                               {QStringLiteral("State"), qint64(0)},
                               {QStringLiteral("LocalPart"), QStringLiteral("user%1").arg(i)},
                               {QStringLiteral("Domain"), QStringLiteral("domain%1.example").arg(i % 97)},
                               {QStringLiteral("Index"), i}};
            // All three fields get the same text. For i = 100 the recipient is user100 at
            // domain3.example (100 % 97 = 3) with v100 in each field, the same values plainRows
            // makes for that row.
            for (const QString& field : std::as_const(bench.fields))
                values.insert(field, QStringLiteral("v%1").arg(i));
            recipients.append(std::make_shared<CampaignRecipientEntity>(values));
        }
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        Error error;
        if (!bench.index->saveItem(bench.campaign, QStringLiteral("Bench"), {}, &error))
            state.SkipWithError(error.description().toStdString().c_str());
        state.PauseTiming();
        // What the save added on top of the recipients it was given.
        state.counters["rss_before_save_MiB"] = before;
        // VmHWM is the peak of the whole process so far, set-up and earlier benchmarks included,
        // so the figure speaks for one run when the filter picks that run alone.
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        // Frees the recipients while the clock stands. Left to the destructor of bench, which runs
        // after ResumeTiming at the end of the loop body, their release would be counted as saving
        // time.
        recipients.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The rows of the plain loop and of the compact load, built before the clock runs.
struct Row
{
    std::string id, localPart, domain, f1, f2, f3;
};

// Makes rows whose strings are already UTF-8, so that neither consumer converts text while timed.
// Row i has the values of recipient i in SaveThroughCampaign, but its own fresh ID; its position
// in the vector becomes its Index.
std::vector<Row> plainRows(qint64 count)
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i)
        rows.push_back({UUIDShort::UUIDShortString().toStdString(), text("user", i),
                        text("domain", i % 97) + ".example", text("v", i), text("v", i), text("v", i)});
    return rows;
}

// The yardstick: one prepared statement, stepped once per row inside a single transaction, on a
// connection of its own. Opening the file is not timed; preparing, inserting, committing and
// closing are.
void PlainStatementLoop(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        const std::vector<Row> rows = plainRows(count);
        // The column order here fixes the parameter numbers 1 to 8 bound below. The brackets quote
        // Index, which is an SQL keyword, and the field IDs, which are used as column names.
        const std::string sql = "INSERT OR REPLACE INTO Recipient (ID, [Index], State, LocalPart, Domain, [" +
                                bench.fields.at(0).toStdString() + "], [" + bench.fields.at(1).toStdString() + "], [" +
                                bench.fields.at(2).toStdString() + "]) VALUES (?,?,?,?,?,?,?,?)";
        // The path must be read before the campaign is reset. The campaign and the index are then
        // let go before the file is opened again, because BEGIN EXCLUSIVE needs a database that no
        // other connection has locked.
        const QString path = bench.databasePath();
        bench.campaign.reset();
        bench.index.reset();
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        // A negative cache_size counts KiB, so this is 65536 KiB = 64 MiB. The explicit
        // transaction spans all the rows; without it SQLite would commit after every single
        // insert.
        sqlite3_exec(db, "PRAGMA cache_size = -65536; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        qint64 index = 0;
        for (const Row& row : rows) {
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. That holds
            // because rows is const and outlives the statement, which is finalized before the loop
            // body ends.
            sqlite3_bind_text(statement, 1, row.id.c_str(), int(row.id.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 2, index++);
            sqlite3_bind_int64(statement, 3, 0);
            sqlite3_bind_text(statement, 4, row.localPart.c_str(), int(row.localPart.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 5, row.domain.c_str(), int(row.domain.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 6, row.f1.c_str(), int(row.f1.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 7, row.f2.c_str(), int(row.f2.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 8, row.f3.c_str(), int(row.f3.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) != SQLITE_DONE)
                state.SkipWithError(sqlite3_errmsg(db));
            // A stepped statement must be reset before it takes new values. The old bindings
            // survive the reset, but each pass binds all eight parameters again, so nothing
            // carries over from the row before.
            sqlite3_reset(statement);
        }
        // Finalized before the close, since sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The columns for writeRecipientRows. Their positions are the numbers the callbacks pass to
// BulkRow, from 0 for ID to 5, 6 and 7 for the fields, one less than the parameter numbers in
// PlainStatementLoop. A change of order here must be made in both callbacks too.
QStringList recipientColumns(const BenchCampaign& bench)
{
    return QStringList{QStringLiteral("ID"), QStringLiteral("Index"), QStringLiteral("State"),
                       QStringLiteral("LocalPart"), QStringLiteral("Domain")} +
           bench.fields;
}

// Borrows the string's bytes without copying them, so the string must stay alive and unchanged as
// long as the view is used.
QByteArrayView view(const std::string& text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

// The plain loop's rows, through the campaign's compact bulk path.
void CompactRecipientLoad(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        const std::vector<Row> rows = plainRows(count);
        const QStringList columns = recipientColumns(bench);
        state.ResumeTiming();
        // The callback's position in rows. Each call fills one row and returns true; once next
        // reaches the size it returns false, which ends the write.
        std::size_t next = 0;
        Error error;
        const bool ok = bench.campaign->repository()->writeRecipientRows(
            CampaignRepository::RecipientTable::Recipient, columns,
            [&](BulkRow& row) {
                if (next >= rows.size())
                    return false;
                const Row& r = rows[next];
                row.setUtf8(0, view(r.id));
                // The increment comes after r was taken, so the remaining setters still read the
                // same row. The first row gets Index 0.
                row.setInteger(1, qint64(next++));
                row.setInteger(2, 0);
                row.setUtf8(3, view(r.localPart));
                row.setUtf8(4, view(r.domain));
                row.setUtf8(5, view(r.f1));
                row.setUtf8(6, view(r.f2));
                row.setUtf8(7, view(r.f3));
                return true;
            },
            count, &error);
        if (!ok)
            state.SkipWithError(error.description().toStdString().c_str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Recipients made while they are written, with fresh IDs: memory stays flat.
void CompactRecipientStream(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        const QStringList columns = recipientColumns(bench);
        state.ResumeTiming();
        qint64 next = 0;
        // Kept outside the callback so that the bytes behind the views still exist after it
        // returns; they change only when the next row is asked for.
        std::string localPart, domain, value;
        Error error;
        const bool ok = bench.campaign->repository()->writeRecipientRows(
            CampaignRepository::RecipientTable::Recipient, columns,
            [&](BulkRow& row) {
                if (next >= count)
                    return false;
                localPart = text("user", next);
                domain = text("domain", next % 97) + ".example";
                value = text("v", next);
                // The number moves on only after the three texts were built from it. Column 0, the
                // ID, gets no value here, unlike in CompactRecipientLoad.
                row.setInteger(1, next++);
                row.setInteger(2, 0);
                row.setUtf8(3, view(localPart));
                row.setUtf8(4, view(domain));
                for (int field = 5; field < 8; ++field)
                    row.setUtf8(field, view(value));
                return true;
            },
            count, &error);
        if (!ok)
            state.SkipWithError(error.description().toStdString().c_str());
        state.PauseTiming();
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Loading a million stored recipients with three fields into the campaign's lists.
void LoadRecipients(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        {
            // Written as a stream: the rows never sit in memory during the set-up.
            qint64 next = 0;
            // Owns the one recipient in existence. The callback hands out a bare pointer that
            // stays valid until its next call replaces the object; a null pointer ends the stream.
            std::unique_ptr<CampaignRecipientEntity> current;
            bench.campaign->repository()->insertOrReplaceRecipients(
                [&]() -> BaseRecipientObject* {
                    if (next >= count)
                        return nullptr;
                    current = std::make_unique<CampaignRecipientEntity>();
                    current->setObject(QStringLiteral("user%1").arg(next), QStringLiteral("LocalPart"));
                    current->setObject(QStringLiteral("domain%1.example").arg(next % 97), QStringLiteral("Domain"));
                    current->setObject(next, QStringLiteral("Index"));
                    for (const QString& field : std::as_const(bench.fields))
                        current->setObject(QStringLiteral("v%1").arg(next), field);
                    ++next;
                    return current.get();
                },
                nullptr);
            // The rows went straight to the repository and not through the campaign's list, so the
            // metadata is told their number here.
            bench.campaign->metadata()->setCount(count);
        }
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        // The load is asynchronous, so the timed span ends when its completion callback fulfils
        // the promise. The wait turns no event loop: the callback must not depend on this
        // thread's. It must also come just once, as a second set_value would throw.
        std::promise<void> loaded;
        bench.campaign->loadRecipientsAsyncWithProgress(nullptr, [&] { loaded.set_value(); });
        loaded.get_future().wait();
        state.PauseTiming();
        // Guards the measure: a load that ended early with fewer recipients would otherwise pass
        // for a fast one.
        if (bench.campaign->recipientObjects().size() != count)
            state.SkipWithError("not every recipient was loaded");
        state.counters["rss_before_load_MiB"] = before;
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

// Real time is what counts here, as this thread mostly waits while the load runs and its own
// processor time would show little. One iteration is enough work, since each builds and fills a
// whole campaign.
BENCHMARK(LoadRecipients)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveThroughCampaign)->Arg(1000000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainStatementLoop)->Arg(1000000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CompactRecipientLoad)->Arg(1000000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CompactRecipientStream)
    ->Arg(2000000)
    ->Arg(1000000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Supplies main for the whole program. bench_quiet_save.cpp registers its benchmark for the same
// executable without one, and a second would clash at link time.
BENCHMARK_MAIN();
