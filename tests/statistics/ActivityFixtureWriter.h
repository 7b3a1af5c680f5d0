/*
 * Turns short descriptions of rows into the maps from column name to value that the repository's
 * bulk writes take. A test fills EmailRow or HourRow with the fields it cares about and passes it
 * to emailRow or hourRow, while clicks, events and durations are given as plain arguments. Flags
 * become 0 or 1, and values that are not set become null. The functions share no state, so rows
 * can be built in whatever order a test needs.
 */
#pragma once

#include "statistics/ActivityCampaignRepository.h"

#include <QDateTime>
#include <QVariantMap>

// Writes the rows of a campaign's activity database the way the events consolidation
// does (every parameter given, counters defaulting to 0).
namespace statisticstest {

struct EmailRow
{
    // Has no default of its own, unlike the fields after it. Left out of the braces it becomes 0,
    // which is then stored as an ordinary identifier.
    qint64 emailID;
    qint64 opens = 0, clicks = 0;
    bool bounce = false, abuse = false, desktop = false, mobile = false, test = false;
    bool unsubscribe = false;
    QVariant shortListID = {}, shortGeolocationID = {}, operatingSystem = {}, softwareOrBrowser = {}; // null when unset
};

struct HourRow
{
    QDateTime hour;
    qint64 open = 0, openDistinct = 0, click = 0, clickDistinct = 0, abuse = 0, abuseDistinct = 0, unsubscribe = 0,
           unsubscribeDistinct = 0, bounce = 0;
    bool test = false;
};

inline QVariantMap emailRow(const EmailRow& r)
{
    // The send number follows the test flag, 2 for a test send and 1 otherwise. Both last dates
    // stay null even when opens or clicks are given.
    return {{"EmailID", r.emailID},
            {"ShortSendID", r.test ? 2 : 1},
            {"OpenCount", r.opens},
            {"LastOpenDate", QVariant()},
            {"ClickCount", r.clicks},
            {"LastClickDate", QVariant()},
            {"Unsubscribe", r.unsubscribe ? 1 : 0},
            {"Bounce", r.bounce ? 1 : 0},
            {"Abuse", r.abuse ? 1 : 0},
            {"OpenDesktop", r.desktop ? 1 : 0},
            {"OpenMobile", r.mobile ? 1 : 0},
            {"ShortGeolocationID", r.shortGeolocationID},
            {"ShortListID", r.shortListID},
            {"OpenDurationCount", 0},
            {"OperatingSystem", r.operatingSystem},
            {"SoftwareOrBrowser", r.softwareOrBrowser},
            {"Test", r.test ? 1 : 0}};
}

inline QVariantMap hourRow(const HourRow& r)
{
    // The hour may be given in any time zone and is filed under its UTC slot: 00:30 on 2 March at
    // UTC+1 goes to day 1, hour 23. Minutes are dropped.
    const QDateTime utc = r.hour.toUTC();
    return {{"Year", utc.date().year()},
            {"Month", utc.date().month()},
            {"Day", utc.date().day()},
            {"Hour", utc.time().hour()},
            {"OpenCount", r.open},
            {"OpenDistinctCount", r.openDistinct},
            {"ClickCount", r.click},
            {"ClickDistinctCount", r.clickDistinct},
            {"AbuseCount", r.abuse},
            {"AbuseDistinctCount", r.abuseDistinct},
            {"UnsubscribeCount", r.unsubscribe},
            {"UnsubscribeDistinctCount", r.unsubscribeDistinct},
            {"BounceCount", r.bounce},
            {"Test", r.test ? 1 : 0}};
}

inline QVariantMap clickRow(qint64 urlID, qint64 emailID, qint64 clicks, qint64 distinct, bool test)
{
    return {{"UrlID", urlID},
            {"EmailID", emailID},
            {"ClickCount", clicks},
            {"ClickDistinctCount", distinct},
            {"Test", test ? 1 : 0}};
}

// A click (kind 3) or open (kind 0) event at a UTC text date.
inline QVariantMap eventRow(qint64 kind, qint64 emailID, QVariant urlID, const QString& date, bool test = false)
{
    // The date goes in as the text received, without conversion, so the caller must already write
    // it in UTC.
    return {{"ShortSendID", test ? 2 : 1},
            {"EmailID", emailID},
            {"UrlID", urlID},
            {"ShortGeolocationID", QVariant()},
            {"ShortListID", QVariant()},
            {"OperatingSystem", QVariant()},
            {"SoftwareOrBrowser", QVariant()},
            {"Date", date},
            {"Kind", kind},
            {"Test", test ? 1 : 0}};
}

inline QVariantMap durationRow(qint64 kind, qint64 count, qint64 distinct, bool test)
{
    return {
        {"Kind", kind}, {"OpenDurationCount", count}, {"OpenDurationDistinctCount", distinct}, {"Test", test ? 1 : 0}};
}

} // namespace statisticstest
