// A campaign's 1,000,000 recipients (three fields) written to a CSV file by the result
// view's export, beside a plain loop writing the same cells unquoted; the peak memory
// the export adds to the recipients it is given (the file is streamed, not built whole).
#include "../ProcStatus.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "ui/recipients/RecipientsExport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

// The yardstick: the same cells joined and written line by line, without any quoting.
void PlainCsvWrite(benchmark::State& state)
{
    const Exported& campaign = exported();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("plain.csv"));
    QStringList ids;
    for (const auto& field : campaign.fields)
        ids.append(field->ID().toString());
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write");
            break;
        }
        for (const auto& recipient : campaign.recipients) {
            QStringList cells{recipient->email()};
            for (const QString& id : std::as_const(ids))
                cells.append(recipient->objectForKeyedSubscript(id).toString());
            file.write(cells.join(u',').toUtf8() + '\n');
        }
    }
    state.SetItemsProcessed(state.iterations() * Recipients);
}

} // namespace

BENCHMARK(PlainCsvWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(RecipientsExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
