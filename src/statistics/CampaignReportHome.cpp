// The home tab of the campaign report: counts, rates, open durations, social shares
// and the time-frame slots.
#include "CampaignReportManager.h"

#include "ActivityCampaignRepository.h"
#include "ActivityGlobalRepository.h"
#include "core/Log.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

// Link kinds of the social shares.
constexpr qint64 kFacebook = 6;
constexpr qint64 kTwitter = 7;
constexpr qint64 kGooglePlus = 8;

// The nine hourly counters of a time-frame row.
enum Counter
{
    // The order must match kCounterColumns, which is read by the same index. Bounce has no
    // distinct counterpart.
    Open,
    Click,
    Abuse,
    Unsubscribe,
    Bounce,
    OpenDistinct,
    ClickDistinct,
    AbuseDistinct,
    UnsubscribeDistinct,
    CounterCount
};
const char* const kCounterColumns[CounterCount] = {
    "OpenCount",         "ClickCount",         "AbuseCount",         "UnsubscribeCount",        "BounceCount",
    "OpenDistinctCount", "ClickDistinctCount", "AbuseDistinctCount", "UnsubscribeDistinctCount"};
using Counters = std::array<qint64, CounterCount>;

// Running totals by slot date: the with-test half and the test-free half.
struct TimeTable
{
    // withTest holds the sum of both sorts of rows, not the test rows alone.
    QHash<QDateTime, Counters> withTest, real;

    static void add(QHash<QDateTime, Counters>& half, const QDateTime& key, const Counters& values)
    {
        // Rows with the same key add up: the test and normal rows of one hour, or the hours of one
        // day.
        Counters& totals = half[key]; // zeros when new
        for (int i = 0; i < CounterCount; ++i)
            totals[i] += values[i];
    }
    void add(const QDateTime& key, const Counters& values, bool test)
    {
        // A test row stops after this half, while a normal row is added to both.
        add(withTest, key, values);
        if (!test)
            add(real, key, values);
    }
};

struct TimeRow
{
    QDateTime date;
    Counters counters{};
    bool test = false;
};

// The plain and distinct slots of one half at one slot date.
std::pair<CampaignReportManager::TimeFrameSlot, CampaignReportManager::TimeFrameSlot> slotsOf(
    const QHash<QDateTime, Counters>& half, const QDateTime& key)
{
    // A date without rows gives zeros, so quiet hours and days still get a slot.
    const Counters c = half.value(key, Counters{});
    // The slots are filled by position as open, click, bounce, unsubscribe, abuse, which is not
    // the order of Counter. The distinct slot reuses the plain bounce count, as there is no other.
    return {{c[Open], c[Click], c[Bounce], c[Unsubscribe], c[Abuse]},
            {c[OpenDistinct], c[ClickDistinct], c[Bounce], c[UnsubscribeDistinct], c[AbuseDistinct]}};
}

// Fills the four variants (plain, distinct, with test, distinct with test).
void fillSlots(std::array<CampaignReportManager::TimeFrameSlots, 4>& variants, const TimeTable& table,
               const QDateTime& first, int count, qint64 stepSeconds)
{
    for (auto& series : variants)
        series.clear();
    for (int i = 0; i < count; ++i) {
        // The key must equal a stored date exactly. From 09:00 in steps of 3600 seconds, slot 2
        // looks up 11:00; activity stored between two keys would not be found.
        const QDateTime key = first.addSecs(i * stepSeconds);
        const auto [plain, distinct] = slotsOf(table.real, key);
        const auto [withTest, distinctWithTest] = slotsOf(table.withTest, key);
        // 0 is plain, 1 distinct, 2 with test and 3 distinct with test. The readers index with
        // variant(), and pick follows the same order.
        variants[0].append(plain);
        variants[1].append(distinct);
        variants[2].append(withTest);
        variants[3].append(distinctWithTest);
    }
}

// Takes the four counts in the order of the variants: plain, distinct, with test, distinct with
// test.
CampaignReportManager::Figure figure(qint64 real, qint64 realDistinct, qint64 all, qint64 allDistinct)
{
    return {real, realDistinct, all, allDistinct};
}

} // namespace

QString CampaignReportManager::accountID() const
{
    QMutexLocker locker(&m_lock);
    return m_accountID;
}

void CampaignReportManager::setAccountID(const QString& accountID)
{
    QMutexLocker locker(&m_lock);
    m_accountID = accountID;
}

QString CampaignReportManager::campaignID() const
{
    QMutexLocker locker(&m_lock);
    return m_campaignID;
}

void CampaignReportManager::setCampaignID(const QString& campaignID)
{
    // Changes the identifier alone. Figures already loaded stay as they are until the next load.
    QMutexLocker locker(&m_lock);
    m_campaignID = campaignID;
}

