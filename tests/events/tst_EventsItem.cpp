/*
 * Writes change files in several encodings to a temporary folder and checks what becomes of their
 * bytes on the way to events. The lower tests call ChangeFile directly for the size cap, the UTF-8
 * check and the versions in file names; the others go through EventsItem, which reads the files it
 * was given and keeps the parsed list until it is released. The size cap is static state shared by
 * the whole process, so the fixture sets it back after each test.
 */
#include "events/ChangeFile.h"
#include "events/EventsItem.h"

#include "ChangeFileFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using ChangeFileFixtures::gzipped;
using ChangeFileFixtures::zlibbed;

// The semicolon inside the quotes still ends the field: the first event is expected to have the
// city "Saint", with the opening quote dropped, and the country after it must still be found.
const QByteArray Fixture = "id=e1;kind=1;date=20170612T153045Z;recipientemail=a@b.fr;city=\"Saint;Denis\";country=FR\n"
                           "id=e2;kind=0;trackingid=t1;operatingsystem=Mac OS X\n"
                           "id=e3;kind=3;action=INSERT;email=c@d.fr\n";

QStringList ids(const EventsList& events)
{
    QStringList out;
    for (const EventsObject& event : events)
        out.append(event.ID());
    return out;
}

class ChangeFiles : public ::testing::Test
{
protected:
    // Closing happens when the QFile goes out of scope, so the bytes are flushed before a caller
    // reads the path. EXPECT_TRUE is used because the ASSERT macros need a function returning
    // void.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    void TearDown() override { ChangeFile::setMaximumTextSize(0); }

    QTemporaryDir m_dir;
};

// The null LocalVersion must come out as an empty optional, not as 0.
QVariantMap itemRecord()
{
    return {{"ItemID", "send1"},
            {"ParentID", "camp1"},
            {"ServerID", "route1"},
            {"Type", 1},
            {"LocalVersion", QVariant::fromValue(nullptr)},
            {"ServerVersion", 42}};
}

} // namespace

TEST_F(ChangeFiles, PlainGzipZlibAndCrlfFilesGiveTheSameEvents)
{
    QByteArray crlf = Fixture;
    // Line ends change before compression, so the last variant needs both inflating and CRLF
    // handling.
    crlf.replace("\n", "\r\n");
    const QStringList variants = {write("plain.diff", Fixture), write("gzip.diff", gzipped(Fixture)),
                                  write("zlib.diff", zlibbed(Fixture)), write("crlf.diff", crlf),
                                  write("crlfgzip.diff", gzipped(crlf))};
    const EventsItem item(itemRecord(), {});
    for (const QString& path : variants) {
        const std::optional<EventsList> events = item.eventsFromFile(path);
        ASSERT_TRUE(events.has_value()) << path.toStdString();
        // This stops the test on a wrong list, because the lines below index up to element 2.
        ASSERT_EQ(ids(*events), QStringList({"e1", "e2", "e3"})) << path.toStdString();
        EXPECT_EQ((*events)[0].City(), "Saint");
        EXPECT_EQ((*events)[0].Country(), "FR");
        EXPECT_EQ((*events)[1].getOperatingSystemEnum(), 1);
        EXPECT_EQ((*events)[2].Email(), "c@d.fr");
        EXPECT_EQ((*events)[2].Action(), 0);
    }
}

