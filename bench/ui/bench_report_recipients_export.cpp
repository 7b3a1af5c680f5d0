// A campaign report's 1,000,000 recipients exported as CSV in the count kind: five
// figure columns, the open date and three link columns, each recipient having clicked
// one link. And the global report's form over the same rows: the thirteen figure columns
// (nine counts and four rates), no link field. The file is streamed; the progress is
// told at most 101 times (counter "progress_updates"). The yardstick: the sqlite3
// shell's CSV output ("sqlite3 -csv") of the same cells from a table holding them;
// skipped when the shell is not installed.
#include "core/Strings.h"
#include "ui/reports/ReportRecipientsExport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using namespace ReportRecipientsExport;

constexpr int Recipients = 1'000'000;
constexpr int Links = 3;
const QDateTime Opened(QDate(2026, 11, 3), QTime(9, 1), QTimeZone::utc());

class Activity : public ActivitySource
{
public:
    Activity()
    {
        m_counts.reserve(Recipients);
        m_opens.reserve(Recipients);
        for (qint64 i = 0; i < Recipients; ++i) {
            m_counts.insert(QStringLiteral("%1|%2").arg(i % Links).arg(i), 1 + i % 4);
            m_opens.insert(i, Opened.addSecs(i % 86'400));
        }
    }
    QHash<QString, qint64> clicksCount() const override { return m_counts; }
    QHash<QString, QDateTime> clicksFirstDate() const override { return {}; }
    QHash<QString, QDateTime> clicksLastDate() const override { return {}; }
    QHash<QString, QList<QDateTime>> clicksAllDates() const override { return {}; }
    QHash<qint64, QDateTime> opensDate() const override { return m_opens; }

private:
    QHash<QString, qint64> m_counts;
    QHash<qint64, QDateTime> m_opens;
};

const Snapshot& grid()
{
    static const Snapshot made = [] {
        Strings::setLanguage(QStringLiteral("en"));
        auto rows = std::make_shared<Rows>();
        rows->reserve(Recipients);
        Snapshot snapshot;
        snapshot.shown.reserve(Recipients);
        for (int i = 0; i < Recipients; ++i) {
            ReportRecipientTableViewEntity row;
            row.email = QStringLiteral("user%1@d%2.example").arg(i).arg(i % 1000);
            row.emailID = i;
            row.countSendEmail = 1;
            row.openCount = 1 + i % 3;
            row.clickCount = 1 + i % 4;
            row.openDistinctCount = 1;
            row.clickDistinctCount = i % 2;
            rows->append(std::move(row));
            snapshot.shown.push_back(i);
        }
        snapshot.rows = std::move(rows);
        snapshot.columns = columnsOfCodes({0, 1, 2, 3, 4});
        for (int link = 0; link < Links; ++link)
            snapshot.links.append({link, QStringLiteral("https://shop.example/%1").arg(link)});
        snapshot.zone = QTimeZone::utc();
        snapshot.activity = std::make_shared<Activity>();
        return snapshot;
    }();
    return made;
}

// The global report's form: the same rows, every figure column, no activity.
const Snapshot& periodGrid()
{
    static const Snapshot made = [] {
        Snapshot snapshot;
        snapshot.rows = grid().rows;
        snapshot.shown = grid().shown;
        snapshot.columns = columnsOfKeys({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        return snapshot;
    }();
    return made;
}

// The same cells in a table, as the shell reads them.
struct Stored
{
    QTemporaryDir folder;
    QString path;
};

void storePeriodCells(sqlite3* db)
{
    sqlite3_exec(db,
                 "CREATE TABLE Period (Email TEXT, Sends INTEGER, Opens INTEGER, Clicks INTEGER, Opened INTEGER, "
                 "Clicked INTEGER, Unsubscribes INTEGER, Bounces INTEGER, Desktop INTEGER, Mobile INTEGER, "
                 "OpenRate TEXT, ClickDistinctRate TEXT, ClickRate TEXT, Reactivity TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Period VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &statement, nullptr);
    for (const ReportRecipientTableViewEntity& row : *grid().rows) {
        const QByteArray email = row.email.toUtf8();
        sqlite3_bind_text(statement, 1, email.constData(), int(email.size()), SQLITE_TRANSIENT);
        int column = 2;
        for (const qint64 count :
             {row.countSendEmail, row.openCount, row.clickCount, row.openDistinctCount, row.clickDistinctCount,
              row.unsubscribeCount, row.bounceCount, row.openDesktopCount, row.openMobileCount})
            sqlite3_bind_int64(statement, column++, count);
        for (const QString& rate : {row.openRate(), row.clickDistinctRate(), row.clickRate(), row.reactivityRate()}) {
            const QByteArray text = rate.toUtf8();
            sqlite3_bind_text(statement, column++, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

const Stored& stored()
{
    static const Stored* made = [] {
        const Snapshot& snapshot = grid();
        auto* database = new Stored;
        database->path = database->folder.filePath(QStringLiteral("report.db"));
        sqlite3* db = nullptr;
        sqlite3_open(database->path.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE Recipient (Email TEXT, Sends INTEGER, Opens INTEGER, Clicks INTEGER, "
                     "Unsubscribes INTEGER, Bounces INTEGER, OpenDate TEXT, L0 INTEGER, L1 INTEGER, L2 INTEGER)",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO Recipient VALUES (?,?,?,?,?,?,?,?,?,?)", -1, &statement, nullptr);
        const QHash<qint64, QDateTime> opens = snapshot.activity->opensDate();
        for (const ReportRecipientTableViewEntity& row : *snapshot.rows) {
            const QByteArray email = row.email.toUtf8();
            const QByteArray date = opens.value(row.emailID).toString(QStringLiteral("dd/MM/yyyy HH:mm")).toUtf8();
            sqlite3_bind_text(statement, 1, email.constData(), int(email.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, 2, row.countSendEmail);
            sqlite3_bind_int64(statement, 3, row.openCount);
            sqlite3_bind_int64(statement, 4, row.clickCount);
            sqlite3_bind_int64(statement, 5, row.unsubscribeCount);
            sqlite3_bind_int64(statement, 6, row.bounceCount);
            sqlite3_bind_text(statement, 7, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            for (int link = 0; link < Links; ++link) {
                if (row.emailID % Links == link)
                    sqlite3_bind_int64(statement, 8 + link, 1 + row.emailID % 4);
                else
                    sqlite3_bind_null(statement, 8 + link);
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        storePeriodCells(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return database;
    }();
    return *made;
}

void shellCsv(benchmark::State& state, const char* table)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const Stored& database = stored();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shell.csv"));
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(path);
        process.start(shell, {QStringLiteral("-csv"), database.path,
                              QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(table))});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("the sqlite3 shell failed");
    }
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * Recipients);
}

void SqliteShellCsv(benchmark::State& state)
{
    shellCsv(state, "Recipient");
}

void SqliteShellCsvPeriod(benchmark::State& state)
{
    shellCsv(state, "Period");
}

void exportRows(benchmark::State& state, const Snapshot& snapshot)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recipients.csv"));
    int updates = 0;
    for (auto _ : state) {
        updates = 0;
        if (!exportDataToFileName(snapshot, Count, path, [&updates](qsizetype, qsizetype) { ++updates; }))
            state.SkipWithError("the export failed");
    }
    state.counters["progress_updates"] = updates;
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * Recipients);
}

void ReportRecipientsExportCount(benchmark::State& state)
{
    exportRows(state, grid());
}

void ReportRecipientsExportPeriod(benchmark::State& state)
{
    exportRows(state, periodGrid());
}

} // namespace

BENCHMARK(SqliteShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReportRecipientsExportCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(SqliteShellCsvPeriod)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ReportRecipientsExportPeriod)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
