// The global report's period, home tab (totals, campaign rows, time series) and the
// removal of one campaign's statistics.
#include "GlobalReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "ReportCampaignReads.h"
#include "core/DateManager.h"
#include "core/FilePath.h"
#include "core/InterfaceNumbers.h"
#include "core/Log.h"
#include "core/StringDate.h"
#include "core/UUIDShort.h"
#include "storage/QVResultSet.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTimeZone>

#include <array>
#include <vector>

namespace {

enum class Unit
{
    Hour,
    Day,
    Month
};

// A date column may arrive as a ready QDateTime or as stored text; anything that is not a
// QDateTime goes through the text parser.
QDateTime dateOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    return StringDate::dateValue(value.toString());
}

// Whole calendar months from one UTC instant to a later one.
qint64 wholeMonthsBetween(const QDateTime& from, const QDateTime& to)
{
    // Put in order first, so swapped arguments give the same result instead of a negative one.
    const QDateTime a = std::min(from, to).toUTC(), b = std::max(from, to).toUTC();
    qint64 months = qint64(b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
    // A last month that is not complete is taken off: from 20 January to 10 April the calendar
    // gives 3, and as day 10 comes before day 20 the result is 2. On equal days the time of day
    // decides.
    if (b.date().day() < a.date().day() || (b.date().day() == a.date().day() && b.time() < a.time()))
        months -= 1;
    return std::max<qint64>(months, 0);
}

// One hour row of a campaign's time series as the home tab reads it.
struct HourRow
{
    // The reader takes these columns by position: 0 to 3 the date, 4 to 8 the five series, 9 the
    // test mark. A column added or moved here needs the same change there.
    static constexpr const char* kSelection = "Year, Month, Day, Hour, OpenDistinctCount, ClickDistinctCount, "
                                              "BounceCount, UnsubscribeDistinctCount, AbuseDistinctCount, Test";
    std::array<qint64, 4> date; // year, month, day, hour (UTC)
    GlobalReportManager::TimeFrameSlot values;
    bool test = false;
};

} // namespace

QString GlobalReportManager::accountID() const
{
    QMutexLocker locker(&m_lock);
    return m_accountID;
}

QTimeZone GlobalReportManager::timeZone() const
{
    // The provider is copied under the lock and called after its release, so it may take its time
    // or call back into the manager's getters. Without a provider, or when it returns an invalid
    // zone, the zone is UTC.
    TimeZoneProvider provider;
    {
        QMutexLocker locker(&m_lock);
        provider = m_timeZone;
    }
    const QTimeZone zone = provider ? provider() : QTimeZone::utc();
    return zone.isValid() ? zone : QTimeZone::utc();
}

void GlobalReportManager::setTimeZoneProvider(TimeZoneProvider provider)
{
    QMutexLocker locker(&m_lock);
    m_timeZone = std::move(provider);
}

void GlobalReportManager::setAccountID(const QString& accountID)
{
    QMutexLocker locker(&m_lock);
    m_accountID = accountID;
}

void GlobalReportManager::setCampaignRemovedHandler(CampaignRemovedHandler handler)
{
    QMutexLocker locker(&m_lock);
    m_campaignRemoved = std::move(handler);
}

void GlobalReportManager::setCampaignUsersProvider(CampaignUsersProvider provider)
{
    QMutexLocker locker(&m_lock);
    m_campaignUsers = std::move(provider);
}

// --- Period -----------------------------------------------------------------------------------

void GlobalReportManager::loadCampaignsBetweenDate(const QDateTime& beginning, const QDateTime& end)
{
    QElapsedTimer elapsed;
    elapsed.start();
    ActivityGlobalRepository global(accountID());
    // The query runs before m_lock is taken, so readers of the period do not wait for the
    // database. The two dates and the campaigns are then stored under one lock, and a getter
    // cannot see half of the change.
    const QHash<QString, QVariantMap> campaigns =
        global.campaignIDsFromStatCampaignsTotalWhereSentDateBetween(beginning, end);
    QMutexLocker locker(&m_lock);
    m_dateBeginning = beginning;
    m_dateEnd = end;
    m_campaigns = campaigns;
    QV_LOG_VERBOSE("STAT GLOBAL : Load %1 Campaigns in %2s", campaigns.size(), double(elapsed.nsecsElapsed()) / 1e9);
}

