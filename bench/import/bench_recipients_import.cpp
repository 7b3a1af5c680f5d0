// A campaign's recipients at a million rows, as the recipients page reads them:
//   ReplaceFromCsv           a CSV file (the address and three fields) read in place of
//                            the recipients held, then handed to the campaign;
//   PlainParseAndCompactLoad the same file split by hand line by line, each line written
//                            at once through the bulk path as the same row: a fresh
//                            random identifier made by the bulk path, the file's order in
//                            "Index", "State" 0, the address's two parts, the three
//                            fields (the bar the replacement is held to);
//   PlainParseAndCompactLoadOrderedIDs
//                            the same with identifiers counted in the file's order
//                            ("plain0", "plain1"...), which stored recipients must not
//                            have: not a bar, it shows what random identifiers cost;
//   LoadIntoTab              the stored recipients loaded as the tab loads them, then
//                            shown by the grid's rows;
//   PlainSelectLoop          a plain SELECT loop over the same rows, every value read.
// The last two leave their campaign, and what they read, to be given back outside the
// time measured.
//
//   bench_recipients_import --benchmark_filter=<one of them>
// Each reports the peak resident memory of its run (peak_MiB, one run a process).
#include "../ProcStatus.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "import/CSVImport.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/campaign/recipients/RecipientsImporter.h"
#include "ui/recipients/RecipientRowModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>

namespace {

QByteArrayView view(const std::string& text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

const QString Account = QStringLiteral("bench");

// A data root in a temporary folder with one new campaign.
struct BenchCampaign
{
    QTemporaryDir home;
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<CampaignManager> campaign;

    BenchCampaign()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                                  CampaignManager::itemClass());
        campaign = std::dynamic_pointer_cast<CampaignManager>(index->createItem()->loadBy(QStringLiteral("Bench")));
    }

    // `count` stored recipients with three fields, written through the bulk path.
    bool store(qint64 count)
    {
        QStringList columns{QStringLiteral("ID"), QStringLiteral("Index"), QStringLiteral("State"),
                            QStringLiteral("LocalPart"), QStringLiteral("Domain")};
        for (int i = 0; i < 3; ++i) {
            CampaignRecipientFieldEntity field;
            field.setIndex(i + 2);
            field.setCaption(QStringLiteral("field%1").arg(i));
            if (!campaign->repository()->insertRecipientField(field))
                return false;
            columns.append(field.ID().toString());
        }
        qint64 next = 0;
        std::string id, localPart, domain, value;
        const bool ok = campaign->repository()->writeRecipientRows(
            CampaignRepository::RecipientTable::Recipient, columns,
            [&](BulkRow& row) {
                if (next >= count)
                    return false;
                id = "stored" + std::to_string(next);
                localPart = "user" + std::to_string(next);
                domain = "domain" + std::to_string(next % 97) + ".example";
                value = "v" + std::to_string(next);
                row.setUtf8(0, view(id));
                row.setInteger(1, next++);
                row.setInteger(2, 0);
                row.setUtf8(3, view(localPart));
                row.setUtf8(4, view(domain));
                for (int field = 5; field < 8; ++field)
                    row.setUtf8(field, view(value));
                return true;
            },
            count, nullptr);
        campaign->metadata()->setCount(count);
        return ok;
    }

    bool load()
    {
        std::promise<void> loaded;
        campaign->loadRecipientsAsyncWithProgress([](float) {}, [&] { loaded.set_value(); });
        loaded.get_future().wait();
        return campaign->isRecipientsLoaded();
    }
};

