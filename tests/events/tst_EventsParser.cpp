/*
 * Feeds literal event texts to the parser and checks the records that come back: typed fields,
 * line and quote rules, and the codes derived from a record's texts. An event is one line of
 * key=value pairs split by ";", and it counts only once a line feed ends it, so an input without
 * its final \n would lose its last event. Expected codes are written out as numbers, so a changed
 * mapping fails here. Other tests cover records that outlive their text, caches shared between
 * threads, random input and a text spanning several slices.
 */
#include "events/EventsParser.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <thread>
#include <vector>

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    // The zone must be given: QDateTime defaults to local time, and the expected dates would then
    // depend on the machine.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST(EventsParser, ReadsOneTrackingEventIntoTypedFields)
{
    // A leading space, a plus sign and a trailing unit don't stop a number from being read: "4.5s"
    // gives 4.5. The apostrophe in the city is plain text, not a quote.
    const EventsList events = EventsParser::parse(
        QStringLiteral("id=1;kind=1;date=20170612T153045Z;recipient=r1;recipientemail=Ann@Example.com;latitude= -12.5;"
                       "longitude=+3.25;duration=4.5s;city=L'Aquila;send_id=s1;trackingid=t9;kindinfo=5;custom=x\n"));
    ASSERT_EQ(events.size(), 1);
    const EventsObject& event = events.first();
    EXPECT_EQ(event.ID(), "1");
    EXPECT_EQ(event.Kind(), 0); // service 1 is an open
    EXPECT_EQ(event.Date(), utc(2017, 6, 12, 15, 30, 45));
    EXPECT_EQ(event.Recipient(), "r1");
    EXPECT_EQ(event.RecipientEmail(), "Ann@Example.com");
    EXPECT_EQ(event.Latitude(), -12.5);
    EXPECT_EQ(event.Longitude(), 3.25);
    EXPECT_EQ(event.Duration(), 4.5);
    EXPECT_EQ(event.City(), "L'Aquila");
    EXPECT_EQ(event.Send_ID(), "s1");
    EXPECT_EQ(event.TrackingID(), "t9");
    EXPECT_EQ(event.KindInfo(), "5");
    EXPECT_EQ(event.eventValues().value("custom"), "x");
    // Thirteen pairs go in and thirteen come back: keys that have a typed field stay in the values
    // too, beside custom.
    EXPECT_EQ(event.eventValues().size(), 13);
    // Fields the line did not give stay null; an unknown key lives only in the values.
    EXPECT_TRUE(event.Country().isNull());
    // An absent action has to differ from code 0, which is INSERT.
    EXPECT_FALSE(event.Action().has_value());
}