QHash<QString, QVariantMap> GlobalReportManager::periodCampaigns() const
{
    QMutexLocker locker(&m_lock);
    return m_campaigns;
}

QStringList GlobalReportManager::campaignIDs() const
{
    // The order is that of the hash keys, not the order of sending.
    return periodCampaigns().keys();
}

QDateTime GlobalReportManager::dateBeginning() const
{
    QMutexLocker locker(&m_lock);
    return m_dateBeginning;
}

QDateTime GlobalReportManager::dateEnd() const
{
    QMutexLocker locker(&m_lock);
    return m_dateEnd;
}

QDateTime GlobalReportManager::firstCampaignDate() const
{
    return ActivityGlobalRepository(accountID()).firstCampaignDate();
}

bool GlobalReportManager::deleteDataFromCampaignID(const QString& campaignID)
{
    // The identifier names a folder to delete: anything but a short identifier (an
    // empty one would name the whole Activity folder) is refused.
    if (campaignID.size() != 22 || !UUIDShort::isInAlphabet(campaignID)) {
        QV_LOG_ERROR("Refused to remove the statistics of campaign identifier \"%1\"", campaignID);
        return false;
    }
    const QString account = accountID();
    ActivityGlobalRepository global(account);
    // The three removals in the block below go by the short number and are skipped when the
    // campaign has none. The split statistics, the items and the folder go by the full identifier
    // and are removed either way.
    const std::optional<qint64> shortID = global.shortCampaignIDWithCampaignID(campaignID);
    if (shortID) {
        const QList<QVariantMap> byShortID{{{QStringLiteral("ShortCampaignID"), *shortID}}};
        global.deleteStatCampaignsTotalBulk(byShortID);
        global.deleteCampaignIDsBulk(byShortID);
        global.deleteSendIDsWithShortCampaignIDsBulk(byShortID);
    }
    global.deleteSplitStatBulk({{{QStringLiteral("CampaignID"), campaignID}}});
    global.deleteItemsWithParentIDsBulk({{{QStringLiteral("ParentID"), campaignID}}});
    const QString folder = ActivityGlobalRepository::campaignActivityFolder(account, campaignID);
    FilePath::removeFolderTree(folder); // a failure is left for the next rebuild
    // Copied under the lock and called outside it, so the handler can use getters that take
    // m_lock. It runs after the removals and receives an empty shortID when none was found.
    CampaignRemovedHandler handler;
    {
        QMutexLocker locker(&m_lock);
        handler = m_campaignRemoved;
    }
    if (handler)
        handler(campaignID, shortID);
    // True means the identifier was accepted and the removals were attempted, not that there was
    // something to remove.
    return true;
}

// --- Home -------------------------------------------------------------------------------------

void GlobalReportManager::couldLoadHomeScreenData()
{
    QMutexLocker locker(&m_lockHome);
}