// A CSV file of `count` recipients: a header, then the address and three fields.
QString writeCsv(const QTemporaryDir& folder, qint64 count)
{
    const QString path = folder.filePath(QStringLiteral("recipients.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("email,first name,city,code\n");
    std::string line;
    for (qint64 i = 0; i < count; ++i) {
        line = "reader" + std::to_string(i) + "@mail" + std::to_string(i % 97) + ".example,Name " +
               std::to_string(i % 500) + ",City " + std::to_string(i % 300) + "," + std::to_string(10000 + i % 9000) +
               "\n";
        file.write(line.data(), qint64(line.size()));
    }
    return path;
}

void ReplaceFromCsv(benchmark::State& state)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        const QString path = writeCsv(bench.home, count);
        // The campaign held a thousand recipients, loaded as the page has them.
        if (!bench.store(1000) || !bench.load()) {
            state.SkipWithError("no campaign");
            break;
        }
        resetPeakMemory();
        state.ResumeTiming();
        CSVImport reader;
        reader.setSourceFile(path);
        recipientsimport::Outcome outcome = recipientsimport::readCsv(*bench.campaign, reader);
        recipientsimport::apply(*bench.campaign, outcome, true);
        state.PauseTiming();
        if (!outcome.ok || bench.campaign->recipientObjects().size() != count)
            state.SkipWithError("not every recipient was read");
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// `orderedIDs`: the rows carry identifiers of their own ("plain0", "plain1"...), else the
// bulk path makes them as it does for a file's rows.
void plainParseAndCompactLoad(benchmark::State& state, bool orderedIDs)
{
    const qint64 count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        BenchCampaign bench;
        const QString path = writeCsv(bench.home, count);
        QStringList columns{QStringLiteral("Index"), QStringLiteral("State"), QStringLiteral("LocalPart"),
                            QStringLiteral("Domain")};
        for (int i = 0; i < 3; ++i) {
            CampaignRecipientFieldEntity field;
            field.setIndex(i + 2);
            bench.campaign->repository()->insertRecipientField(field);
            columns.append(field.ID().toString());
        }
        if (orderedIDs)
            columns.append(QStringLiteral("ID"));
        resetPeakMemory();
        state.ResumeTiming();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no file");
            break;
        }
        file.readLine();
        qint64 next = 0;
        QByteArray line;
        std::string id;
        const bool ok = bench.campaign->repository()->writeRecipientRows(
            CampaignRepository::RecipientTable::Recipient, columns,
            [&](BulkRow& row) {
                for (;;) {
                    if (file.atEnd())
                        return false;
                    line = file.readLine().trimmed();
                    QByteArrayView rest(line);
                    QByteArrayView parts[4];
                    int found = 0;
                    for (; found < 4 && !rest.isNull(); ++found) {
                        const qsizetype comma = rest.indexOf(',');
                        parts[found] = comma < 0 ? rest : rest.first(comma);
                        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
                    }
                    const qsizetype at = parts[0].indexOf('@');
                    if (found < 4 || at < 0)
                        continue;
                    row.setInteger(0, next);
                    row.setInteger(1, 0);
                    row.setUtf8(2, parts[0].first(at));
                    row.setUtf8(3, parts[0].sliced(at + 1));
                    row.setUtf8(4, parts[1]);
                    row.setUtf8(5, parts[2]);
                    row.setUtf8(6, parts[3]);
                    if (orderedIDs) {
                        id = "plain" + std::to_string(next);
                        row.setUtf8(7, view(id));
                    }
                    ++next;
                    return true;
                }
            },
            count, nullptr);
        state.PauseTiming();
        if (!ok || next != count)
            state.SkipWithError("not every row was written");
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void PlainParseAndCompactLoad(benchmark::State& state)
{
    plainParseAndCompactLoad(state, false);
}

void PlainParseAndCompactLoadOrderedIDs(benchmark::State& state)
{
    plainParseAndCompactLoad(state, true);
}

void LoadIntoTab(benchmark::State& state)
{
    const qint64 count = state.range(0);
    // Kept until the next run's set-up or the end: what the load made is given back
    // outside the time measured, as the peer's campaign is.
    std::unique_ptr<BenchCampaign> held;
    std::unique_ptr<RecipientRowModel> heldRows;
    for (auto _ : state) {
        state.PauseTiming();
        heldRows.reset();
        held = std::make_unique<BenchCampaign>();
        BenchCampaign& bench = *held;
        if (!bench.store(count)) {
            state.SkipWithError("no campaign");
            break;
        }
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        bench.load();
        bench.campaign->recipientFields() = bench.campaign->repository()->recipientFields();
        heldRows = std::make_unique<RecipientRowModel>(false);
        RecipientRowModel& rows = *heldRows;
        rows.setRows(RecipientRowModel::rowsOf(bench.campaign->recipientObjects()), bench.campaign->recipientFields());
        state.PauseTiming();
        if (rows.rowCount() != count)
            state.SkipWithError("not every recipient was loaded");
        double records = 0;
        for (const auto& record : bench.campaign->recipientObjects())
            records += double(record->packedSize() + sizeof(CampaignRecipientEntity) + 16 + 8);
        state.counters["records_MiB"] = records / (1024.0 * 1024.0);
        state.counters["added_MiB"] = procStatusMiB("VmHWM:") - before;
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void PlainSelectLoop(benchmark::State& state)
{
    const qint64 count = state.range(0);
    std::unique_ptr<BenchCampaign> held;
    for (auto _ : state) {
        state.PauseTiming();
        held = std::make_unique<BenchCampaign>();
        BenchCampaign& bench = *held;
        if (!bench.store(count)) {
            state.SkipWithError("no campaign");
            break;
        }
        const QByteArray path = bench.campaign->repository()->databasePath().toUtf8();
        resetPeakMemory();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM Recipient", -1, &statement, nullptr);
        qint64 rows = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column)
                if (const unsigned char* value = sqlite3_column_text(statement, column))
                    bytes += std::strlen(reinterpret_cast<const char*>(value));
            ++rows;
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        if (rows != count)
            state.SkipWithError("not every row was read");
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(ReplaceFromCsv)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainParseAndCompactLoad)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainParseAndCompactLoadOrderedIDs)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LoadIntoTab)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainSelectLoop)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