TEST_F(ChangeFiles, UnreadableOrDamagedFilesGiveNothing)
{
    QByteArray truncated = gzipped(Fixture);
    // A gzip stream ends in an 8-byte trailer, so cutting 12 bytes also removes the last 4 bytes
    // of compressed data.
    truncated.chop(12);
    // The explicit length keeps the zero byte and what precedes it as four bytes. This file
    // inflates correctly and is refused for its content.
    QByteArray notText = gzipped(QByteArray("\xff\xfe\x00\x01", 4));
    const EventsItem item(itemRecord(), {});
    EXPECT_FALSE(item.eventsFromFile(m_dir.filePath("missing.diff")));
    EXPECT_FALSE(item.eventsFromFile(write("truncated.diff", truncated)));
    EXPECT_FALSE(item.eventsFromFile(write("binary.diff", QByteArray("\x80\x81\x82garbage", 10))));
    EXPECT_FALSE(item.eventsFromFile(write("nottext.diff", notText)));
    // An empty file is readable: it gives a list with no events, unlike the empty optional of the
    // failures above.
    const std::optional<EventsList> empty = item.eventsFromFile(write("empty.diff", {}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}

TEST_F(ChangeFiles, InflatingBeyondTheCapIsRefused)
{
    // 4 MB of text compresses to a few kB: a small file may inflate without limit.
    QByteArray big;
    // Each line has 58 bytes, so the text ends at 4194328 bytes, between the two caps set below.
    while (big.size() < 4 * 1024 * 1024)
        big += "id=1;kind=1;recipientemail=someone@example.com;city=Paris\n";
    const QString path = write("bomb.diff", gzipped(big));
    ChangeFile::setMaximumTextSize(1024 * 1024);
    EXPECT_FALSE(ChangeFile::read(path).has_value());
    ChangeFile::setMaximumTextSize(8 * 1024 * 1024);
    const std::optional<ChangeFile::Text> text = ChangeFile::read(path);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->bytes, big);
    // The limit is inclusive: one byte less than the text is refused, its exact size is accepted.
    EXPECT_FALSE(ChangeFile::inflate(gzipped(big), big.size() - 1).has_value());
    EXPECT_TRUE(ChangeFile::inflate(gzipped(big), big.size()).has_value());
}

TEST(ChangeFileText, Utf8Validation)
{
    // The accepted cases cover sequences of one to four bytes. The gzip literal ends at its zero
    // byte, so three bytes are checked, and 0x8b fails as a continuation byte with no lead byte.
    const std::pair<QByteArray, bool> cases[] = {
        {"plain ascii text that is long enough", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
        {"\xc0\xaf", false}, // overlong
        {"\xed\xa0\x80", false}, // surrogate
        {"\xf4\x90\x80\x80", false}, // above U+10FFFF
        {"abc\xc3", false}, // cut
        {"\x1f\x8b\x08\x00", false}, // a gzip header
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(ChangeFile::isValidUtf8(bytes), valid) << bytes.toHex().toStdString();
}

TEST(ChangeFileVersions, NamesCarryVersions)
{
    EXPECT_EQ(ChangeFile::versionFromFileName("12"), 0);
    // The expected values leave out the underscore and the first two digits, then pad or cut to 18
    // digits: 12345678 becomes 345678 followed by twelve zeros, and the longer name below loses
    // its last three digits.
    EXPECT_EQ(ChangeFile::versionFromFileName("1234_5678"), 345678000000000000LL);
    EXPECT_EQ(ChangeFile::versionFromFileName("20170612_153045123456789"), 170612153045123456LL);
    EXPECT_EQ(ChangeFile::versionFromFileName("abcdef"), 0);
    // The highest version stands in the middle, so taking the first or last file would fail.
    EXPECT_EQ(ChangeFile::versionFromFiles({"/x/20170612_1.diff", "/x/20180101_1.diff", "/x/20170101_1.diff"}),
              ChangeFile::versionFromFileName("20180101_1"));
    EXPECT_EQ(ChangeFile::versionFromFiles({}), 0);
}

TEST_F(ChangeFiles, ItemReadsItsFilesInVersionOrderOnce)
{
    // Listed newest first, as a folder listing may give them.
    const QString newer = write("20170612_200000.diff", "id=second\n");
    // Same time stamp as the older file, so the suffixes _a and _b decide their order.
    const QString bad = write("20170612_150000_b.diff", QByteArray("\x80\x81", 2));
    const QString older = write("20170612_150000_a.diff", gzipped("id=first\n"));
    EventsItem item(itemRecord(), {newer, bad, older});
    EXPECT_EQ(item.files(), QStringList({older, bad, newer}));
    EXPECT_EQ(item.ID(), "send1");
    EXPECT_EQ(item.parentID(), "camp1");
    EXPECT_EQ(item.ServerID(), "route1");
    EXPECT_EQ(item.type(), EventsItem::Send);
    EXPECT_FALSE(item.localVersion().has_value());
    EXPECT_EQ(item.serverVersion(), 42);

    const EventsList first = item.events();
    EXPECT_EQ(ids(first), QStringList({"first", "second"})); // the unreadable file adds nothing
    // A second call serves the same array without reading the files again.
    QFile::remove(newer);
    const EventsList again = item.events();
    // Equal data pointers show that both lists share one buffer; const lists do not detach on
    // access.
    EXPECT_EQ(again.constData(), first.constData());
    item.releaseEvents();
    EXPECT_FALSE(item.hasLoadedEvents());
    // After the release the files are read again, and the removed one no longer contributes.
    EXPECT_EQ(ids(item.events()), QStringList({"first"}));
}
