// Bulk insert and keyed queries through the repository, against a plain
// prepared-statement loop on the same SQLite file.
//
//   bench_storage --benchmark_filter=Insert
//
// Compare Repository* with Plain* of the same name. Wall-clock times: the
// repository works on its queue's thread.
#include "storage/BaseRepository.h"
#include "storage/DatabaseDates.h"
#include "storage/QVDatabaseQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// kCities must divide kRows exactly: the rows come in blocks of kRows / kCities = 1,000 per city,
// and the city queries report an error on any other count.
constexpr int kRows = 1'000'000;
constexpr int kCities = 1'000; // a keyed query on City gives kRows / kCities rows

// The column order of BenchRow is relied on elsewhere: readPlain takes the columns of SELECT * by
// position, and World sets entity values by the same positions, 0 for ID up to 9 for Score. A
// column added or moved here has to be changed in those places, in entitySchema and in the plain
// insert too.
const char* const kSchema = R"(
CREATE TABLE VersionInfo (version INTEGER PRIMARY KEY, AppliedOn TEXT, Description TEXT);
CREATE TABLE BenchRow (
    ID TEXT NOT NULL PRIMARY KEY, Name TEXT, Email TEXT, City TEXT, Active INTEGER,
    Total INTEGER, Quota INTEGER, Created TEXT, Opened TEXT, Score REAL);
CREATE INDEX BenchRowCity ON BenchRow (City);
)";

// Pads the number to four digits, so city 7 is "City 0007" and text order is number order. That
// lets ascending cities append to the index.
QString cityName(int city)
{
    return QStringLiteral("City %1").arg(city, 4, 10, QLatin1Char('0'));
}

class BenchEntity : public Entity<BenchEntity>
{
public:
    // The schema is built on the first call and shared by all entities. A column's place in the
    // list is the index that setValue takes in World.
    static const EntitySchema& entitySchema()
    {
        static const EntitySchema schema(QStringLiteral("BenchRow"),
                                         {{QStringLiteral("ID"), ColumnType::Text},
                                          {QStringLiteral("Name"), ColumnType::Text},
                                          {QStringLiteral("Email"), ColumnType::Text},
                                          {QStringLiteral("City"), ColumnType::Text},
                                          {QStringLiteral("Active"), ColumnType::Bool},
                                          {QStringLiteral("Total"), ColumnType::Integer},
                                          {QStringLiteral("Quota"), ColumnType::NullableInteger},
                                          {QStringLiteral("Created"), ColumnType::Date},
                                          {QStringLiteral("Opened"), ColumnType::NullableDate},
                                          {QStringLiteral("Score"), ColumnType::Real}},
                                         {QStringLiteral("ID")});
        return schema;
    }
};

// The same row as plain data, for the hand-written loop.
struct PlainRow
{
    QString id, name, email, city;
    bool active = false;
    qint64 total = 0;
    // Empty stands for NULL, which differs from 0: row 1 has a quota of 0, row 3 has none.
    std::optional<qint64> quota;
    QDateTime created;
    // An invalid date stands for NULL here, so readers test isValid() and not a separate flag.
    QDateTime opened;
    float score = 0;
};

class BenchRepository : public BaseRepository
{
public:
    BenchRepository(const QString& folder, const QString& bundle)
        : BaseRepository(folder, QStringLiteral("bench"), QStringLiteral("Bench"), bundle)
    {
    }
};

// One file, one repository and the rows, made once for every benchmark.
struct World
{
    // Declared before the repository, so destroyed after it: the folder is removed once the
    // repository on its database is gone.
    QTemporaryDir dir;
    std::unique_ptr<BenchRepository> repository;
    std::vector<PlainRow> plain;
    QList<std::shared_ptr<BenchEntity>> entities;

