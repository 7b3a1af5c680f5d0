// The campaigns screen over an index of 5,000 campaigns: the time a keystroke in the
// search takes to filter and sort the rows, and the longest the main thread stays busy
// while the rows are rebuilt after a campaign's save (a timer ticking every millisecond
// on it measures its gaps). The index is built by the campaign index itself from 5,000
// campaign folders (one campaign made, its folder copied), so that it is written once.
#include "CampaignsTestSupport.h"
#include "GuiGapProbe.h"
#include "OffscreenBench.h"

#include "ui/home/CampaignsScreenModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QThread>

namespace {

constexpr int Campaigns = 5000;

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

struct Account
{
    campaignstest::CampaignsAccount open;
    std::unique_ptr<CampaignsScreenModel> model;

    Account()
    {
        const QString folder = FileSystem::pathForKind(DataKind::Campaigns, campaignstest::AccountID);
        const QString first = open.addCampaign(QStringLiteral("Seed"), QDateTime::currentDateTimeUtc())->uid();
        for (int i = 1; i < Campaigns; ++i) {
            const QString uid = first.left(first.size() - 6) + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            copyFolder(folder + u'/' + first, folder + u'/' + uid);
        }
        // The index reads the folders it does not know yet and writes its file once.
        open.context->campaignIndexer = std::make_shared<CampaignIndexer>(folder, CampaignManager::itemClass());
        const QStringList words = {QStringLiteral("Spring"), QStringLiteral("Summer"), QStringLiteral("Autumn"),
                                   QStringLiteral("Winter"), QStringLiteral("Sale"),   QStringLiteral("News")};
        int i = 0;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const auto& entry : open.index()->allObjects()) {
            auto campaign = std::dynamic_pointer_cast<CampaignIndexObject>(entry);
            campaign->setDisplayName(QStringLiteral("%1 %2 letter %3").arg(words[i % 6], words[(i / 6) % 6]).arg(i));
            campaign->setCreationDate(now.addSecs(-qint64(i) * 600));
            campaign->setState(i % 4);
            ++i;
        }
        model = std::make_unique<CampaignsScreenModel>(open.context);
        model->applyRange({}, {}, 99);
    }
};

Account& account()
{
    static Account made;
    return made;
}

// One keystroke after another, "s" to "spring l", then the field emptied.
void BM_CampaignsSearchKeystroke(benchmark::State& state)
{
    Account& open = account();
    const QString typed = QStringLiteral("spring l");
    qsizetype at = 0;
    for (auto _ : state) {
        at = at % (typed.size() + 1);
        open.model->setSearch(typed.left(++at - 1));
    }
    state.counters["campaigns"] = double(open.open.index()->count());
    state.counters["rows"] = double(open.model->campaigns().size());
}
BENCHMARK(BM_CampaignsSearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(90);

// A campaign's save: the rows rebuilt off the GUI thread and put in place on it.
void BM_CampaignsRebuildOnSave(benchmark::State& state)
{
    Account& open = account();
    open.model->setSearch(QString());
    const auto entry = open.open.index()->allObjects().first();
    GuiGapProbe gaps;
    for (auto _ : state) {
        bool rebuilt = false;
        const auto connection =
            QObject::connect(open.model.get(), &CampaignsScreenModel::rowsChanged, [&] { rebuilt = true; });
        gaps.start();
        // What a save tells the index's observers, from the saving thread.
        QThread* saver = QThread::create([&] { open.open.index()->setItem(entry->loadBy(QStringLiteral("bench"))); });
        saver->start();
        while (!rebuilt || !saver->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        open.model->waitForRebuilds(60000);
        gaps.stop();
        QObject::disconnect(connection);
        saver->wait();
        delete saver;
        entry->releasedBy(QStringLiteral("bench"));
    }
    state.counters["longest_gui_block_ms"] = gaps.longestMs();
}
BENCHMARK(BM_CampaignsRebuildOnSave)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