TEST(EventsParser, LineEndsQuotesAndSeparators)
{
    struct Case
    {
        const char* name;
        QString text;
        // Expected ids in text order; an empty list means that no event came out.
        QStringList ids;
    };
    // A pair needs its "=" and an event needs its line feed: "junk;id=1;;\n" gives id 1, while
    // "id=1\nid=" gives only the first event. Blank lines make no event, whether they end in LF or
    // CR LF.
    const Case cases[] = {
        {"final line without line feed is dropped", "id=1;kind=1\nid=2;kind=1", {"1"}},
        {"no line feed at all", "id=1;kind=1;date=20170612T153045Z", {}},
        {"quoted value then ; then line feed", "id=\"1\";\nid=\"2\"\n", {"1", "2"}},
        {"value ended by the line feed", "id=1\nid=2\n", {"1", "2"}},
        {"CR LF ends lines like LF", "id=1;kind=1\r\nid=\"2\"\r\nid=3;\r\n", {"1", "2", "3"}},
        {"blank lines between events", "\n\nid=1\n\r\n\nid=2\n", {"1", "2"}},
        {"segment without = is skipped", "junk;id=1;;\n", {"1"}},
        {"empty text", "", {}},
        {"pair cut by the end of the text", "id=1\nid=", {"1"}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const EventsObject& event : EventsParser::parse(c.text))
            ids.append(event.ID());
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(EventsParser, QuotedSemicolonCutsTheValue)
{
    // No escapes: the ";" inside quotes ends the value, and the rest up to the next
    // ";" is a segment without "=".
    const EventsList events = EventsParser::parse(QStringLiteral("city=\"Saint;Denis\";country=FR;region=\"IDF\"\n"));
    // The cut leaves Denis" as the skipped segment, so country and region after it are read as
    // usual. City has lost its opening quote as well.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].City(), "Saint");
    EXPECT_EQ(events[0].Country(), "FR");
    EXPECT_EQ(events[0].Region(), "IDF");
}

TEST(EventsParser, KeysAreCaseInsensitiveAndLastValueWins)
{
    const EventsList events =
        EventsParser::parse(QStringLiteral("ID=a;Email=x@y.z;id=b;FirstName=Zoé;Ville=Besançon;email=\n"));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].ID(), "b");
    EXPECT_EQ(events[0].Email(), ""); // given empty: not null
    EXPECT_FALSE(events[0].Email().isNull());
    const QVariantMap values = events[0].eventValues();
    // The values are keyed in lower case, however the text spelled the key.
    EXPECT_EQ(values.value("id"), "b");
    EXPECT_EQ(values.value("firstname"), QStringLiteral("Zoé"));
    EXPECT_EQ(events[0].eventValue(u"ville"), QStringLiteral("Besançon"));
    EXPECT_EQ(events[0].eventValue(u"id"), "b");
    EXPECT_TRUE(events[0].eventValue(u"missing").isNull());
}

TEST(EventsParser, KindTranslationAndNumbers)
{
    // Code in the text, then the kind stored. The mapping is not one to one, as 4 and 5 both give
    // 5. Text without a number gets the kind of code 0, so abc gives 3, and " 1x" is read as 1 and
    // gives 0.
    const std::pair<const char*, qint64> kinds[] = {{"0", 3},   {"1", 0},   {"2", 18}, {"3", 19},  {"4", 5},
                                                    {"5", 5},   {"6", 6},   {"7", 26}, {"20", 20}, {"21", 21},
                                                    {"22", 22}, {"abc", 3}, {" 1x", 0}};
    for (const auto& [code, stored] : kinds) {
        const EventsList events = EventsParser::parse(QStringLiteral("kind=%1\n").arg(QLatin1String(code)));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].Kind(), stored) << code;
    }
    // Empty and non-numeric texts both give 0.0, so the number alone can't tell an unreadable
    // coordinate from a real zero.
    const EventsList empty = EventsParser::parse(QStringLiteral("latitude=;longitude=x;duration=\n"));
    EXPECT_EQ(empty[0].Latitude(), 0.0);
    EXPECT_EQ(empty[0].Longitude(), 0.0);
    EXPECT_EQ(empty[0].Duration(), 0.0);
}

TEST(EventsParser, ActionWordsAreExact)
{
    // Matching is case-sensitive: insert gives no code, just like the unknown word MERGE.
    const std::pair<const char*, std::optional<int>> actions[] = {
        {"INSERT", 0}, {"DELETE", 1}, {"UPDATE", 2}, {"insert", std::nullopt}, {"MERGE", std::nullopt}};
    for (const auto& [word, code] : actions) {
        const EventsList events = EventsParser::parse(QStringLiteral("action=%1\n").arg(QLatin1String(word)));
        EXPECT_EQ(events[0].Action(), code) << word;
    }
}

TEST(EventsParser, Dates)
{
    // The offset does not shift the result: the clock digits are taken as UTC with +0200, with Z
    // and with no suffix.
    EXPECT_EQ(EventsParser::dateFromISO8601String("20170612T153045+0200"), utc(2017, 6, 12, 15, 30, 45));
    EXPECT_EQ(EventsParser::dateFromISO8601String("20170612T153045Z"), utc(2017, 6, 12, 15, 30, 45));
    EXPECT_EQ(EventsParser::dateFromISO8601String("19991231T235959"), utc(1999, 12, 31, 23, 59, 59));
    // Separators, a space in place of T, month 13 and a short text each give an invalid date, not
    // a partly read one.
    for (const char* bad : {"", "2017-06-12T15:30:45Z", "20170612 153045Z", "20171312T153045Z", "2017061"})
        EXPECT_FALSE(EventsParser::dateFromISO8601String(QLatin1String(bad)).isValid()) << bad;
    // An unreadable date doesn't cost the event: the record is still there, with an invalid date.
    const EventsList events = EventsParser::parse(QStringLiteral("date=garbage\n"));
    EXPECT_FALSE(events[0].Date().isValid());
}

