// Opening a list of 1,000,000 contacts (three fields) on its contacts screen: from the
// start of the background reading to the first paint of the include grid, and the peak
// memory of the whole opening beside the memory the contacts themselves hold once read.
#include "../lists/GeneratedContacts.h"
#include "OffscreenBench.h"
#include "ProcStatus.h"
#include "lists/ListMetadata.h"
#include "ui/lists/ListsListViewController.h"
#include "ui/lists/OpenedListModel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

namespace {

constexpr qint64 Contacts = 1'000'000;

void BM_ListOpenFirstPaint(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    auto list = ListMetadata::createWithAccountID(QStringLiteral("bench"));
    auto repository = std::make_shared<ListRepository>(list->getID(), QStringLiteral("bench"));
    {
        GeneratedContacts contacts(Contacts, addContactFields(*repository, 3));
        if (!repository->insertOrReplaceContactBulk(contacts.source(), nullptr, nullptr)) {
            state.SkipWithError("the list could not be written");
            return;
        }
    }
    double contactsMiB = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double base = procStatusMiB("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        auto model = std::make_shared<OpenedListModel>(list, repository);
        QEventLoop loop;
        QObject::connect(model.get(), &OpenedListModel::loaded, &loop, &QEventLoop::quit);
        model->load();
        if (!model->isLoaded())
            loop.exec();
        contactsMiB = procStatusMiB("VmRSS:") - base;
        ListsListViewController screen(repository, {});
        screen.resize(1200, 800);
        screen.setContacts(model->contactFields(), model->contacts());
        screen.show();
        screen.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        peakMiB = procStatusMiB("VmHWM:") - base;
    }
    state.counters["contacts_MiB"] = contactsMiB;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["peak_per_contacts"] = contactsMiB > 0 ? peakMiB / contactsMiB : 0;
}
BENCHMARK(BM_ListOpenFirstPaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
