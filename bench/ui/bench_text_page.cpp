// Typing into a message's text version of 100 KB holding 50 links (45 tagged links and 5
// unsubscribe tokens): the time one keystroke takes the editor and the page's model,
// how many file-and-links writes the typing causes per 300 ms, and the time of one such
// write (the editor's stored text read back and recorded with its links).
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "html/LinkMergeTag.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/text/MessTextModel.h"
#include "ui/campaign/text/TextEditorTextView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

namespace {

// The text is built in 50 pieces of at least 102400 / 50 = 2048 characters, each closed by one
// link.
constexpr int kLinks = 50;
constexpr int kTextBytes = 100 * 1024;

QString largeText()
{
    const QString paragraph =
        QStringLiteral("Our spring collection arrives this week, ((Email)): linen, cotton and wool. ");
    const int between = kTextBytes / kLinks;
    QString text;
    for (int i = 0; i < kLinks; ++i) {
        // Whole paragraphs are added until the piece reaches 2048 characters: 27 of 76 characters
        // give 2052. With the tags added, the text ends somewhat above 100 KB, and the text_kb
        // counter gives the real size.
        QString piece;
        while (piece.size() < between)
            piece += paragraph;
        text += piece;
        // Links 9, 19, 29, 39 and 49 take kind 19, the other 45 kind 3.
        const int kind = i % 10 == 9 ? 19 : 3;
        text += LinkMergeTag::withID(QStringLiteral("BenchLinkIdentifier%1").arg(i, 3, 10, QLatin1Char('0')), true,
                                     QStringLiteral("https://shop.example/item/%1").arg(i), kind)
                    .tagString();
        text += QLatin1Char('\n');
    }
    return text;
}

// The model's source captures this object, so a TextPage must stay where it was built. Members are
// destroyed in reverse order, so the model goes before the view it reads.
struct TextPage
{
    std::shared_ptr<CampaignIndexer> index;
    std::shared_ptr<IndexObject> entry;
    std::shared_ptr<CampaignManager> manager;
    std::unique_ptr<TextEditorTextView> view;
    std::unique_ptr<MessTextModel> model;

    TextPage()
    {
        index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc")),
                                                  CampaignManager::itemClass());
        entry = index->createItem();
        manager = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("bench")));
        manager->metadata()->setState(0);
        view = std::make_unique<TextEditorTextView>();
        view->resize(800, 600);
        view->show();
        model = std::make_unique<MessTextModel>(manager, true);
        model->setSource([this] { return view->content(); });
        // The text is set before the signal is connected, so loading it does not reach
        // textChanged; only later edits do.
        view->setContent(largeText());
        QObject::connect(view.get(), &TextEditorTextView::contentDidChange, model.get(), &MessTextModel::textChanged);
        view->moveCursor(QTextCursor::End);
    }

    // Sends the press and release synchronously, so the editor has handled both on return. The key
    // code stays Key_A for any character; the event's text carries the character itself.
    void type(char c)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(QLatin1Char(c)));
        QApplication::sendEvent(view.get(), &release);
    }
};

void BM_Keystroke(benchmark::State& state)
{
    TextPage page;
    QElapsedTimer clock;
    clock.start();
    const int savesBefore = page.model->saveCount();
    for (auto _ : state) {
        page.type('a');
        // Runs the events the key left pending, so their cost counts in the keystroke's time.
        QCoreApplication::processEvents();
    }
    const double elapsed = double(clock.elapsed());
    // The divisor is at least 1, so a run shorter than 300 ms reports its plain number of saves; 5
    // saves in 1500 ms give 1.
    state.counters["saves_per_300ms"] = double(page.model->saveCount() - savesBefore) / std::max(1.0, elapsed / 300.0);
    state.counters["text_kb"] = double(page.view->content().toUtf8().size()) / 1024.0;
}

// The iteration lasts two seconds by design, so the result to read is the counter, not the time.
void BM_TypingForTwoSeconds(benchmark::State& state)
{
    TextPage page;
    for (auto _ : state) {
        const int savesBefore = page.model->saveCount();
        QElapsedTimer clock;
        clock.start();
        // A fast typist: one key every 20 ms.
        while (clock.elapsed() < 2000) {
            page.type('b');
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 20)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // Flushed before the count is read, so a save made here is included.
        page.model->flush();
        state.counters["saves_per_300ms"] =
            double(page.model->saveCount() - savesBefore) / (double(clock.elapsed()) / 300.0);
    }
}

void BM_OneSave(benchmark::State& state)
{
    TextPage page;
    for (auto _ : state)
        page.model->save();
}

} // namespace

BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TypingForTwoSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OneSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    // The platform and home variables must be set before QApplication is constructed, since Qt
    // picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!SettingsManager::paths())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
