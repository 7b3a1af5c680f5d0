/*
 * Builds in memory a text of newline-ended records made of key=value fields separated by
 * semicolons. Values come from the record's index, so every call gives the same bytes. Nothing is
 * cached: a caller that needs the text again keeps its own copy.
 */
#pragma once

#include <QByteArray>

// A change file of about 50 MB, shaped like the service's: opens, clicks and
// technology events with recipient, place and reader software.
namespace ChangeFileSample {

inline constexpr qsizetype TargetSize = 50 * 1000 * 1000;

inline QByteArray text()
{
    // The three lists are indexed with i % 5, so each must keep at least five entries.
    const char* const systems[] = {"Windows 10", "Mac OS X", "iOS 17", "Android 14", "Linux"};
    const char* const browsers[] = {"Chrome", "Microsoft Outlook", "Apple Mail", "Firefox", "Thunderbird"};
    const char* const cities[] = {"Paris", "Lyon", "Saint-Denis", "L'Aquila", "Zürich"};
    QByteArray out;
    out.reserve(TargetSize + 1024);
    // Size is checked before a record is added, so the text ends on a whole record, slightly past
    // TargetSize; the extra 1024 bytes reserved leave room for it.
    for (int i = 0; out.size() < TargetSize; ++i) {
        // Record 57 gets kind=1 and date=20170617T153017Z: the seconds run from 10 to 59, so they
        // need no padding.
        out += "id=" + QByteArray::number(1'000'000'000 + i) + ";kind=" + QByteArray::number(i % 8) + ";date=2017061" +
               QByteArray::number(i % 10) + "T1530" + QByteArray::number(10 + i % 50) + "Z;recipient=rcpt" +
               QByteArray::number(i % 200'000) + ";recipientemail=\"person" + QByteArray::number(i % 200'000) +
               "@example.com\";trackingid=trk" + QByteArray::number(i % 40) +
               ";send_id=Qw3rTy8uIoPaSdFgHjKlZx;ip=192.168.1." + QByteArray::number(i % 250) + ";latitude=48.85" +
               QByteArray::number(i % 100) + ";longitude=2.35" + QByteArray::number(i % 100) +
               ";country=FR;region=IDF;city=\"" + cities[i % 5] + "\";postcode=75001;operatingsystem=\"" +
               systems[i % 5] + "\";language=fr;browser=\"" + browsers[i % 5] +
               "\";application=Gmail;duration=" + QByteArray::number(i % 30) + ".5\n";
    }
    return out;
}

} // namespace ChangeFileSample
