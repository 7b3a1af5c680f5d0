/*
 * Puts one campaign's activity on disk and turns the process's HOME towards it, so that benchmarks
 * can load it through the ordinary classes. prepare() is the way in: it runs generate() only when
 * the marker file of an earlier complete run is absent. generate() writes the account-wide rows
 * through the repositories, which also make the campaign's tables, and then inserts the bulk rows
 * with fill() over a raw SQLite connection. Call prepare() before making a manager, so that its
 * folders are looked up under the new HOME.
 */
#pragma once

// A large sent campaign's activity: 1,000,000 recipients (and 1,000 testers),
// 3,000,000 events over 9 days, 600,000 click rows on 40 URLs (a few of them social
// links). The data root is a folder of the temporary folder
// (tarvonel-bench-statistics), generated once and reused by every program that
// measures this campaign.
#include "BenchSqlFill.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace largecampaign {

using benchstatistics::fill;

// New sizes or row formulas reach the benchmark only after the generated folder is deleted,
// because prepare() checks that the marker file exists and nothing more.
inline constexpr int kRecipients = 1'000'000;
inline constexpr int kTesters = 1'000;
inline constexpr int kEvents = 3'000'000;
inline constexpr int kClickRows = 600'000;
inline constexpr int kUrls = 40;
inline const QString kAccount = QStringLiteral("bench-account");
// A campaign identifier as the application makes them (22 characters): the report
// screen opens for nothing else.
inline const QString kCampaign = QStringLiteral("benchCampaign000000001");