QString CampaignReportManager::displayName() const
{
    {
        // The lock covers just the look at the loaded name. It is released before the database is
        // read, so that a slow lookup does not hold up the readers of the other figures.
        QMutexLocker locker(&m_lockHome);
        if (!m_home.displayName.isEmpty())
            return m_home.displayName;
    }
    ActivityGlobalRepository global(accountID());
    return global.displayNameWithCampaignID(campaignID());
}

// Returns once no home load is running, because loadHomeScreenData holds this lock from start to
// end.
void CampaignReportManager::couldLoadHomeScreenData()
{
    QMutexLocker locker(&m_lockHome);
}

void CampaignReportManager::loadHomeScreenData()
{
    // The figures are built in a local value and moved into m_home at the end, still under this
    // lock, so readers never see a mix of two loads. As campaignID and accountID take m_lock
    // inside it, code that holds m_lock must not ask for m_lockHome.
    QMutexLocker locker(&m_lockHome);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString campaign = campaignID();
    const QString account = accountID();
    ActivityCampaignRepository activity(campaign, account);
    ActivityGlobalRepository global(account);
    HomeFigures home;

    // A campaign without a short identifier keeps the default sent date, and a send count that
    // cannot be found becomes 0 further down.
    const std::optional<qint64> shortCampaignID = global.shortCampaignIDWithCampaignID(campaign);
    if (shortCampaignID)
        home.sentDate = global.sentDateWithShortCampaignID(*shortCampaignID);
    home.displayName = global.displayNameWithCampaignID(campaign);

    // The address rows in one pass; "with test" is the sum of both kinds of rows.
    const auto emails = activity.emailTotalsByTest();
    // Index 0 holds the normal rows and index 1 the test rows. With 40 opens in the first and 3 in
    // the second, the plain figure is 40 and the one with test is 43.
    const auto both = [&emails](qint64 ActivityCampaignRepository::EmailTotals::*field) {
        return emails[0].*field + emails[1].*field;
    };
    using E = ActivityCampaignRepository::EmailTotals;
    home.open =
        figure(emails[0].openCount, emails[0].openDistinctCount, both(&E::openCount), both(&E::openDistinctCount));
    home.click =
        figure(emails[0].clickCount, emails[0].clickDistinctCount, both(&E::clickCount), both(&E::clickDistinctCount));
    // Bounces have no distinct count, so the same number fills both places and pick gives the same
    // answer for either choice. Recipients, desktop, mobile and abuse are handled alike.
    home.bounce = figure(emails[0].bounceCount, emails[0].bounceCount, both(&E::bounceCount), both(&E::bounceCount));
    home.recipient =
        figure(emails[0].recipientCount, emails[0].recipientCount, both(&E::recipientCount), both(&E::recipientCount));
    home.desktop =
        figure(emails[0].desktopCount, emails[0].desktopCount, both(&E::desktopCount), both(&E::desktopCount));
    home.mobile = figure(emails[0].mobileCount, emails[0].mobileCount, both(&E::mobileCount), both(&E::mobileCount));
    home.abuse = figure(emails[0].abuseCount, emails[0].abuseCount, both(&E::abuseCount), both(&E::abuseCount));
    home.unsubscribe = figure(activity.unsubscribeCountIsTest(false), activity.unsubscribeDistinctCountIsTest(false),
                              activity.unsubscribeCountIsTest(true), activity.unsubscribeDistinctCountIsTest(true));
    home.sendCount = global.recipientCountWithShortCampaignID(shortCampaignID, false).value_or(0);
    home.sendCountWithTest = global.recipientCountWithShortCampaignID(shortCampaignID, true).value_or(0);

    // The position in this array is the kind number passed to the query: 0 for overView, 1 for
    // read, 2 for advancedRead. Reordering it would swap the figures.
    Figure* durations[] = {&home.overView, &home.read, &home.advancedRead};
    for (int kind = 0; kind < 3; ++kind) {
        *durations[kind] = figure(activity.openDurationCountForKind(kind, false, false).value_or(0),
                                  activity.openDurationCountForKind(kind, false, true).value_or(0),
                                  activity.openDurationCountForKind(kind, true, false).value_or(0),
                                  activity.openDurationCountForKind(kind, true, true).value_or(0));
    }

    // Social shares: clicks summed per URL, each URL's kind looked up once.
    QHash<qint64, std::optional<qint64>> kinds;
    activity.enumerateClickTotalsByUrlUsingBlock([&](const QVariantMap& row) {
        const qint64 urlID = row.value(QStringLiteral("UrlID")).toLongLong();
        // A URL may come in more than one row, for instance once with and once without test. A
        // lookup that found no kind is stored too, which is why contains is asked and not the
        // value.
        if (!kinds.contains(urlID))
            kinds.insert(urlID, global.kindForUrlID(urlID));
        const std::optional<qint64> kind = kinds.value(urlID);
        // The missing kind is tested first, as the comparisons after it dereference the optional.
        // Links of other kinds are not social shares and end up null as well.
        Figure* social = !kind                  ? nullptr
                         : *kind == kFacebook   ? &home.facebook
                         : *kind == kTwitter    ? &home.twitter
                         : *kind == kGooglePlus ? &home.googlePlus
                                                : nullptr;
        if (!social)
            return;
        const qint64 clicks = row.value(QStringLiteral("ClickCount")).toLongLong();
        const qint64 distinctClicks = row.value(QStringLiteral("ClickDistinctCount")).toLongLong();
        // Each row counts towards the figures with test, and those marked 0 count towards the
        // plain ones too. 5 normal clicks and 2 test clicks give a count of 5 and a countWithTest
        // of 7.
        social->countWithTest += clicks;
        social->distinctCountWithTest += distinctClicks;
        if (row.value(QStringLiteral("Test")).toLongLong() == 0) {
            social->count += clicks;
            social->distinctCount += distinctClicks;
        }
    });

    // Time-frame slots. Rows are UTC hours; slots are keyed in UTC as well, so that the
    // process's zone changes nothing. The first activity is the earliest row.
    QList<TimeRow> rows;
    // The rows are collected first because the limits of both series depend on the earliest date,
    // which is known only after the last row. No order is asked for, so the first row need not be
    // the earliest.
    activity.enumerateTimeFramesWithOrderBy(QString(), [&rows](const QVariantMap& row) {
        TimeRow time;
        time.date =
            QDateTime(QDate(row.value(QStringLiteral("Year")).toInt(), row.value(QStringLiteral("Month")).toInt(),
                            row.value(QStringLiteral("Day")).toInt()),
                      QTime(row.value(QStringLiteral("Hour")).toInt(), 0), Qt::UTC);
        // Fills the counters by index, pairing each column name with the Counter of the same
        // position.
        for (int i = 0; i < CounterCount; ++i)
            time.counters[i] = row.value(QLatin1String(kCounterColumns[i])).toLongLong();
        time.test = row.value(QStringLiteral("Test")).toLongLong() != 0;
        // A row whose year, month and day form no real date is dropped here. Kept, it would have
        // no slot to go to and would disturb the search for the earliest date.
        if (time.date.isValid())
            rows.append(time);
    });
    QDateTime first;
    for (const TimeRow& row : std::as_const(rows)) {
        if (!first.isValid() || row.date < first)
            first = row.date;
    }
    // Without rows the series start at the present moment and hold nothing but zeros.
    home.firstDateEvent = first.isValid() ? first : QDateTime::currentDateTimeUtc();
    // Both limits are inclusive. With a first event on Monday at 09:00, hours are kept up to
    // Thursday 09:00 and days up to the next Monday 09:00.
    const QDateTime hourLimit = home.firstDateEvent.addDays(3);
    const QDateTime dayLimit = home.firstDateEvent.addDays(7);
    TimeTable hours, days;
    for (const TimeRow& row : std::as_const(rows)) {
        if (row.date > dayLimit)
            continue;
        // The key is cut to midnight, so the hours of one date share a slot. 4 opens at 09:00 and
        // 6 at 17:00 become 10 for the day, but stay apart in the hourly table.
        days.add(QDateTime(row.date.date(), QTime(0, 0), Qt::UTC), row.counters, row.test);
        if (row.date <= hourLimit)
            hours.add(row.date, row.counters, row.test);
    }
    fillSlots(home.hours, hours, home.firstDateEvent, kHourSlots, 3600);
    // The first key has to be midnight as well, or no lookup would meet a stored day. A step of 24
    // hours lands on the next midnight because UTC has no clock changes.
    fillSlots(home.days, days, QDateTime(home.firstDateEvent.toUTC().date(), QTime(0, 0), Qt::UTC), kDaySlots,
              24 * 3600);

    m_home = std::move(home);
    QV_LOG_VERBOSE("STAT CAMPAIGN %1 : Load data for Home in %2s", campaign, double(elapsed.nsecsElapsed()) / 1e9);
}

