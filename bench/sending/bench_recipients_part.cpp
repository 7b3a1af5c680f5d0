// Writing the recipients file of a send of a million recipients (three fields) from
// the campaign database, against gzip at level 6 of the same JSON lines.
//
// In process (a fresh campaign each run, the load not timed):
//   bench_sending --benchmark_filter=RecipientsPart
//   bench_sending --benchmark_filter=GzipLines
// Whole processes, for farm-bench and /usr/bin/time -v (peak memory must stay flat):
//   bench_sending prepare DIR 1000000    (once: the data root in DIR and DIR/lines.json)
//   farm-bench -- bench_sending write DIR --vs "sh -c 'gzip -6 -c DIR/lines.json > DIR/lines.gz'"
#include "sending/GZIPOutputStream.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/GeneratedRecipients.h" // tests/campaigns
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "sending/Routing.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString Account = QStringLiteral("bench");

// The data root `home` with the account's campaign index.
std::shared_ptr<CampaignIndexer> useHome(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    return std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, Account),
                                             CampaignManager::itemClass());
}

std::shared_ptr<CampaignManager> open(const std::shared_ptr<IndexObject>& entry)
{
    return entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("Bench"))) : nullptr;
}

// A new campaign whose send A holds `count` generated recipients with three fields.
std::shared_ptr<CampaignManager> prepareCampaign(CampaignIndexer& index, qint64 count)
{
    const std::shared_ptr<CampaignManager> campaign = open(index.createItem());
    if (!campaign)
        return nullptr;
    QStringList fields;
    for (int i = 0; i < 3; ++i) {
        CampaignRecipientFieldEntity field;
        field.setIndex(i);
        field.setCaption(QStringLiteral("Field %1").arg(i));
        campaign->repository()->insertRecipientField(field);
        fields.append(field.ID().toString());
    }
    GeneratedRecipients generated(count, fields);
    if (!campaign->repository()->insertOrReplaceRecipients(generated.source(), nullptr) ||
        !campaign->repository()->prepareForRoutingWithSend(*campaign->sendA()))
        return nullptr;
    return campaign;
}

// The buffer of send A as the pipeline reads it for its recipients file.
RoutingSendBuffer sendABuffer(CampaignManager& campaign)
{
    RoutingSendBuffer buffer;
    buffer.entity = campaign.sendA();
    buffer.kind = RoutingSendBuffer::Normal;
    campaign.repository()->enumerateRectipientFieldUsingBlock(
        [&](const QVariantMap& row) { buffer.fields.insert(row.value(QStringLiteral("ID")).toString()); });
    return buffer;
}

quint64 writeRecipientsPart(const std::shared_ptr<CampaignManager>& campaign)
{
    auto routing = std::make_shared<Routing>(campaign, Routing::Environment{});
    const RoutingPartBuffer part = routing->recipientsPartForSend(sendABuffer(*campaign));
    FilePath::removeFolderTree(routing->routingPath());
    return part.count;
}

// The same lines, uncompressed, for the gzip yardstick.
bool writeLines(CampaignManager& campaign, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const RoutingSendBuffer buffer = sendABuffer(campaign);
    bool written = true;
    campaign.repository()->enumerateRecipientsWhereSendID(buffer.sendID(), [&](const QVariantMap& row) {
        const QByteArray line = Routing::routingRecipientLine(row, buffer.fields) + '\n';
        written = written && file.write(line) == line.size();
    });
    return written && file.flush();
}

void RecipientsPart(benchmark::State& state)
{
    QTemporaryDir home;
    const auto index = useHome(home.path());
    const auto campaign = prepareCampaign(*index, state.range(0));
    if (!campaign) {
        state.SkipWithError("no campaign");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(writeRecipientsPart(campaign));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RecipientsPart)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void GzipLines(benchmark::State& state)
{
    QTemporaryDir home;
    const auto index = useHome(home.path());
    const auto campaign = prepareCampaign(*index, state.range(0));
    const QString lines = QDir(home.path()).filePath(QStringLiteral("lines.json"));
    if (!campaign || !writeLines(*campaign, lines)) {
        state.SkipWithError("no lines");
        return;
    }
    QFile input(lines);
    input.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        input.seek(0);
        GZIPOutputStream out(QDir(home.path()).filePath(QStringLiteral("lines.gz")));
        out.open();
        while (!input.atEnd())
            out.write(input.read(256 * 1024));
        benchmark::DoNotOptimize(out.close());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(GzipLines)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QStringLiteral("prepare")) {
        const QString folder = QDir(arguments.at(2)).absolutePath();
        const auto index = useHome(folder);
        const auto campaign = prepareCampaign(*index, arguments.value(3, QStringLiteral("1000000")).toLongLong());
        if (!campaign || !writeLines(*campaign, QDir(folder).filePath(QStringLiteral("lines.json"))))
            return 1;
        index->saveAndReleaseItem(campaign, QStringLiteral("Bench"), nullptr, nullptr);
        return 0;
    }
    if (arguments.size() >= 3 && arguments.at(1) == QStringLiteral("write")) {
        const auto index = useHome(QDir(arguments.at(2)).absolutePath());
        const QList<std::shared_ptr<IndexObject>> entries = index->allObjects();
        const auto campaign = entries.isEmpty() ? nullptr : open(entries.first());
        if (!campaign)
            return 1;
        std::printf("%llu recipients\n", static_cast<unsigned long long>(writeRecipientsPart(campaign)));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
