#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

// The rows of a campaign's activity database that the events consolidation counts
// into, as typed records: they travel from the change files to the bulk writes
// without a map per row. An invalid date or an empty optional stands for NULL.

// Emails: one recipient address of the campaign (real or test).
struct ActivityEmailRow
{
    qint64 emailID = 0;
    qint64 shortSendID = 0;
    qint64 openCount = 0;
    QDateTime lastOpenDate;
    qint64 clickCount = 0;
    QDateTime lastClickDate;
    bool unsubscribe = false;
    bool bounce = false;
    bool abuse = false;
    bool openDesktop = false;
    bool openMobile = false;
    std::optional<qint64> shortGeolocationID;
    std::optional<qint64> shortListID;
    qint64 openDurationCount = 0;
    std::optional<qint64> operatingSystem;
    std::optional<qint64> softwareOrBrowser;
    bool test = false;
};

// Clicks: the clicks of one address on one URL.
struct ActivityClickRow
{
    qint64 urlID = 0;
    qint64 emailID = 0;
    qint64 clickCount = 0;
    qint64 clickDistinctCount = 0;
    bool test = false;
};

// Timeframes: the counts of one hour (UTC).
struct ActivityTimeframeRow
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    qint64 openCount = 0;
    qint64 openDistinctCount = 0;
    qint64 clickCount = 0;
    qint64 clickDistinctCount = 0;
    qint64 abuseCount = 0;
    qint64 abuseDistinctCount = 0;
    qint64 unsubscribeCount = 0;
    qint64 unsubscribeDistinctCount = 0;
    qint64 bounceCount = 0;
    bool test = false;
};

// OpenDurations: the reading times of one class (0 under 3 s, 1 up to 10 s, 2 longer).
struct ActivityOpenDurationRow
{
    qint64 kind = 0;
    qint64 openDurationCount = 0;
    qint64 openDurationDistinctCount = 0;
    bool test = false;
};

// Events: one tracking event as logged.
struct ActivityEventRow
{
    qint64 shortSendID = 0;
    qint64 emailID = 0;
    std::optional<qint64> urlID;
    std::optional<qint64> shortGeolocationID;
    std::optional<qint64> shortListID;
    std::optional<qint64> operatingSystem;
    std::optional<qint64> softwareOrBrowser;
    QDateTime date;
    qint64 kind = 0;
    bool test = false;
};

// What one consolidation writes: the rows it touched, replacing the stored ones, and
// the events it logged.
// An item whose events a consolidation counted into the campaign: the version of the
// changes it reached and the global records it left (a text of their owner's), stored
// with the campaign's rows so that a run stopped before the global database was written
// finishes that write instead of counting the events again.
struct ActivityConsolidatedItemRow
{
    QString itemID;
    qint64 version = 0;
    QByteArray globalRecords;
};

// An address a consolidation has yet to hand to the lists (see PendingListFeeds).
struct ActivityListFeedRow
{
    enum Kind : qint64
    {
        Unsubscriber = 0,
        Complaint = 1,
        Bounce = 2
    };
    qint64 kind = Unsubscriber;
    qint64 emailID = 0;
    // The bounce's kind.
    qint64 info = 0;
};

struct ActivityConsolidationRows
{
    QList<ActivityClickRow> clicks;
    QList<ActivityTimeframeRow> timeframes;
    QList<ActivityEmailRow> emails;
    QList<ActivityEventRow> events;
    QList<ActivityOpenDurationRow> openDurations;
    QList<ActivityConsolidatedItemRow> items;
    QList<ActivityListFeedRow> listFeeds;
};