// --- Reads ------------------------------------------------------------------------------------

qint64 CampaignReportManager::pick(const Figure& f) const
{
    // Takes no lock, so the caller must hold m_lockHome. The case numbers follow the order that
    // fillSlots uses for its series.
    switch (variant()) {
    case 0:
        return f.count;
    case 1:
        return f.distinctCount;
    case 2:
        return f.countWithTest;
    default:
        return f.distinctCountWithTest;
    }
}

// Each use defines one getter that locks, then lets pick choose among the four counts of the named
// field.
#define QV_HOME_READ(Name, Field)                                                                                      \
    qint64 CampaignReportManager::Name() const                                                                         \
    {                                                                                                                  \
        QMutexLocker locker(&m_lockHome);                                                                              \
        return pick(m_home.Field);                                                                                     \
    }
QV_HOME_READ(openCount, open)
QV_HOME_READ(clickCount, click)
QV_HOME_READ(overViewCount, overView)
QV_HOME_READ(readCount, read)
QV_HOME_READ(advancedReadCount, advancedRead)
QV_HOME_READ(facebookCount, facebook)
QV_HOME_READ(twitterCount, twitter)
QV_HOME_READ(googlePlusCount, googlePlus)
QV_HOME_READ(bounceCount, bounce)
QV_HOME_READ(recipientCount, recipient)
QV_HOME_READ(desktopCount, desktop)
QV_HOME_READ(mobileCount, mobile)
#undef QV_HOME_READ

