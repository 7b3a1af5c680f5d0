// The global report over a period of 50 campaigns, each sent to 20,000 of the
// account's 200,000 addresses, with 4,000 click rows on 20 links each and hourly
// counters over 9 days: the period, home, recipients and content loads. Generated once
// in the temporary folder (tarvonel-bench-statistics-global) and reused.
//
//   bench_statistics --benchmark_filter=GlobalReport
#include "BenchSqlFill.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/GlobalReportManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using benchstatistics::fill;

constexpr int kCampaigns = 50;
constexpr int kRecipients = 20'000;
constexpr int kAccountAddresses = 200'000;
constexpr int kUrls = 20;
constexpr int kClickRows = 4'000;
const QString kAccount = QStringLiteral("bench-global");
// Campaign c is sent 2 * c days after this, in its totals as in its hourly counters, so the last
// one goes out 98 days later.
const QDateTime kFirstSend(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC);

// The identifier follows from c alone, so that rows, folders and tables made in separate loops
// meet under one name: c = 7 gives benchCampaign000000007.
QString campaignID(int c)
{
    return QStringLiteral("benchCampaign%1").arg(c, 9, 10, QLatin1Char('0')); // 22 characters
}

// Fills one campaign's file, whose tables generate() must have made already; c shifts the
// addresses, the list and the hours.
void generateCampaign(int c)
{
    const QString file = ActivityGlobalRepository::campaignActivityFolder(kAccount, campaignID(c)) +
                         QStringLiteral("/ActivityCampaign.db");
    sqlite3* db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    fill(db,
         "INSERT INTO Emails (EmailID, ShortSendID, OpenCount, ClickCount, Unsubscribe, Bounce, Abuse, "
         "OpenDesktop, OpenMobile, ShortGeolocationID, ShortListID, OperatingSystem, SoftwareOrBrowser, Test) "
         "VALUES (?,1,?,?,?,?,?,?,?,?,?,?,?,0)",
         kRecipients, [c](sqlite3_stmt* s, int i) {
             // Within a campaign the addresses are all different, since 7 * i stays below 140,000.
             // Campaigns c and c + 7 share many, because their shift of 7 * 3,001 is a multiple of
             // 7. For c = 2, row 10 gets 70 + 6,002 = EmailID 6072.
             sqlite3_bind_int(s, 1, (i * 7 + c * 3001) % kAccountAddresses);
             sqlite3_bind_int(s, 2, i % 3);
             sqlite3_bind_int(s, 3, i % 5 == 0);
             sqlite3_bind_int(s, 4, i % 200 == 0);
             sqlite3_bind_int(s, 5, i % 50 == 0);
             sqlite3_bind_int(s, 6, i % 997 == 0);
             sqlite3_bind_int(s, 7, i % 3 == 1);
             sqlite3_bind_int(s, 8, i % 3 == 2);
             sqlite3_bind_int(s, 9, i % 500);
             // A whole campaign goes to one list and each list serves five campaigns: list 3 has
             // campaigns 3, 13, 23, 33 and 43.
             sqlite3_bind_int(s, 10, c % 10);
             sqlite3_bind_int(s, 11, i % 7);
             sqlite3_bind_int(s, 12, i % 11);
         });
    fill(db, "INSERT INTO Links (LinkID, UrlID) VALUES (?,?)", kUrls, [c](sqlite3_stmt* s, int i) {
        // Link identifiers differ between campaigns but lead to the same 20 UrlIDs: link-0-5 and
        // link-1-5 both give UrlID 5.
        const QByteArray link = QStringLiteral("link-%1-%2").arg(c).arg(i).toLatin1();
        sqlite3_bind_text(s, 1, link.constData(), int(link.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, i);
    });
    fill(db, "INSERT INTO Urls (UrlID, Test) VALUES (?,0)", kUrls,
         [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, i); });
    fill(db, "INSERT OR REPLACE INTO Clicks (UrlID, EmailID, ClickCount, ClickDistinctCount, Test) VALUES (?,?,?,1,0)",
         kClickRows, [c](sqlite3_stmt* s, int i) {
             sqlite3_bind_int(s, 1, i % kUrls);
             // The address formula above at row 5 * i, so clicks fall on addresses with a
             // ClickCount of 1: for c = 2, i = 2 gives EmailID 6072 again, which is row 10.
             sqlite3_bind_int(s, 2, ((i * 5) * 7 + c * 3001) % kAccountAddresses);
             sqlite3_bind_int(s, 3, 1 + i % 3);
         });
    fill(db,
         "INSERT OR REPLACE INTO Timeframes (Year, Month, Day, Hour, OpenCount, OpenDistinctCount, ClickCount, "
         "ClickDistinctCount, UnsubscribeCount, UnsubscribeDistinctCount, BounceCount, Test) "
         "VALUES (?,?,?,?,?,?,?,?,?,?,?,0)",
         9 * 24, [c](sqlite3_stmt* s, int i) {
             // Each campaign has 216 hourly rows from its send on, while the next starts two days
             // later, so up to five campaigns count in the same hour. c = 1, i = 20 is 68 hours
             // after the first send, at 05:00.
             const QDateTime hour = kFirstSend.addDays(c * 2).addSecs(qint64(i) * 3600);
             sqlite3_bind_int(s, 1, hour.date().year());
             sqlite3_bind_int(s, 2, hour.date().month());
             sqlite3_bind_int(s, 3, hour.date().day());
             sqlite3_bind_int(s, 4, hour.time().hour());
             for (int k = 5; k <= 11; ++k)
                 sqlite3_bind_int(s, k, 10 + i % 7);
         });
    sqlite3_close(db);
}