// Computes two sets of figures side by side, test-free and with test sends, in a local
// HomeFigures: first the campaign rows and totals from the global database, then the time series
// from each campaign's own database. m_home is replaced in one move at the end.
void GlobalReportManager::loadHomeScreenData()
{
    QMutexLocker locker(&m_lockHome);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString account = accountID();
    const QDateTime beginning = dateBeginning(), end = dateEnd();
    const QStringList campaigns = campaignIDs();
    HomeFigures home;
    CampaignUsersProvider users;
    {
        QMutexLocker locker(&m_lock);
        users = m_campaignUsers;
    }

    // Campaign rows and totals from the period's totals rows, newest first.
    ActivityGlobalRepository global(account);
    // Short numbers already counted as a campaign with test sends, so that a campaign with both a
    // real and a test row counts once.
    QSet<qint64> seen;
    global.enumerateStatCampaignsTotalWhereSentDateBetweenDate(beginning, end, [&](const QVariantMap& row) {
        const auto n = [&row](const char* column) { return row.value(QLatin1String(column)).toLongLong(); };
        const qint64 shortID = n("ShortCampaignID");
        const bool test = n("Test") != 0;
        const QDateTime sent = dateOf(row.value(QStringLiteral("SentDate")));
        // The values stand in the order of the Total indexes used below. The first place, the
        // campaign count, is 0 because campaigns are counted apart and addTotals starts at Emails.
        const Totals counts{0,
                            n("RecipientCount"),
                            n("OpenCount"),
                            n("OpenDistinctCount"),
                            n("ClickCount"),
                            n("ClickDistinctCount"),
                            n("UnsubscribeCount"),
                            n("BounceCount"),
                            n("AbuseCount")};
        const auto addTo = [&counts](CampaignRow& r) {
            r.recipient += counts[Emails];
            r.open += counts[Open];
            r.openDistinct += counts[OpenDistinct];
            r.click += counts[Click];
            r.clickDistinct += counts[ClickDistinct];
            r.unsubscribe += counts[Unsubscribe];
            r.bounce += counts[Bounce];
            r.abuse += counts[Abuse];
        };
        const auto addTotals = [&counts](Totals& totals) {
            for (int i = Emails; i < TotalCount; ++i)
                totals[size_t(i)] += counts[size_t(i)];
        };

        // Real and test rows of a campaign are summed in this one entry. With a real row of 100
        // recipients and a test row of 3, it ends at 103, while `rows` holds an entry of 100.
        CampaignRow& withTest = home.rowsWithTest[shortID];
        // An empty identifier marks an entry just created, so the names and the users are looked
        // up at the campaign's first row rather than again for its others.
        if (withTest.campaignID.isEmpty()) {
            withTest.campaignID = row.value(QStringLiteral("CampaignID")).toString();
            withTest.campaignName = row.value(QStringLiteral("DisplayName")).toString();
            withTest.sentDate = sent;
            if (users) {
                CampaignUsers names = users(withTest.campaignID);
                withTest.createUser = std::move(names.createUser);
                withTest.sentUser = std::move(names.sentUser);
            }
        }
        // The real send's date replaces a test's, whichever row comes first; a campaign with test
        // rows alone keeps the date of the first one read.
        if (!test)
            withTest.sentDate = sent;
        addTo(withTest);
        if (!seen.contains(shortID)) {
            seen.insert(shortID);
            home.totals[1][Campaigns] += 1;
        }
        addTotals(home.totals[1]);
        if (test)
            return;
        // Built from this row's own counts, not copied from `withTest`, whose sums may already
        // hold a test row. The names and users are reused from there.
        CampaignRow real;
        real.campaignID = withTest.campaignID;
        real.campaignName = withTest.campaignName;
        real.createUser = withTest.createUser;
        real.sentUser = withTest.sentUser;
        real.sentDate = sent;
        addTo(real);
        home.rows.append(real);
        home.totals[0][Campaigns] += 1;
        addTotals(home.totals[0]);
    });

    // Time series: hours below 4 days, days up to 60, months beyond. The buckets are the
    // person's: hours, days and months of the interface's time zone from the local start
    // of the period. Lengths are measured on the zone's wall clock, so that a day of 23
    // or 25 hours is a day; the stored rows are UTC hours, each counted in the bucket
    // where it starts.
    const QTimeZone zone = timeZone();
    const QDateTime localBeginning = beginning.toTimeZone(zone), localEnd = end.toTimeZone(zone);
    // Takes the local date and time and labels them UTC, so a clock change inside the period does
    // not alter its length: midnight to the next midnight measures 24 hours even where the day
    // really has 23.
    const auto wallClock = [](const QDateTime& local) { return QDateTime(local.date(), local.time(), Qt::UTC); };
    const qint64 days = DateManager::nbDayBetweenTwoDate(wallClock(localBeginning), wallClock(localEnd));
    // At 3 days the series is hourly, at 4 to 60 daily, and from 61 monthly.
    const Unit unit = days < 4 ? Unit::Hour : days <= 60 ? Unit::Day : Unit::Month;
    // The index of the last bucket, so a series has last + 1 of them. Equal bounds leave 0, a
    // single bucket.
    qint64 last = 0;
    if (beginning != end) {
        switch (unit) {
        case Unit::Hour:
            last = DateManager::nbHoursBetweenTwoDate(beginning, end) + 1;
            break;
        case Unit::Day:
            // With 10 days between the bounds, last is 11 and the series has 12 buckets, 0 to 11.
            last = days + 1;
            break;
        case Unit::Month:
            // The added 1 makes room for a month that is only partly covered: 20 January to 10
            // April is 2 whole months, so last is 3 and the buckets run from January (0) to April
            // (3).
            last = wholeMonthsBetween(wallClock(localBeginning), wallClock(localEnd)) + 1;
            break;
        }
    }
    const QDate firstDay = localBeginning.date();
    // The start is cut to its full local hour, so a period from 10:40 begins with the 10:00
    // bucket.
    const QDateTime firstHour = QDateTime(firstDay, QTime(localBeginning.time().hour(), 0), zone);
    // The bucket of an hour row, or -1 when it lies outside the period's buckets.
    const auto bucketOf = [&](const QDateTime& hour) -> qint64 {
        qint64 index = -1;
        switch (unit) {
        case Unit::Hour: {
            const qint64 seconds = firstHour.secsTo(hour);
            // The sign is tested before the division, because integer division rounds towards
            // zero: a row 1800 seconds before the first hour would give 0 and land in the first
            // bucket. This can happen in zones with a half-hour offset, where UTC hours start at
            // half past.
            index = seconds < 0 ? -1 : seconds / 3600;
            break;
        }
        case Unit::Day:
            // Compares calendar dates in the person's zone, so the number of hours in a day plays
            // no part.
            index = firstDay.daysTo(hour.toTimeZone(zone).date());
            break;
        case Unit::Month: {
            const QDate local = hour.toTimeZone(zone).date();
            // A period starting in November 2023 puts a row of February 2024 in bucket 12 + (2 -
            // 11) = 3.
            index = qint64(local.year() - firstDay.year()) * 12 + (local.month() - firstDay.month());
            break;
        }
        }
        // Rows past the last bucket are dropped, not gathered in it; the caller tests for -1
        // before it indexes the series.
        return index < 0 || index > last ? -1 : index;
    };
    // Both variants get the same number of zeroed slots, so one index serves for both and hours
    // without activity show as 0.
    for (size_t variant = 0; variant < 2; ++variant)
        home.timeFrames[variant] = QList<TimeFrameSlot>(last + 1, TimeFrameSlot{});
    // The campaigns' hour rows are read on reader threads; their buckets are found here,
    // where the time zone is.
    ReportCampaignReads::readInOrder(
        campaigns,
        [&account](const QString& campaignID) {
            std::vector<HourRow> hours;
            ActivityCampaignRepository activity(campaignID, account);
            activity.readTimeFramesWithSelection(QLatin1String(HourRow::kSelection), [&hours](QVResultSet& row) {
                // Through a variant: a real or a text stored in a column converts as it does
                // elsewhere in the report, not as SQLite's own integer reading would.
                const auto n = [&row](int index) { return row.objectForColumnIndex(index).toLongLong(); };
                hours.push_back({{n(0), n(1), n(2), n(3)}, {n(4), n(5), n(6), n(7), n(8)}, n(9) != 0});
            });
            return hours;
        },
        [&](const QString&, const std::vector<HourRow>& hours) {
            for (const HourRow& row : hours) {
                const QDateTime hour(QDate(int(row.date[0]), int(row.date[1]), int(row.date[2])),
                                     QTime(int(row.date[3]), 0), Qt::UTC);
                // A stored date that does not exist, such as 30 February, makes an invalid instant
                // and its row is skipped.
                const qint64 index = hour.isValid() ? bucketOf(hour) : -1;
                if (index < 0)
                    continue;
                // A test row is added to [1] and kept out of [0]; a real row goes to both.
                for (size_t variant : {size_t(1), size_t(0)}) {
                    if (variant == 0 && row.test)
                        continue;
                    TimeFrameSlot& slot = home.timeFrames[variant][index];
                    for (size_t i = 0; i < slot.size(); ++i)
                        slot[i] += row.values[i];
                }
            }
        });

    // Sizes for the log, read before `home` is moved away.
    const qsizetype rows = home.rows.size(), rowsWithTest = home.rowsWithTest.size(),
                    buckets = home.timeFrames[0].size();
    m_home = std::move(home);
    QV_LOG_VERBOSE("STAT GLOBAL : Load data for Home in %1s (campaignEntity = %2 | test+campaignEntity = %3 || "
                   "TimeFrame : %4 | Test+Timeframe = %4)",
                   double(elapsed.nsecsElapsed()) / 1e9, rows, rowsWithTest, buckets);
}