    // Writes the schema script, makes the repository over it, then builds each row twice, as an
    // entity and as plain data. Index i is the same row in both lists, which lets the two sides of
    // a comparison look up the same keys.
    World()
    {
        const QString bundle = dir.filePath(QStringLiteral("DB_Bench"));
        // QFile does not create folders, so the bundle folder has to exist before the script is
        // opened.
        QDir().mkpath(bundle);
        QFile script(bundle + QStringLiteral("/1_init.sql"));
        script.open(QIODevice::WriteOnly);
        script.write(kSchema);
        // Closing flushes the script to disk before the repository is given its folder.
        script.close();
        repository = std::make_unique<BenchRepository>(dir.filePath(QStringLiteral("data")), bundle);

        const QDateTime base(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);
        plain.reserve(kRows);
        entities.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            PlainRow row;
            // Eight digits keep text order equal to number order (row 42 is "id-00000042"), so the
            // keys are inserted in ascending order.
            row.id = QStringLiteral("id-%1").arg(i, 8, 10, QLatin1Char('0'));
            row.name = QStringLiteral("Contact number %1").arg(i);
            row.email = QStringLiteral("contact%1@example.org").arg(i);
            // Cities come in blocks, so that their index grows at its end like the key's.
            row.city = cityName(i / (kRows / kCities));
            row.active = i % 2;
            row.total = i;
            // One row in three has no quota: row 3 is NULL, row 4 holds 4 / 3 = 1.
            if (i % 3)
                row.quota = i / 3;
            row.created = base.addSecs(i);
            // One row in five stays without a date. The others get a part in milliseconds as well:
            // row 1001 is 2,002 seconds and 1 millisecond after the base.
            if (i % 5)
                row.opened = base.addSecs(2 * i).addMSecs(i % 1000);
            row.score = float(i) / 7.0f;

            auto entity = std::make_shared<BenchEntity>();
            entity->setValue(0, row.id);
            entity->setValue(1, row.name);
            entity->setValue(2, row.email);
            entity->setValue(3, row.city);
            entity->setValue(4, row.active);
            entity->setValue(5, row.total);
            // An empty QVariant carries the missing quota, so that it is not confused with a
            // stored 0.
            entity->setValue(6, row.quota ? QVariant(*row.quota) : QVariant());
            entity->setValue(7, row.created);
            entity->setValue(8, row.opened.isValid() ? QVariant(row.opened) : QVariant());
            entity->setValue(9, row.score);
            // The move has to come after the entity has been filled from the row, since it leaves
            // the row's strings and dates unspecified.
            plain.push_back(std::move(row));
            entities.append(std::move(entity));
        }
    }

    QString file() const { return repository->databasePath(); }
    // The filter is the text 1, an SQL condition that is true for any row.
    void clearTable() { repository->deleteAllBaseObject(QStringLiteral("BenchRow"), QStringLiteral("1")); }
    // Brings the table to kRows rows for the query benchmarks, whichever benchmarks ran before or
    // were filtered out. A table that already has that many rows is kept as it is, which spares
    // another insert of a million rows.
    void fillTable()
    {
        if (repository->countBaseObject(QString(), QStringLiteral("BenchRow")) != kRows) {
            clearTable();
            repository->insertBulkBaseObject(entities);
        }
        // Lookups then read the database file, not a long write-ahead log.
        repository->databaseQueue()->inDatabase(
            [](QVDatabase& db) { db.executeUpdate(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); });
    }
};

// Builds the world on the first call. Benchmarks call this ahead of their timed loop, so that
// making a million rows is not measured.
World& world()
{
    static World instance;
    return instance;
}

// Opens a second connection to the repository's file. There is no create flag, so the database
// must already exist. The caller closes the connection, and without SQLite's mutex it must not be
// used from two threads at once.
sqlite3* openPlain(const QString& path)
{
    sqlite3* db = nullptr;
    // The same threading mode as the repository's connections.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Waits up to two seconds for a lock held by the repository's connection, where SQLite would
    // otherwise return busy at once.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Parameter indexes start at 1, while the column indexes of columnText start at 0.
void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes. The buffer dies when this function returns,
    // before the statement is stepped.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Copies the text out, because SQLite's pointer is valid only until the statement is stepped,
// reset or finalized. A NULL column gives a null QString.
QString columnText(sqlite3_stmt* statement, int index)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                             sqlite3_column_bytes(statement, index));
}

// The statement must stand on a row, that is, its last step returned SQLITE_ROW.
PlainRow readPlain(sqlite3_stmt* statement)
{
    PlainRow row;
    row.id = columnText(statement, 0);
    row.name = columnText(statement, 1);
    row.email = columnText(statement, 2);
    row.city = columnText(statement, 3);
    row.active = sqlite3_column_int64(statement, 4) != 0;
    row.total = sqlite3_column_int64(statement, 5);
    // sqlite3_column_int64 returns 0 for NULL, so the type is what tells a missing quota from a
    // quota of 0.
    if (sqlite3_column_type(statement, 6) != SQLITE_NULL)
        row.quota = sqlite3_column_int64(statement, 6);
    row.created = DatabaseDates::fromColumnText(columnText(statement, 7));
    if (sqlite3_column_type(statement, 8) != SQLITE_NULL)
        row.opened = DatabaseDates::fromColumnText(columnText(statement, 8));
    row.score = float(sqlite3_column_double(statement, 9));
    return row;
}

