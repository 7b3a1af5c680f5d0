// The recipients grids over a million recipients with three fields: building the rows
// (one pointer per recipient, no copy of the values) with the memory it adds beside the
// records, one page scrolled and repainted, and 50,000 of 100,000 recipients excluded.
#include "OffscreenBench.h"
#include "ProcStatus.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsMoves.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace {

QList<std::shared_ptr<CampaignRecipientFieldEntity>> makeFields()
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields;
    for (const char* caption : {"First name", "City", "Code"}) {
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setCaption(QString::fromLatin1(caption));
        fields.append(field);
    }
    return fields;
}

template <typename T>
QList<std::shared_ptr<T>> makeRecipients(int count, const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    QList<int> keys;
    for (const auto& field : fields)
        keys.append(BaseRecipientObject::columnKey(field->ID().toString()));
    const int id = BaseRecipientObject::columnKey(QStringLiteral("ID"));
    const int local = BaseRecipientObject::columnKey(QStringLiteral("LocalPart"));
    const int domain = BaseRecipientObject::columnKey(QStringLiteral("Domain"));
    const int stateKey = BaseRecipientObject::columnKey(QStringLiteral("State"));
    QList<std::shared_ptr<T>> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        BaseRecipientObject::Packer packer;
        packer.add(id, QStringLiteral("r%1").arg(i));
        packer.add(stateKey, qint64(0));
        packer.add(local, QStringLiteral("reader%1").arg(i));
        packer.add(domain, QStringLiteral("mail%1.example").arg(i % 97));
        packer.add(keys.at(0), QStringLiteral("Name %1").arg(i % 500));
        packer.add(keys.at(1), QStringLiteral("City %1").arg(i % 300));
        packer.add(keys.at(2), QString::number(10000 + i % 9000));
        auto record = std::make_shared<T>(QVariantMap());
        record->setPacked(packer.take());
        records.append(std::move(record));
    }
    return records;
}

RecipientRowModel::Rows rowsOf(const QList<std::shared_ptr<CampaignRecipientEntity>>& records)
{
    RecipientRowModel::Rows rows;
    rows.reserve(records.size());
    for (const auto& record : records)
        rows.append(record);
    return rows;
}

void BM_RecipientsGridBuild(benchmark::State& state)
{
    const auto fields = makeFields();
    const auto records = makeRecipients<CampaignRecipientEntity>(int(state.range(0)), fields);
    double recordsMiB = 0;
    for (const auto& record : records)
        recordsMiB += double(record->packedSize() + sizeof(CampaignRecipientEntity) + 16 + 8);
    recordsMiB /= 1024.0 * 1024.0;
    double addedMiB = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        RecipientRowModel model(false);
        model.setRows(rowsOf(records), fields);
        QTableView grid;
        grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid.setModel(&model);
        benchmark::DoNotOptimize(model.rowCount());
        addedMiB = procStatusMiB("VmHWM:") - before;
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["records_MiB"] = recordsMiB;
    state.counters["grid_added_MiB"] = addedMiB;
}
BENCHMARK(BM_RecipientsGridBuild)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RecipientsGridRepaintPage(benchmark::State& state)
{
    const auto fields = makeFields();
    const auto records = makeRecipients<CampaignRecipientEntity>(int(state.range(0)), fields);
    RecipientRowModel model(false);
    model.setRows(rowsOf(records), fields);
    QTableView grid;
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(24);
    grid.setModel(&model);
    grid.resize(1100, 700);
    grid.show();
    QApplication::processEvents();
    scrollOnePagePerIteration(state, grid);
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_RecipientsGridRepaintPage)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_RecipientsExcludeHalf(benchmark::State& state)
{
    const auto fields = makeFields();
    double peakMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto campaign = std::make_shared<CampaignManager>(nullptr, QStringLiteral("acc-bench"));
        campaign->recipientObjects() = makeRecipients<CampaignRecipientEntity>(int(state.range(0)), fields);
        recipientsmoves::Selection selection;
        for (qsizetype i = 0; i < campaign->recipientObjects().size(); i += 2)
            selection.append(campaign->recipientObjects().at(i));
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        state.ResumeTiming();
        benchmark::DoNotOptimize(recipientsmoves::excludeRecipients(*campaign, selection));
        state.PauseTiming();
        peakMiB = procStatusMiB("VmHWM:") - before;
        campaign.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
    state.counters["peak_added_MiB"] = peakMiB;
}
BENCHMARK(BM_RecipientsExcludeHalf)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