qint64 GlobalReportManager::homeTotal(Total total) const
{
    QMutexLocker locker(&m_lockHome);
    // The switch for test sends just picks one of two stored sets, so changing it needs no new
    // load.
    return m_home.totals[withTest()][size_t(total)];
}

qint64 GlobalReportManager::campaignCount() const
{
    return homeTotal(Campaigns);
}
qint64 GlobalReportManager::emailsDistinctCount() const
{
    return homeTotal(Emails);
}
qint64 GlobalReportManager::openCount() const
{
    return homeTotal(Open);
}
qint64 GlobalReportManager::openDistinctCount() const
{
    return homeTotal(OpenDistinct);
}
qint64 GlobalReportManager::clickCount() const
{
    return homeTotal(Click);
}
qint64 GlobalReportManager::clickDistinctCount() const
{
    return homeTotal(ClickDistinct);
}
qint64 GlobalReportManager::unsubscribeDistinctCount() const
{
    return homeTotal(Unsubscribe);
}
qint64 GlobalReportManager::bounceDistinctCount() const
{
    return homeTotal(Bounce);
}
qint64 GlobalReportManager::abuseDistinctCount() const
{
    return homeTotal(Abuse);
}

QString GlobalReportManager::percentString(Total total) const
{
    QMutexLocker locker(&m_lockHome);
    // Count and base are read under one hold of the lock, so both come from the same load. The
    // base is the number of recipients, whichever total is asked for.
    const Totals& totals = m_home.totals[withTest()];
    return InterfaceNumbers::countAndPercent(totals[size_t(total)], totals[Emails]);
}

