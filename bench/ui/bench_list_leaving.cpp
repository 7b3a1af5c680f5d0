// Leaving a list of 1,000,000 contacts (three fields) on its contacts screen, as the
// window does: the question about the contacts an analysis set aside (the last tenth,
// as duplicates) answered, the screen dropped, the lists screen shown, and the save
// queued until it ends. Every contact is marked changed, so that the save writes them all.
//
//   bench_list_leaving --benchmark_filter=LeavingAList
//
// Goal: the GUI thread never stalls over 100 ms. The counter longest_stall_ms is the
// longest gap between two turns of its event loop from the answer to the end of the save
// (GuiGapProbe), with its own CPU time and its wait for a core beside it; notice_ms is
// when the save's notice began, from the answer; save_ms is when the save ended.
//
// Arguments: 0 keeps the contacts set aside in the list, 1 leaves them out.
#include "../lists/GeneratedContacts.h"
#include "FakeNavigator.h"
#include "GuiGapProbe.h"
#include "OffscreenBench.h"

#include "core/DateManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListSaveQueue.h"
#include "session/AccountContext.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsListTableModel.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/ListsViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/lists/SetAsideQuestionPopinController.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>

namespace {

constexpr qint64 Contacts = 1'000'000;
constexpr qint64 SetAside = Contacts / 10;
const QString kAccount = QStringLiteral("bench");

// A notice that only tells when it began, from any thread.
class BeginClock : public TaskNotification
{
public:
    explicit BeginClock(const QElapsedTimer& clock, std::atomic<qint64>& began)
        : m_clock(clock)
        , m_began(began)
    {
    }
    void setName(const QString&) override {}
    void didBegin() override
    {
        qint64 none = -1;
        m_began.compare_exchange_strong(none, m_clock.nsecsElapsed());
    }
    void didProgress(float) override {}
    void didEndSuccessfully(bool) override {}
    void isProgressEnabled(bool) override {}
    void setKind(int) override {}

private:
    const QElapsedTimer& m_clock;
    std::atomic<qint64>& m_began;
};

void LeavingAList(benchmark::State& state)
{
    const bool keep = state.range(0) == 0;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    auto list = ListMetadata::createWithAccountID(kAccount);
    list->setDisplayName(QStringLiteral("Customers"));
    list->saveToMetadata();
    {
        ListRepository repository(list->getID(), kAccount);
        GeneratedContacts contacts(Contacts, addContactFields(repository, 3));
        if (!repository.insertOrReplaceContactBulk(contacts.source(), nullptr, nullptr)) {
            state.SkipWithError("the list could not be written");
            return;
        }
    }
    auto context = std::make_shared<AccountContext>();
    context->accountID = kAccount;
    context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));

    QElapsedTimer clock;
    std::atomic<qint64> noticeBegan = -1;
    FakeNavigator navigator;
    auto queue =
        std::make_shared<ListSaveQueue>(kAccount, [&] { return std::make_shared<BeginClock>(clock, noticeBegan); });
    auto lists = std::make_shared<ListsViewController>(navigator, context, queue);
    lists->view()->resize(1200, 800);

    GuiGapProbe probe;
    double noticeMs = 0;
    double saveMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The list's database is opened off the GUI thread, then its screen made.
        std::shared_ptr<Screen> opened;
        bool refused = false;
        lists->openListScreen(list, [&opened, &refused](const std::shared_ptr<Screen>& made) {
            opened = made;
            refused = !made;
        });
        spinUntil([&] { return opened || refused; });
        auto screen = std::static_pointer_cast<ListsListControllerViewController>(opened);
        if (!screen) {
            state.SkipWithError("the list did not open");
            return;
        }
        screen->view()->resize(1200, 800);
        screen->viewWillAppear();
        screen->view()->show();
        spinUntil([&] { return screen->model()->isLoaded(); });
        ListsListViewController* contacts = screen->contactsView();
        ListsListTableModel::Contacts setAside;
        const ListsListTableModel::Contacts& all = contacts->includeModel()->tableAllContent();
        for (qsizetype i = 0; i < all.size(); ++i) {
            all.at(i)->update = true;
            if (i >= all.size() - SetAside) {
                all.at(i)->setObject(int(ListContactEntity::Duplicate), ListContactEntity::kState());
                setAside.append(all.at(i));
            }
        }
        contacts->includeModel()->excludeContacts(setAside);
        contacts->excludeModel()->addContacts(setAside);
        setAside.clear();
        bool left = false;
        screen->viewCouldDisappear([&left] { left = true; }, {});
        const auto question = std::dynamic_pointer_cast<SetAsideQuestionPopinController>(
            navigator.popins.value(navigator.popins.size() - 1));
        if (!question) {
            state.SkipWithError("no question was asked");
            return;
        }
        navigator.popins.clear();
        bool saved = false;
        const QMetaObject::Connection ended = QObject::connect(
            queue.get(), &ListSaveQueue::listSaved, lists.get(), [&saved] { saved = true; }, Qt::QueuedConnection);
        noticeBegan = -1;
        state.ResumeTiming();

        clock.start();
        probe.start();
        question->answer(keep ? SetAsideQuestionPopinController::Answer::Keep
                              : SetAsideQuestionPopinController::Answer::LeaveOut);
        if (left) {
            screen->viewWillDisappear();
            screen->view()->hide();
            screen.reset();
            lists->viewWillAppear();
            lists->view()->show();
            lists->viewDidAppear();
        }
        spinUntil([&] { return saved; });
        probe.stop();
        saveMs = double(clock.nsecsElapsed()) / 1e6;
        noticeMs = double(noticeBegan.load()) / 1e6;

        state.PauseTiming();
        QObject::disconnect(ended);
        if (!left || !saved) {
            state.SkipWithError("the list was not left and saved");
            return;
        }
        const qint64 stored = ListRepository(list->getID(), kAccount).countContacts();
        if (stored != (keep ? Contacts : Contacts - SetAside)) {
            state.SkipWithError("the saved list lost contacts");
            return;
        }
        lists->viewWillDisappear();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = probe.longestMs();
    state.counters["longest_stall_cpu_ms"] = probe.longestCpuMs();
    state.counters["longest_stall_runqueue_ms"] = probe.longestRunQueueMs();
    state.counters["notice_ms"] = noticeMs;
    state.counters["save_ms"] = saveMs;
}
BENCHMARK(LeavingAList)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
