// A campaign's 1,000,000 recipients (three fields) written to a CSV file by the result
// view's export, and the peak memory the export adds to the recipients it is given (the
// file is streamed, not built whole). The yardstick of a plain unquoted write of the
// same cells is bench_list_export's.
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

} // namespace

BENCHMARK(RecipientsExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