inline void generate(const QString& campaignFile)
{
    {
        // This block destroys both repositories before the raw connection below opens the campaign
        // file, whose tables must exist by then.
        ActivityGlobalRepository global(kAccount);
        global.insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", kCampaign}, {"DisplayName", "Bench"}}});
        QList<QVariantMap> urls;
        // URLs 0, 1 and 2 get kinds 6, 7 and 8; the other 37 get kind 3.
        for (int u = 0; u < kUrls; ++u)
            urls.append({{"UrlID", u},
                         {"Url", QStringLiteral("https://shop.example/%1").arg(u)},
                         {"Kind", u < 3 ? 6 + u : 3},
                         {"DisplayName", ""}});
        global.insertUrlIDsBulk(urls);
        const auto totals = [](qint64 recipients, bool test) {
            return QVariantMap{{"ShortCampaignID", 1},
                               {"RecipientCount", recipients},
                               {"SentDate", QDateTime::currentDateTimeUtc()},
                               {"OpenCount", 0},
                               {"OpenDistinctCount", 0},
                               {"ClickCount", 0},
                               {"ClickDistinctCount", 0},
                               {"BounceCount", 0},
                               {"UnsubscribeCount", 0},
                               {"AbuseCount", 0},
                               {"Test", test ? 1 : 0}};
        };
        global.insertOrReplaceStatCampaignsTotalBulk({totals(kRecipients, false), totals(kTesters, true)});
        ActivityCampaignRepository schema(kCampaign, kAccount); // creates the file and its tables
    }
    sqlite3* db = nullptr;
    sqlite3_open(campaignFile.toUtf8().constData(), &db);
    // SQLite doesn't wait for the disk here, which is quick but can leave a broken file after a
    // power cut; the data can be generated again.
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    fill(db,
         "INSERT INTO Emails (EmailID, ShortSendID, OpenCount, ClickCount, Bounce, Abuse, OpenDesktop, OpenMobile, "
         "Test) VALUES (?,?,?,?,?,?,?,?,?)",
         kRecipients + kTesters, [](sqlite3_stmt* s, int i) {
             // Testers reuse the first EmailIDs: i = 1,000,005 becomes EmailID 5 with ShortSendID
             // 2 and Test 1, beside recipient 5 of send 1.
             const bool test = i >= kRecipients;
             sqlite3_bind_int64(s, 1, test ? i - kRecipients : i);
             sqlite3_bind_int(s, 2, test ? 2 : 1);
             sqlite3_bind_int(s, 3, i % 3);
             sqlite3_bind_int(s, 4, i % 5 == 0 ? 1 : 0);
             sqlite3_bind_int(s, 5, i % 50 == 0);
             sqlite3_bind_int(s, 6, i % 997 == 0);
             sqlite3_bind_int(s, 7, i % 3 == 1);
             sqlite3_bind_int(s, 8, i % 3 == 2);
             sqlite3_bind_int(s, 9, test);
         });
    fill(db, "INSERT INTO Events (ShortSendID, EmailID, UrlID, Date, Kind, Test) VALUES (1,?,?,?,?,0)", kEvents,
         [](sqlite3_stmt* s, int i) {
             static thread_local QByteArray date;
             // Events are spread evenly over nine days, rounded down to whole seconds: i =
             // 1,500,000 gives 388,800 s, or 4.5 days. qint64 is needed because the product passes
             // two million million before the division.
             date = QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC)
                        .addSecs(qint64(i) * 9 * 24 * 3600 / kEvents)
                        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz'Z'"))
                        .toLatin1();
             const bool click = i % 4 == 0;
             // 1,000,000 is a multiple of 4 and of 40, so a recipient's three events are alike:
             // recipient 4 has three clicks on UrlID 4, recipient 5 has three events without a
             // URL.
             sqlite3_bind_int(s, 1, i % kRecipients);
             // fill() resets the statement but leaves its bindings, so without the explicit null a
             // row after a click would keep that click's UrlID.
             if (click)
                 sqlite3_bind_int(s, 2, i % kUrls);
             else
                 sqlite3_bind_null(s, 2);
             sqlite3_bind_text(s, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
             sqlite3_bind_int(s, 4, click ? 3 : 0);
         });
    fill(db, "INSERT OR REPLACE INTO Clicks (UrlID, EmailID, ClickCount, ClickDistinctCount, Test) VALUES (?,?,?,1,?)",
         kClickRows, [](sqlite3_stmt* s, int i) {
             sqlite3_bind_int(s, 1, i % kUrls);
             sqlite3_bind_int(s, 2, i);
             sqlite3_bind_int(s, 3, 1 + i % 3);
             sqlite3_bind_int(s, 4, i % 1000 == 0);
         });
    fill(db,
         "INSERT OR REPLACE INTO Timeframes (Year, Month, Day, Hour, OpenCount, OpenDistinctCount, ClickCount, "
         "ClickDistinctCount, UnsubscribeCount, UnsubscribeDistinctCount, BounceCount, Test) "
         "VALUES (2025,3,?,?,?,?,?,?,?,?,?,?)",
         9 * 24 * 2, [](sqlite3_stmt* s, int i) {
             // Two rows in turn share an hour: i = 100 and i = 101 both give hour number 50, which
             // is day 12, hour 2.
             sqlite3_bind_int(s, 1, 10 + (i / 2) / 24);
             sqlite3_bind_int(s, 2, (i / 2) % 24);
             for (int c = 3; c <= 10; ++c)
                 sqlite3_bind_int(s, c, 100 + i + c);
             sqlite3_bind_int(s, 11, i % 2);
         });
    fill(db,
         "INSERT OR REPLACE INTO OpenDurations (Kind, OpenDurationCount, OpenDurationDistinctCount, Test) "
         "VALUES (?,?,?,?)",
         6, [](sqlite3_stmt* s, int i) {
             sqlite3_bind_int(s, 1, i / 2);
             sqlite3_bind_int(s, 2, 1000 * (i + 1));
             sqlite3_bind_int(s, 3, 500 * (i + 1));
             sqlite3_bind_int(s, 4, i % 2);
         });
    sqlite3_close(db);
}

// Points the data root at the benchmark's folder and generates the data once.
inline void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString home = QDir::temp().filePath(QStringLiteral("tarvonel-bench-statistics"));
    QDir(home).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", home.toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    const QString folder = ActivityGlobalRepository::campaignActivityFolder(kAccount, kCampaign);
    const QString marker = folder + QStringLiteral("/generated");
    if (!QFile::exists(marker)) {
        QDir(ActivityGlobalRepository::activityFolder(kAccount)).removeRecursively();
        generate(ActivityGlobalRepository::campaignActivityFolder(kAccount, kCampaign) +
                 QStringLiteral("/ActivityCampaign.db"));
        QFile file(marker);
        file.open(QIODevice::WriteOnly);
    }
}

} // namespace largecampaign
