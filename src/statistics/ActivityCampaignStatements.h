/*
 * Supplies the SQL texts that saveConsolidation prepares and then runs row by row. Values are
 * bound by position, so the parameter order of each text and the order of the values passed for it
 * must change together: a swap raises no error and stores counts under the wrong column. For an
 * address, emailUpdate() is the usual write and emails() the fallback when no row has the key.
 * Bound counts overwrite the stored ones and are never added to them, so callers pass full totals;
 * events() alone just appends.
 */
#pragma once

#include <QString>

// The statements that write the rows the events consolidation counts into, with one
// named parameter per column in column order (their positions when bound by index).
namespace ActivityCampaignStatements {

// OR REPLACE deletes the row with the same key and inserts the new one, so an hour must come with
// all its 14 values. An hour stored with OpenCount 5 that gained 2 opens is written as 7.
inline QString timeframes()
{
    return QStringLiteral("INSERT OR REPLACE INTO Timeframes (Year, Month, Day, Hour, OpenCount, OpenDistinctCount, "
                          "ClickCount, ClickDistinctCount, AbuseCount, AbuseDistinctCount, UnsubscribeCount, "
                          "UnsubscribeDistinctCount, BounceCount, Test) VALUES (:Year, :Month, :Day, :Hour, "
                          ":OpenCount, :OpenDistinctCount, :ClickCount, :ClickDistinctCount, :AbuseCount, "
                          ":AbuseDistinctCount, :UnsubscribeCount, :UnsubscribeDistinctCount, :BounceCount, :Test)");
}

// A stored row with the same key is replaced whole; as an upsert, so that the
// totals' triggers see the old row go.
inline QString emails()
{
    // The conflict target is the pair (EmailID, Test), so an address can hold a real row and a
    // test row side by side. SQLite refuses to prepare this text unless a unique index covers
    // exactly that pair.
    return QStringLiteral("INSERT INTO Emails (EmailID, ShortSendID, OpenCount, LastOpenDate, ClickCount, "
                          "LastClickDate, Unsubscribe, Bounce, Abuse, OpenDesktop, OpenMobile, ShortGeolocationID, "
                          "ShortListID, OpenDurationCount, OperatingSystem, SoftwareOrBrowser, Test) VALUES "
                          "(:EmailID, :ShortSendID, :OpenCount, :LastOpenDate, :ClickCount, :LastClickDate, "
                          ":Unsubscribe, :Bounce, :Abuse, :OpenDesktop, :OpenMobile, :ShortGeolocationID, "
                          ":ShortListID, :OpenDurationCount, :OperatingSystem, :SoftwareOrBrowser, :Test) "
                          "ON CONFLICT (EmailID, Test) DO UPDATE SET ShortSendID=excluded.ShortSendID, "
                          "OpenCount=excluded.OpenCount, LastOpenDate=excluded.LastOpenDate, "
                          "ClickCount=excluded.ClickCount, LastClickDate=excluded.LastClickDate, "
                          "Unsubscribe=excluded.Unsubscribe, Bounce=excluded.Bounce, Abuse=excluded.Abuse, "
                          "OpenDesktop=excluded.OpenDesktop, OpenMobile=excluded.OpenMobile, "
                          "ShortGeolocationID=excluded.ShortGeolocationID, ShortListID=excluded.ShortListID, "
                          "OpenDurationCount=excluded.OpenDurationCount, OperatingSystem=excluded.OperatingSystem, "
                          "SoftwareOrBrowser=excluded.SoftwareOrBrowser");
}

// The same row written over a stored one (the consolidation only counts into rows
// that exist), keyed by its last two parameters.
inline QString emailUpdate()
{
    // The positions differ from those of emails(): ShortSendID is 1 here and 2 there, while
    // EmailID and Test come at 16 and 17. When no row has the key the statement still succeeds and
    // changes nothing, so the caller has to look at the change count.
    return QStringLiteral("UPDATE Emails SET ShortSendID=:ShortSendID, OpenCount=:OpenCount, "
                          "LastOpenDate=:LastOpenDate, ClickCount=:ClickCount, LastClickDate=:LastClickDate, "
                          "Unsubscribe=:Unsubscribe, Bounce=:Bounce, Abuse=:Abuse, OpenDesktop=:OpenDesktop, "
                          "OpenMobile=:OpenMobile, ShortGeolocationID=:ShortGeolocationID, ShortListID=:ShortListID, "
                          "OpenDurationCount=:OpenDurationCount, OperatingSystem=:OperatingSystem, "
                          "SoftwareOrBrowser=:SoftwareOrBrowser WHERE EmailID=:EmailID AND Test=:Test");
}

inline QString clicks()
{
    // Stored counts are overwritten: a row holding 3 clicks, written with 4, ends at 4 and not at
    // 7.
    return QStringLiteral("INSERT INTO Clicks (UrlID, EmailID, ClickCount, ClickDistinctCount, Test) VALUES (:UrlID, "
                          ":EmailID, :ClickCount, :ClickDistinctCount, :Test) ON CONFLICT (UrlID, EmailID, Test) DO "
                          "UPDATE SET ClickCount=excluded.ClickCount, "
                          "ClickDistinctCount=excluded.ClickDistinctCount");
}

// Without a conflict clause, a row that breaks a constraint fails the statement instead of
// replacing anything.
inline QString events()
{
    return QStringLiteral("INSERT INTO Events (ShortSendID, EmailID, UrlID, ShortGeolocationID, ShortListID, "
                          "OperatingSystem, SoftwareOrBrowser, Date, Kind, Test) VALUES (:ShortSendID, :EmailID, "
                          ":UrlID, :ShortGeolocationID, :ShortListID, :OperatingSystem, :SoftwareOrBrowser, :Date, "
                          ":Kind, :Test)");
}

inline QString openDurations()
{
    return QStringLiteral("INSERT OR REPLACE INTO OpenDurations (Kind, OpenDurationCount, OpenDurationDistinctCount, "
                          "Test) VALUES (:Kind, :OpenDurationCount, :OpenDurationDistinctCount, :Test)");
}

} // namespace ActivityCampaignStatements