void generate()
{
    {
        ActivityGlobalRepository global(kAccount);
        QList<QVariantMap> campaigns, totals, urls, lists;
        for (int c = 0; c < kCampaigns; ++c) {
            campaigns.append({{"ShortCampaignID", c + 1},
                              {"CampaignID", campaignID(c)},
                              {"DisplayName", QStringLiteral("Campaign %1").arg(c)}});
            // The totals are fixed figures, the same for all campaigns and not sums of the
            // generated rows, so they needn't equal what a count of a campaign's Emails gives.
            totals.append({{"ShortCampaignID", c + 1},
                           {"RecipientCount", kRecipients},
                           {"SentDate", kFirstSend.addDays(c * 2)},
                           {"OpenCount", 9000},
                           {"OpenDistinctCount", 6000},
                           {"ClickCount", 3000},
                           {"ClickDistinctCount", 2000},
                           {"BounceCount", 100},
                           {"UnsubscribeCount", 50},
                           {"AbuseCount", 5},
                           {"Test", 0}});
        }
        for (int u = 0; u < kUrls; ++u)
            urls.append({{"UrlID", u},
                         {"Url", QStringLiteral("https://shop.example/%1").arg(u)},
                         {"Kind", u < 3 ? 18 + u : 3},
                         {"DisplayName", QStringLiteral("Link %1").arg(u % 7)}});
        for (int l = 0; l < 10; ++l)
            lists.append({{"ShortListID", l},
                          {"ListID", QStringLiteral("list-%1").arg(l)},
                          {"DisplayName", QStringLiteral("List %1").arg(l)}});
        global.insertCampaignIDsBulk(campaigns);
        global.insertOrReplaceStatCampaignsTotalBulk(totals);
        global.insertUrlIDsBulk(urls);
        global.insertListIDsBulk(lists);
        for (int c = 0; c < kCampaigns; ++c)
            ActivityCampaignRepository schema(campaignID(c), kAccount); // creates the file and its tables
    }
    sqlite3* db = nullptr;
    sqlite3_open((ActivityGlobalRepository::activityFolder(kAccount) + "/ActivityGlobal.db").toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    fill(db, "INSERT INTO EmailIDs (EmailID, Email) VALUES (?,?)", kAccountAddresses, [](sqlite3_stmt* s, int i) {
        const QByteArray email = QStringLiteral("user%1@mail%2.example").arg(i).arg(i % 97).toLatin1();
        sqlite3_bind_int(s, 1, i);
        sqlite3_bind_text(s, 2, email.constData(), int(email.size()), SQLITE_TRANSIENT);
    });
    // 500 places, to match the i % 500 that generateCampaign() writes; the two must change
    // together.
    fill(db, "INSERT INTO GeolocationIDs (ShortGeolocationID, Longitude, Latitude, City) VALUES (?,?,?,?)", 500,
         [](sqlite3_stmt* s, int i) {
             const QByteArray city = QStringLiteral("City %1#@#CA#@#United States").arg(i).toLatin1();
             sqlite3_bind_int(s, 1, i);
             sqlite3_bind_double(s, 2, -100.0 + i * 0.01);
             sqlite3_bind_double(s, 3, 30.0 + i * 0.01);
             sqlite3_bind_text(s, 4, city.constData(), int(city.size()), SQLITE_TRANSIENT);
         });
    sqlite3_close(db);
    // Last, because the tables in each campaign's file come from the repositories constructed
    // above.
    for (int c = 0; c < kCampaigns; ++c)
        generateCampaign(c);
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString home = QDir::temp().filePath(QStringLiteral("tarvonel-bench-statistics-global"));
    QDir(home).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    // The marker sits in the account's folder because it stands for all the campaigns at once, and
    // clearing that folder removes it as well.
    const QString marker = ActivityGlobalRepository::activityFolder(kAccount) + "/generated";
    if (!QFile::exists(marker)) {
        QDir(ActivityGlobalRepository::activityFolder(kAccount)).removeRecursively();
        generate();
        QFile file(ActivityGlobalRepository::activityFolder(kAccount) + "/generated");
        file.open(QIODevice::WriteOnly);
    }
}

// The process's peak resident memory so far (VmHWM), in megabytes; 0 where unknown.
double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line holds a label, blanks, a number and a unit: "VmHWM: 204800 kB" loses its
    // six-character label, and its first word, 204800, becomes 200.0.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The period (about 100 days: month buckets) and the three loads the report runs.
void GlobalReportLoads(benchmark::State& state)
{
    prepare();
    GlobalReportManager manager;
    manager.setAccountID(kAccount);
    std::array<double, 4> seconds{};
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Adds the time since the last lap to one step and restarts the clock, so the steps follow
        // each other without gaps; the index must match the order of the names below.
        const auto lap = [&timer, &seconds](size_t step) {
            seconds[step] += double(timer.nsecsElapsed()) / 1e9;
            timer.restart();
        };
        // The period ends 110 days after the first send, which takes in the last campaign's send
        // on day 98 and its nine days of counters. Choosing the period is timed together with the
        // home load.
        manager.loadCampaignsBetweenDate(kFirstSend.addDays(-1), kFirstSend.addDays(kCampaigns * 2 + 10));
        manager.loadHomeScreenData();
        lap(0);
        manager.loadRecipientScreenData();
        lap(1);
        manager.loadContentScreenData();
        lap(2);
        benchmark::DoNotOptimize(manager.recipients());
        lap(3);
    }
    const char* names[] = {"home_s", "recipients_s", "content_s", "sorted_rows_s"};
    // The sums run over all iterations, so each is divided to give the mean of one: 2 s over 10
    // iterations shows as 0.2.
    for (size_t i = 0; i < seconds.size(); ++i)
        state.counters[names[i]] = seconds[i] / double(state.iterations());
    // This peak is the whole process's, so it includes earlier benchmarks and, when the data was
    // generated in this run, the generating too.
    state.counters["peak_MB"] = peakResidentMegabytes();
    state.counters["campaigns"] = double(manager.campaignCount());
    state.counters["recipients"] = double(manager.recipients().size());
}
// Wall-clock time decides, so waiting for the disk or for other threads counts as well as this
// thread's own work.
BENCHMARK(GlobalReportLoads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