TEST(EventsObject, OperatingSystemFamilies)
{
    // Some texts fit two families, and the narrower one must win: Windows Phone and Windows Mobile
    // give 5, not the 0 of Windows 10, and "iOS 9 mac" gives 4, not the 1 of Mac OS X. Blanks
    // around the name don't matter.
    const std::pair<const char*, int> cases[] = {
        {"  Windows Phone 8\t", 5}, {"Mac OS X", 1},  {"iPad", 4},       {"Ubuntu", 7},    {"Android 4.4", 3},
        {"Windows 10", 0},          {"Linux x86", 2}, {"BlackBerry", 6}, {"iOS 9 mac", 4}, {"Windows Mobile", 5},
    };
    for (const auto& [os, code] : cases) {
        const EventsList events =
            EventsParser::parse(QStringLiteral("operatingsystem=%1\n").arg(QString::fromUtf8(os)));
        EXPECT_EQ(events[0].getOperatingSystemEnum(), code) << os;
        EXPECT_EQ(events[0].getOperatingSystemEnum(), code) << os; // served again from the record
    }
    EXPECT_EQ(EventsParser::parse(QStringLiteral("id=1\n"))[0].getOperatingSystemEnum(), TechnologyNotGiven);
}

TEST(EventsObject, SoftwareFamilies)
{
    struct Case
    {
        QString line;
        int code;
    };
    // Browser and application decide together. Microsoft Outlook as browser outranks a Gmail
    // application and gives 0, while Chrome with Gmail gives 3 and Chrome alone 98. Without a
    // browser the code is 100, even when the application is known.
    const Case cases[] = {
        {"browser=Chrome;application=Gmail", 3},
        {"browser=Chrome", 98},
        {"browser=Opera", 99},
        {"browser=Microsoft Outlook;application=Gmail", 0},
        {"browser=Apple Mail", 1},
        {"browser=Thunderbird", 2},
        {"browser=Firefox;application=Hotmail", 4},
        {"browser=Firefox;application=Yahoo", 5},
        {"browser=x;application=AOL horde", 7},
        {"browser=x;application=Zimbra", 6},
        {"browser=x;application=Orange", 8},
        {"browser=x;application=LaPoste", 9},
        {"browser=x;application=SFR", 10},
        {"browser=x;application=mail.com", 98},
        {"browser=x;application=Other", 99},
        {"application=Gmail", 100},
    };
    for (const Case& c : cases) {
        const EventsList events = EventsParser::parse(c.line + u'\n');
        EXPECT_EQ(events[0].getSoftwareOrBrowserEnum(), c.code) << c.line.toStdString();
    }
}

TEST(EventsObject, ClassificationCachesStayBoundedUnderConcurrentUse)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // All four threads go through the same 1500 system texts, so they compete for the same
            // cache entries; the browser text differs only by thread.
            for (int i = 0; i < 1500; ++i) {
                const EventsList events = EventsParser::parse(
                    QStringLiteral("operatingsystem=Windows %1;browser=Chrome %2;application=Gmail\n").arg(i).arg(t));
                EXPECT_EQ(events[0].getOperatingSystemEnum(), 0);
                EXPECT_EQ(events[0].getSoftwareOrBrowserEnum(), 3);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The sizes are read after the joins, when no thread can still be adding entries.
    EXPECT_LE(EventsObject::operatingSystemCacheSize(), EventsObject::CacheLimit);
    EXPECT_LE(EventsObject::softwareOrBrowserCacheSize(), EventsObject::CacheLimit);
}

