// A campaign's 1,000,000 recipients (three fields) written to a CSV file by the result
// view's export, and the peak memory the export adds to the recipients it is given (the
// file is streamed, not built whole). The yardstick: the sqlite3 shell's CSV output
// ("sqlite3 -csv") of the same cells from a database table holding them, the address
// joined from its two parts as the recipients table stores it; skipped when the shell
// is not installed.
#include "../ProcStatus.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "ui/recipients/RecipientsExport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int Recipients = 1'000'000;

struct Exported
{
    recipientsexport::Fields fields;
    recipientsexport::Rows recipients;
};

const Exported& exported()
{
    static const Exported made = [] {
        Exported campaign;
        for (const char* caption : {"City", "Plan", "Note"}) {
            auto field = std::make_shared<CampaignRecipientFieldEntity>();
            field->setCaption(QString::fromLatin1(caption));
            campaign.fields.append(field);
        }
        campaign.recipients.reserve(Recipients);
        for (int i = 0; i < Recipients; ++i) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QStringLiteral("user%1").arg(i), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("d%1.example").arg(i % 1000), QStringLiteral("Domain"));
            recipient->setObject(QStringLiteral("Paris"), campaign.fields.at(0)->ID().toString());
            recipient->setObject(i % 3 ? QStringLiteral("gold") : QStringLiteral("=1+1"),
                                 campaign.fields.at(1)->ID().toString());
            recipient->setObject(QStringLiteral("note, with a comma %1").arg(i),
                                 campaign.fields.at(2)->ID().toString());
            campaign.recipients.append(std::move(recipient));
        }
        return campaign;
    }();
    return made;
}

// The same recipients as rows of a "Recipient" table with the campaign database's
// columns: LocalPart, Domain and one column per field named by its ID.
struct StoredCampaign
{
    QTemporaryDir folder;
    QString path;
    QString query;
};

const StoredCampaign& stored()
{
    static const StoredCampaign* made = [] {
        const Exported& campaign = exported();
        auto* database = new StoredCampaign;
        database->path = database->folder.filePath(QStringLiteral("campaign.db"));
        QStringList columns{QStringLiteral("LocalPart"), QStringLiteral("Domain")};
        for (const auto& field : campaign.fields)
            columns.append(field->ID().toString());
        QStringList quoted;
        for (const QString& column : std::as_const(columns))
            quoted.append(u'"' + column + u'"');
        database->query = QStringLiteral("SELECT LocalPart || '@' || Domain, %1 FROM Recipient")
                              .arg(quoted.mid(2).join(QStringLiteral(", ")));
        sqlite3* db = nullptr;
        sqlite3_open(database->path.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        const QByteArray create =
            QStringLiteral("CREATE TABLE Recipient (%1 TEXT)").arg(quoted.join(QStringLiteral(" TEXT, "))).toUtf8();
        sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const QByteArray insert = QStringLiteral("INSERT INTO Recipient (%1) VALUES (?, ?, ?, ?, ?)")
                                      .arg(quoted.join(QStringLiteral(", ")))
                                      .toUtf8();
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, insert.constData(), -1, &statement, nullptr);
        for (const auto& recipient : campaign.recipients) {
            for (int i = 0; i < columns.size(); ++i) {
                const QByteArray value = recipient->objectForKeyedSubscript(columns.at(i)).toString().toUtf8();
                sqlite3_bind_text(statement, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return database;
    }();
    return *made;
}

void SqliteShellCsv(benchmark::State& state)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        state.SkipWithError("the sqlite3 shell is not installed");
        return;
    }
    const StoredCampaign& database = stored();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shell.csv"));
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(path);
        process.start(shell, {QStringLiteral("-csv"), database.path, database.query});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("the sqlite3 shell failed");
    }
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * Recipients);
}

void RecipientsExportCsv(benchmark::State& state)
{
    const Exported& campaign = exported();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recipients.csv"));
    resetPeakMemory();
    const double before = procStatusMiB("VmRSS:");
    for (auto _ : state) {
        if (!recipientsexport::write(campaign.recipients, campaign.fields, path, QStringLiteral("Bench"), {}))
            state.SkipWithError("the export failed");
    }
    state.counters["peak_added_MiB"] = procStatusMiB("VmHWM:") - before;
    state.counters["file_MiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * Recipients);
}

} // namespace

BENCHMARK(SqliteShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(RecipientsExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
