// Consolidating 1,000,000 tracking events (opens, clicks, unsubscriptions, bounces,
// open durations) of a campaign sent to 200,000 recipients: loading the records the
// events name, counting, and writing every touched row. Each iteration starts from a
// fresh copy of the campaign's activity database. Gives the events counted per second
// and the peak resident memory of the consolidation (peak_MiB, from the resident memory
// it starts with, the set-up aside) and what it added to it (added_MiB), and the processor
// time of all its threads (cpu_s: the events are written on a thread of their own).
//
//   bench_events --benchmark_filter=CampaignConsolidation
#include "events/EventsCampaignContainer.h"
#include "events/EventsGlobal.h"
#include "events/EventsGlobalRows.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include "../ProcStatus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecipients = 200'000;
constexpr int kEvents = 1'000'000;
const QString kAccount = QStringLiteral("bench");
const QString kCampaign = QStringLiteral("camp");

QByteArray changeText()
{
    QByteArray text;
    text.reserve(kEvents * 80);
    const char* kinds[] = {"kind=1",
                           "kind=0;trackingid=t1",
                           "kind=1",
                           "kind=0;trackingid=t2",
                           "kind=3",
                           "kind=21;kindinfo=2",
                           "kind=7;duration=4",
                           "kind=1"};
    for (int i = 0; i < kEvents; ++i) {
        const int hour = (i / 50'000) % 24;
        text += "id=e" + QByteArray::number(i) + ';' + kinds[i % 8] + ";date=20240301T" +
                QByteArray::number(hour).rightJustified(2, '0') + "1500Z;recipient=r" +
                QByteArray::number((qint64(i) * 7919) % kRecipients) + '\n';
    }
    return text;
}

void BM_CampaignConsolidation(benchmark::State& state)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");

    auto global = std::make_shared<EventsGlobal>(kAccount);
    const qint64 shortCampaign = *global->createIfNeedNewCampaignIDWithCampaignID(kCampaign, "Bench");
    global->createIfNeedSendIDForSendID("send", 1, shortCampaign);
    global->statCampaignsTotalWithShortCampaignID(shortCampaign, QDateTime::currentDateTimeUtc(), kRecipients, false);
    const qint64 shortSend = global->sendIDForSendID("send")->shortSendID;
    const QString folder = ActivityGlobalRepository::campaignActivityFolder(kAccount, kCampaign);
    {
        ActivityCampaignRepository activity(kCampaign, kAccount);
        QList<QVariantMap> recipients, emails;
        for (int i = 0; i < kRecipients; ++i) {
            const qint64 id = global->emailIDForEmail(QStringLiteral("r%1@x.fr").arg(i));
            recipients.append({{"RecipientID", QStringLiteral("r%1").arg(i)}, {"EmailID", id}});
            emails.append({{"EmailID", id},
                           {"ShortSendID", shortSend},
                           {"OpenCount", 0},
                           {"ClickCount", 0},
                           {"Unsubscribe", false},
                           {"Bounce", false},
                           {"Abuse", false},
                           {"OpenDesktop", false},
                           {"OpenMobile", false},
                           {"OpenDurationCount", 0},
                           {"Test", false}});
        }
        activity.insertOrReplaceRecipients(recipients);
        activity.insertOrReplaceEmails(emails);
        activity.insertLinks({{{"LinkID", "t1"}, {"UrlID", 1}}, {{"LinkID", "t2"}, {"UrlID", 2}}});
    }
    // The campaign's addresses were stored when it was sent: they are not the
    // consolidation's to write.
    global->saveData();
    const QString database = folder + QStringLiteral("/ActivityCampaign.db");
    const QString pristine = home.filePath(QStringLiteral("pristine.db"));
    QFile::copy(database, pristine);
    const QString changes = home.filePath(QStringLiteral("send.diff"));
    {
        QFile file(changes);
        file.open(QIODevice::WriteOnly);
        file.write(changeText());
    }

    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(database);
        QFile::copy(pristine, database);
        EventsCampaignContainer run(kCampaign, global, {}, {});
        run.addEventsItem(std::make_shared<EventsItem>(QVariantMap{{"ItemID", "send"},
                                                                   {"ParentID", kCampaign},
                                                                   {"ServerID", "srv"},
                                                                   {"Type", 1},
                                                                   {"LocalVersion", QVariant()},
                                                                   {"ServerVersion", 1}},
                                                       QStringList{changes}));
        resetPeakMemory();
        const double before = procStatusMiB("VmRSS:");
        const double cpuBefore = processCpuSeconds();
        state.ResumeTiming();
        run.consolidate();
        state.PauseTiming();
        state.counters["cpu_s"] = processCpuSeconds() - cpuBefore;
        state.counters["peak_MiB"] = procStatusMiB("VmHWM:");
        state.counters["added_MiB"] = procStatusMiB("VmHWM:") - before;
        state.ResumeTiming();
    }
    state.counters["events/s"] = benchmark::Counter(double(kEvents), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_CampaignConsolidation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