qint64 CampaignReportManager::sendCount() const
{
    QMutexLocker locker(&m_lockHome);
    // Here the second count is added to the first, whereas pick chooses a single field of a
    // Figure.
    return m_home.sendCount + (m_includeTest ? m_home.sendCountWithTest : 0);
}

qint64 CampaignReportManager::abuseAndUnsubscribeCount() const
{
    QMutexLocker locker(&m_lockHome);
    // Both parts are read under one lock, so they come from the same load.
    return pick(m_home.abuse) + pick(m_home.unsubscribe);
}

QDateTime CampaignReportManager::sentDate() const
{
    QMutexLocker locker(&m_lockHome);
    return m_home.sentDate;
}

QDateTime CampaignReportManager::firstDateEvent() const
{
    QMutexLocker locker(&m_lockHome);
    return m_home.firstDateEvent;
}

float CampaignReportManager::rateOver(qint64 count) const
{
    // The caller must hold m_lockHome. The denominator is the recipient count, with or without
    // test to match the numerator. 25 out of 200 gives 12.5, and no recipients give 0 instead of a
    // division by zero.
    const qint64 denominator = m_includeTest ? m_home.recipient.countWithTest : m_home.recipient.count;
    return denominator == 0 ? 0.0f : float(count) / float(denominator) * 100.0f;
}

float CampaignReportManager::openRate() const
{
    QMutexLocker locker(&m_lockHome);
    // With plain counts the rate can pass 100, since one recipient may open more than once: 300
    // opens over 200 recipients give 150.
    return rateOver(pick(m_home.open));
}

float CampaignReportManager::clickRate() const
{
    QMutexLocker locker(&m_lockHome);
    return rateOver(pick(m_home.click));
}

float CampaignReportManager::bounceRate() const
{
    QMutexLocker locker(&m_lockHome);
    return rateOver(pick(m_home.bounce));
}

float CampaignReportManager::abuseAndUnsubscribeRate() const
{
    QMutexLocker locker(&m_lockHome);
    // The two counts are added before the division, so the rate agrees with
    // abuseAndUnsubscribeCount.
    return rateOver(pick(m_home.abuse) + pick(m_home.unsubscribe));
}

float CampaignReportManager::reactivityRate() const
{
    QMutexLocker locker(&m_lockHome);
    // Distinct counts are used whatever variant() says; just the test setting matters. The base is
    // the openers, not the recipients: 30 distinct clicks over 120 distinct opens give 25.
    const qint64 clicks = m_includeTest ? m_home.click.distinctCountWithTest : m_home.click.distinctCount;
    const qint64 opens = m_includeTest ? m_home.open.distinctCountWithTest : m_home.open.distinctCount;
    return opens == 0 ? 0.0f : float(clicks) / float(opens) * 100.0f;
}

NumberText::Rate CampaignReportManager::reactivity() const
{
    QMutexLocker locker(&m_lockHome);
    // The same two counts as in reactivityRate, passed on as a pair and not divided here. A change
    // to one method's choice of counts belongs in the other too, or the two would disagree.
    const qint64 clicks = m_includeTest ? m_home.click.distinctCountWithTest : m_home.click.distinctCount;
    const qint64 opens = m_includeTest ? m_home.open.distinctCountWithTest : m_home.open.distinctCount;
    return NumberText::rateOf(clicks, opens);
}

CampaignReportManager::TimeFrameSlots CampaignReportManager::hoursTimeFrameData() const
{
    QMutexLocker locker(&m_lockHome);
    // The index relies on variant() staying within 0 to 3, the size of the array. The series is
    // returned by value, so it outlives the lock.
    return m_home.hours[size_t(variant())];
}

CampaignReportManager::TimeFrameSlots CampaignReportManager::daysTimeFrameData() const
{
    // Locked like the hourly series, so a load in progress finishes before the days are copied.
    QMutexLocker locker(&m_lockHome);
    return m_home.days[size_t(variant())];
}