TEST(EventsObject, PlaceTextLeavesMissingPartsEmpty)
{
    // Both "#@#" separators stay when the region is missing, so each part keeps its position.
    EXPECT_EQ(EventsParser::parse(QStringLiteral("city=Rome;country=IT\n"))[0].placeText(), "Rome#@##@#IT");
    EXPECT_EQ(EventsParser::parse(QStringLiteral("city=Lyon;region=ARA;country=FR\n"))[0].placeText(),
              "Lyon#@#ARA#@#FR");
}

TEST(EventsObject, RecordsOutliveTheParsedText)
{
    EventsList kept;
    {
        QByteArray text("id=abc;city=Zürich\n");
        kept = EventsParser::parse(text);
        // Records that merely pointed into this buffer would now read x, or freed memory once the
        // block ends.
        text.fill('x');
    }
    // The copy must hold on its own, after the list it came from is cleared.
    EventsObject copy = kept.first();
    kept.clear();
    EXPECT_EQ(copy.ID(), "abc");
    EXPECT_EQ(copy.City(), QStringLiteral("Zürich"));
}

TEST(EventsParser, MalformedLineNeverMergesIntoTheNext)
{
    // Each line has a different flaw: an empty segment, no pair at all, a trailing segment without
    // "=". The second yields no event, and the others keep their own id.
    const EventsList events = EventsParser::parse(QStringLiteral("id=1;;\nstray text\nid=2;x\r\nid=3\n"));
    QStringList ids;
    for (const EventsObject& event : events)
        ids.append(event.ID());
    EXPECT_EQ(ids, QStringList({"1", "2", "3"}));
}

TEST(EventsParser, RandomTextKeepsFieldsAndValuesInStep)
{
    // Whatever the text, the typed fields and the pairs read back from a record agree,
    // and nothing reads outside the text.
    const char16_t alphabet[] = u"aidIDkn=;=;\"\"\n\r é\tcity";
    // A fixed seed makes each run produce the same texts, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(next() % 120);
        // The size less one leaves out the literal's terminating null.
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[next() % (std::size(alphabet) - 1)]));
        for (const EventsObject& event : EventsParser::parse(text)) {
            const QVariantMap values = event.eventValues();
            // A line without a pair gives no event, so a record with no values would be an error.
            EXPECT_FALSE(values.isEmpty());
            // A missing key gives a null text on one side and an empty one on the other; QString
            // compares them as equal.
            EXPECT_EQ(event.eventValue(u"id"), values.value("id").toString()) << text.toStdString();
            EXPECT_EQ(event.ID(), values.value("id").toString()) << text.toStdString();
            EXPECT_EQ(event.City(), values.value("city").toString()) << text.toStdString();
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                EXPECT_FALSE(it.key().contains(u'\n'));
                EXPECT_FALSE(it.value().toString().contains(u'\n'));
            }
        }
    }
}

TEST(EventsParser, ALargeTextReadInSlicesKeepsEveryEventInOrder)
{
    // Lines of varying length, a CR LF and a blank line among them, over several slices.
    QByteArray text;
    int count = 0;
    // The text passes three slice sizes, so events must be joined across several cuts.
    while (text.size() < 3 * EventsParser::ParallelSliceBytes + 12345) {
        text += "id=e" + QByteArray::number(count) + ";kind=1;recipient=" + QByteArray(count % 37, 'r') +
                (count % 1000 == 7 ? "\r\n" : "\n");
        if (count % 5000 == 11)
            text += "\n";
        ++count;
    }
    const EventsList events = EventsParser::parse(text);
    // Stops the test here on a wrong count, since the loop below indexes up to count.
    ASSERT_EQ(events.size(), count);
    for (int i = 0; i < count; ++i) {
        // The id gives the position and the recipient length cycles from 0 to 36, so a swapped or
        // damaged event shows up at its index.
        ASSERT_EQ(events[i].ID(), QStringLiteral("e%1").arg(i)) << i;
        ASSERT_EQ(events[i].Recipient().size(), i % 37) << i;
    }
}