// --- Bulk insert of every row in one transaction -----------------------------------------

void RepositoryBulkInsert(benchmark::State& state)
{
    World& w = world();
    for (auto _ : state) {
        // Emptying the table is kept out of the measured time; each iteration then inserts into an
        // empty table.
        state.PauseTiming();
        w.clearTable();
        state.ResumeTiming();
        if (!w.repository->insertBulkBaseObject(w.entities))
            state.SkipWithError("bulk insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void PlainBulkInsert(benchmark::State& state)
{
    World& w = world();
    // The connection is opened once, outside the loop. The table is still cleared through the
    // repository's own connection, so that delete has to be finished before the exclusive
    // transaction below can begin.
    sqlite3* db = openPlain(w.file());
    for (auto _ : state) {
        state.PauseTiming();
        w.clearTable();
        state.ResumeTiming();
        // One transaction around all the rows avoids a commit per row, which would swamp the cost
        // of the inserts themselves.
        sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        // Prepared inside the timed part, so compiling the statement counts once per million rows.
        sqlite3_prepare_v2(db,
                           "INSERT INTO BenchRow (ID, Name, Email, City, Active, Total, Quota, Created, Opened, Score) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        bool ok = true;
        for (const PlainRow& row : w.plain) {
            bindText(insert, 1, row.id);
            bindText(insert, 2, row.name);
            bindText(insert, 3, row.email);
            bindText(insert, 4, row.city);
            sqlite3_bind_int64(insert, 5, row.active ? 1 : 0);
            sqlite3_bind_int64(insert, 6, row.total);
            // Bindings survive sqlite3_reset, so NULL must be bound explicitly. Without it row 3
            // would be stored with the quota of row 2.
            if (row.quota)
                sqlite3_bind_int64(insert, 7, *row.quota);
            else
                sqlite3_bind_null(insert, 7);
            bindText(insert, 8, DatabaseDates::columnText(row.created));
            if (row.opened.isValid())
                bindText(insert, 9, DatabaseDates::columnText(row.opened));
            else
                sqlite3_bind_null(insert, 9);
            sqlite3_bind_double(insert, 10, row.score);
            // The step stands to the left of &&, so it runs even after an earlier failure, and one
            // failed row keeps ok false to the end.
            ok = sqlite3_step(insert) == SQLITE_DONE && ok;
            // A stepped statement refuses new bindings until it is reset.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
        if (!ok)
            state.SkipWithError("plain insert failed");
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// --- The queue alone: one empty block run on the repository's queue ---------------------

void QueueRoundTrip(benchmark::State& state)
{
    // With an empty block, what is timed is the handing over to the queue. Set it against the
    // difference between RepositoryKeyedLookup and RepositoryKeyedLookupOnQueue.
    auto queue = world().repository->databaseQueue();
    for (auto _ : state)
        queue->inDatabase([](QVDatabase&) {});
    state.SetItemsProcessed(state.iterations());
}

// --- Keyed queries ------------------------------------------------------------------------

// One row by its primary key, the keys spread over the table.
void RepositoryKeyedLookup(benchmark::State& state)
{
    World& w = world();
    w.fillTable();
    qsizetype i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 1,000,000, so the walk meets each row once before repeating.
        // It goes 0, 7919, 15838 and so on, and step 127 wraps from 1,005,713 to 5,713. A kRows
        // divisible by 7919 would break this.
        const BenchEntity& key = *w.entities.at((i++ * 7919) % kRows);
        auto row = w.repository->baseObjectByPK<BenchEntity>(key, QStringLiteral("BenchRow"));
        // Keeps the compiler from dropping a lookup whose result is not used.
        benchmark::DoNotOptimize(row);
    }
    state.SetItemsProcessed(state.iterations());
}

// The same from a block already on the repository's queue, where calls run in line:
// the repository's own cost without the hop between threads.
void RepositoryKeyedLookupOnQueue(benchmark::State& state)
{
    World& w = world();
    w.fillTable();
    // The whole timed loop is inside one block, so the hop to the queue's thread is paid once and
    // outside the timing.
    w.repository->databaseQueue()->inDatabase([&](QVDatabase&) {
        qsizetype i = 0;
        for (auto _ : state) {
            const BenchEntity& key = *w.entities.at((i++ * 7919) % kRows);
            auto row = w.repository->baseObjectByPK<BenchEntity>(key, QStringLiteral("BenchRow"));
            benchmark::DoNotOptimize(row);
        }
    });
    state.SetItemsProcessed(state.iterations());
}

// The lookup loop shared by the two plain variants. The caller fills the table first and keeps
// ownership of the connection; only the statement belongs to this function.
void plainKeyedLookup(benchmark::State& state, sqlite3* db)
{
    World& w = world();
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM BenchRow WHERE ID = ? LIMIT 1", -1, &select, nullptr);
    qsizetype i = 0;
    for (auto _ : state) {
        // The same stride as in the repository's lookups, so both sides read the same keys in the
        // same order.
        bindText(select, 1, w.plain.at((i++ * 7919) % kRows).id);
        if (sqlite3_step(select) == SQLITE_ROW) {
            PlainRow row = readPlain(select);
            benchmark::DoNotOptimize(row);
        }
        // Besides allowing the next binding, the reset ends the read that the statement holds open
        // after returning its row.
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    state.SetItemsProcessed(state.iterations());
}

void PlainKeyedLookup(benchmark::State& state)
{
    world().fillTable();
    // Opened after fillTable, so that filling and checkpointing do not meet a second connection.
    sqlite3* db = openPlain(world().file());
    plainKeyedLookup(state, db);
    sqlite3_close_v2(db);
}

// The plain loop on the repository's own connection.
void PlainKeyedLookupOnQueue(benchmark::State& state)
{
    world().fillTable();
    world().repository->databaseQueue()->inDatabase(
        [&](QVDatabase& db) { plainKeyedLookup(state, db.sqliteHandle()); });
}

// Every row of one city (kRows / kCities rows) through the index.
void RepositoryKeyedQuery(benchmark::State& state)
{
    World& w = world();
    w.fillTable();
    int city = 0;
    for (auto _ : state) {
        // 7 and 1,000 share no factor, so all cities come up before one repeats: query 142 asks
        // for city 994, query 143 for city 1. The name goes in as quoted SQL text and so must hold
        // no quote; cityName gives letters, a space and digits.
        const auto rows = w.repository->allBaseObjectWithFilter<BenchEntity>(
            QStringLiteral("City = '%1'").arg(cityName((city++ * 7) % kCities)), QStringLiteral("BenchRow"));
        if (rows.size() != kRows / kCities)
            state.SkipWithError("wrong row count");
    }
    // Items are rows, not queries: one iteration counts as 1,000, while the reported time is that
    // of a whole query.
    state.SetItemsProcessed(state.iterations() * (kRows / kCities));
}

// The same from a block on the repository's queue: no hop between threads, so the CPU
// time column holds the whole cost.
void RepositoryKeyedQueryOnQueue(benchmark::State& state)
{
    World& w = world();
    w.fillTable();
    w.repository->databaseQueue()->inDatabase([&](QVDatabase&) {
        int city = 0;
        for (auto _ : state) {
            const auto rows = w.repository->allBaseObjectWithFilter<BenchEntity>(
                QStringLiteral("City = '%1'").arg(cityName((city++ * 7) % kCities)), QStringLiteral("BenchRow"));
            if (rows.size() != kRows / kCities)
                state.SkipWithError("wrong row count");
        }
    });
    state.SetItemsProcessed(state.iterations() * (kRows / kCities));
}

void PlainKeyedQuery(benchmark::State& state)
{
    World& w = world();
    w.fillTable();
    sqlite3* db = openPlain(w.file());
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM BenchRow WHERE City = ?", -1, &select, nullptr);
    int city = 0;
    for (auto _ : state) {
        bindText(select, 1, cityName((city++ * 7) % kCities));
        // A new vector per query, without reserve, so its growth is part of the measured time.
        std::vector<PlainRow> rows;
        // Any result other than a row ends the loop, an error included; the count check below then
        // reports the short result.
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.push_back(readPlain(select));
        sqlite3_reset(select);
        if (rows.size() != size_t(kRows / kCities))
            state.SkipWithError("wrong row count");
    }
    // Finalized before the close, since sqlite3_close_v2 keeps a connection alive while it has
    // unfinalized statements.
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * (kRows / kCities));
}

} // namespace

// The iteration count is fixed, because each iteration also clears up to a million rows outside
// the timing. Real time is used because the CPU time of the benchmark's thread leaves out work
// done on the queue's thread.
BENCHMARK(RepositoryBulkInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PlainBulkInsert)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(QueueRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Benchmarks run in the order they are registered, so in a full run the inserts above leave the
// table filled and fillTable has nothing to insert.
BENCHMARK(RepositoryKeyedLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RepositoryKeyedLookupOnQueue)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainKeyedLookup)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainKeyedLookupOnQueue)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RepositoryKeyedQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RepositoryKeyedQueryOnQueue)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainKeyedQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