QString GlobalReportManager::openPercentString() const
{
    return percentString(Open);
}
QString GlobalReportManager::openDistinctPercentString() const
{
    return percentString(OpenDistinct);
}
QString GlobalReportManager::clickPercentString() const
{
    return percentString(Click);
}
QString GlobalReportManager::clickDistinctPercentString() const
{
    return percentString(ClickDistinct);
}
QString GlobalReportManager::unsubscribeDistinctPercentString() const
{
    return percentString(Unsubscribe);
}
QString GlobalReportManager::bounceDistinctPercentString() const
{
    return percentString(Bounce);
}
QString GlobalReportManager::abuseDistinctPercentString() const
{
    return percentString(Abuse);
}

QString GlobalReportManager::reactivityPercentString() const
{
    QMutexLocker locker(&m_lockHome);
    const Totals& totals = m_home.totals[withTest()];
    // Distinct clicks over distinct opens, not over recipients as in percentString().
    return InterfaceNumbers::percent(totals[ClickDistinct], totals[OpenDistinct]);
}

QList<GlobalReportManager::TimeFrameSlot> GlobalReportManager::timeFrameData() const
{
    QMutexLocker locker(&m_lockHome);
    return m_home.timeFrames[withTest()];
}

QList<GlobalReportManager::CampaignRow> GlobalReportManager::entitiesForGraphHome() const
{
    QMutexLocker locker(&m_lockHome);
    // The test-free rows keep the order in which the totals were read, newest first; values() does
    // not, so a caller that needs an order with test sends has to sort.
    return m_includeTest ? m_home.rowsWithTest.values() : m_home.rows;
}
