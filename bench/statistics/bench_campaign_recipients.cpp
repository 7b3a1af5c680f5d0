// The campaign report's recipients tab of a campaign sent to 100,000 addresses (and
// 500 testers) of an account that knows 400,000 addresses, 50 lists and 2,000 places;
// 100,000 click rows on 40 links. Generated once in the temporary folder
// (tarvonel-bench-statistics-recipients) and reused.
//
//   bench_statistics --benchmark_filter=CampaignRecipients
#include "BenchSqlFill.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/CampaignReportManager.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using benchstatistics::fill;

constexpr int kRecipients = 100'000;
constexpr int kTesters = 500;
// generate() numbers the campaign's recipients 0, 4, 8 and so on up to 99,999 * 4 = 399,996, so
// this must stay at least four times kRecipients for each of them to have an address.
constexpr int kAccountAddresses = 400'000;
constexpr int kLists = 50;
constexpr int kPlaces = 2'000;
constexpr int kUrls = 40;
constexpr int kClickRows = 100'000;
const QString kAccount = QStringLiteral("bench-recipients");
const QString kCampaign = QStringLiteral("bench-recipients-aaaaaaa");

// Fills the account-wide database first and the campaign's second, one raw connection after the
// other. The inserts rely on the tables that the repositories in the first block leave behind.
void generate()
{
    {
        ActivityGlobalRepository global(kAccount);
        QList<QVariantMap> urls, lists;
        // The 40 URLs share seven display names: URLs 0, 7, 14, 21, 28 and 35 are all "Link 0".
        // The first three get kinds 18, 19 and 20, the others kind 3.
        for (int u = 0; u < kUrls; ++u)
            urls.append({{"UrlID", u},
                         {"Url", QStringLiteral("https://shop.example/%1").arg(u)},
                         {"Kind", u < 3 ? 18 + u : 3},
                         {"DisplayName", QStringLiteral("Link %1").arg(u % 7)}});
        global.insertUrlIDsBulk(urls);
        for (int l = 0; l < kLists; ++l)
            lists.append({{"ShortListID", l},
                          {"ListID", QStringLiteral("list-%1").arg(l)},
                          {"DisplayName", QStringLiteral("List %1").arg(l)}});
        global.insertListIDsBulk(lists);
        ActivityCampaignRepository schema(kCampaign, kAccount); // creates the file and its tables
    }
    sqlite3* db = nullptr;
    sqlite3_open((ActivityGlobalRepository::activityFolder(kAccount) + "/ActivityGlobal.db").toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    fill(db, "INSERT INTO EmailIDs (EmailID, Email) VALUES (?,?)", kAccountAddresses, [](sqlite3_stmt* s, int i) {
        const QByteArray email = QStringLiteral("user%1@mail%2.example").arg(i).arg(i % 97).toLatin1();
        sqlite3_bind_int(s, 1, i);
        sqlite3_bind_text(s, 2, email.constData(), int(email.size()), SQLITE_TRANSIENT);
    });
    fill(db, "INSERT INTO GeolocationIDs (ShortGeolocationID, Longitude, Latitude, City) VALUES (?,?,?,?)", kPlaces,
         [](sqlite3_stmt* s, int i) {
             // Three parts joined by #@#, with the middle one empty for even i: row 2 is "City
             // 2#@##@#United States" and row 3 is "City 3#@#CA#@#France".
             const QByteArray city = QStringLiteral("City %1#@#%2#@#%3")
                                         .arg(i)
                                         .arg(i % 2 ? "CA" : "")
                                         .arg(i % 3 ? "United States" : "France")
                                         .toLatin1();
             sqlite3_bind_int(s, 1, i);
             sqlite3_bind_double(s, 2, -100.0 + i * 0.01);
             sqlite3_bind_double(s, 3, 30.0 + i * 0.01);
             sqlite3_bind_text(s, 4, city.constData(), int(city.size()), SQLITE_TRANSIENT);
         });
    sqlite3_close(db);

    const QString campaignFile =
        ActivityGlobalRepository::campaignActivityFolder(kAccount, kCampaign) + QStringLiteral("/ActivityCampaign.db");
    sqlite3_open(campaignFile.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    // The campaign's addresses are spread over the account's numbers.
    fill(db,
         "INSERT INTO Emails (EmailID, ShortSendID, OpenCount, ClickCount, Unsubscribe, Bounce, Abuse, "
         "OpenDesktop, OpenMobile, ShortGeolocationID, ShortListID, OperatingSystem, SoftwareOrBrowser, Test) "
         "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
         kRecipients + kTesters, [](sqlite3_stmt* s, int i) {
             const bool test = i >= kRecipients;
             // Row 25 gets EmailID 100. Testers start again from 0, so row 100,007 gets EmailID
             // 28, the same as recipient 7; ShortSendID and Test tell the two rows apart.
             const int address = (test ? i - kRecipients : i) * 4;
             sqlite3_bind_int(s, 1, address);
             sqlite3_bind_int(s, 2, test ? 2 : 1);
             sqlite3_bind_int(s, 3, i % 3);
             sqlite3_bind_int(s, 4, i % 5 == 0 ? 1 : 0);
             sqlite3_bind_int(s, 5, i % 200 == 0);
             sqlite3_bind_int(s, 6, i % 50 == 0);
             sqlite3_bind_int(s, 7, i % 997 == 0);
             // An address with no opens has neither flag, one open counts as desktop and two as
             // mobile, so the flags agree with OpenCount above.
             sqlite3_bind_int(s, 8, i % 3 == 1);
             sqlite3_bind_int(s, 9, i % 3 == 2);
             sqlite3_bind_int(s, 10, i % kPlaces);
             sqlite3_bind_int(s, 11, i % kLists);
             sqlite3_bind_int(s, 12, i % 7);
             sqlite3_bind_int(s, 13, i % 11);
             sqlite3_bind_int(s, 14, test);
         });
    fill(db, "INSERT INTO Links (LinkID, UrlID) VALUES (?,?)", kUrls, [](sqlite3_stmt* s, int i) {
        const QByteArray link = QStringLiteral("link-%1").arg(i).toLatin1();
        sqlite3_bind_text(s, 1, link.constData(), int(link.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, i);
    });
    fill(db, "INSERT INTO Urls (UrlID, Test) VALUES (?,0)", kUrls,
         [](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, 1, i); });
    fill(db, "INSERT OR REPLACE INTO Clicks (UrlID, EmailID, ClickCount, ClickDistinctCount, Test) VALUES (?,?,?,1,0)",
         kClickRows, [](sqlite3_stmt* s, int i) {
             sqlite3_bind_int(s, 1, i % kUrls);
             // The factor 5 keeps clicks to the recipients given a ClickCount of 1 above: i = 7
             // picks recipient 35, which is EmailID 140. The same pairs of URL and address return
             // after 20,000 rows, which OR REPLACE allows.
             sqlite3_bind_int(s, 2, (i * 5 % kRecipients) * 4);
             sqlite3_bind_int(s, 3, 1 + i % 3);
         });
    sqlite3_close(db);
}

void prepare()
{
    // Google Benchmark may call a benchmark function several times to settle its iteration count,
    // and two functions here share the data, so the setup runs on the first call only.
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString home = QDir::temp().filePath(QStringLiteral("tarvonel-bench-statistics-recipients"));
    QDir(home).mkpath(QStringLiteral("Documents"));
    // HOME is changed before the repository is asked for a folder, and stays changed for the rest
    // of the process. XDG_CONFIG_HOME goes too, since Qt would otherwise prefer it to the .config
    // folder of the new HOME.
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString marker = ActivityGlobalRepository::campaignActivityFolder(kAccount, kCampaign) + "/generated";
    if (!QFile::exists(marker)) {
        QDir(ActivityGlobalRepository::activityFolder(kAccount)).removeRecursively();
        generate();
        // The marker is made last: a run that stops halfway leaves none, and the next one clears
        // the account's folder and starts afresh.
        QFile file(marker);
        file.open(QIODevice::WriteOnly);
    }
}

void CampaignRecipientsLoad(benchmark::State& state)
{
    prepare();
    CampaignReportManager manager;
    manager.setAccountID(kAccount);
    manager.setCampaignID(kCampaign);
    for (auto _ : state) {
        manager.loadRecipientScreenData();
        benchmark::DoNotOptimize(manager.urlForUrlID());
    }
    // Both counts are taken after the timed loop, and testers are switched on only between them,
    // so the timed loads run with the manager's own default.
    state.counters["rows"] = double(manager.recipients().size());
    manager.setIncludeTest(true);
    state.counters["rows_with_test"] = double(manager.recipients().size());
}
BENCHMARK(CampaignRecipientsLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The load and the sorted rows the table shows.
void CampaignRecipientsLoadAndRead(benchmark::State& state)
{
    prepare();
    CampaignReportManager manager;
    manager.setAccountID(kAccount);
    manager.setCampaignID(kCampaign);
    for (auto _ : state) {
        manager.loadRecipientScreenData();
        // Read inside the loop, unlike above, so this benchmark's time less the other's is about
        // what recipients() costs after a load.
        benchmark::DoNotOptimize(manager.recipients());
    }
}
BENCHMARK(CampaignRecipientsLoadAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
