/*
 * Drives the CSV record reader and the blacklist import with files written to a temporary
 * directory, and compares what comes back with lists spelled out beside each input. Helpers
 * flatten a read into strings, one per record or refusal, so that a single list comparison checks
 * content, line numbers and order together. The tables of reader cases go through both the text
 * reader and the UTF-8 reader, which must agree. The tests built on the blacklist fixture go on to
 * the stored entries, the line counts and a full disk. Where they drive the importer object
 * directly, the separator is settled first, then the address column, then the addresses are read.
 */
#include "CharsetSamples.h"
#include "ListTestSupport.h"
#include "SmallFileSystem.h"
#include "core/FileSystem.h"
#include "lists/BlacklistCSVImport.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistRepository.h"
#include "lists/CsvRecordFile.h"
#include "lists/CsvText.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <sys/resource.h>

using namespace listtest;

namespace {

// With the default name, a second call in the same directory truncates and rewrites the first
// file, so a path must be read before the next call. The QFile is local: its destructor flushes
// and closes it on return, so a reader opening the path finds all the bytes.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = QStringLiteral("in.csv"))
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

// What a reader makes of a file: "<line>:<fields joined by |>" per record and
// "<line>!<reason>" per refused line, in the order given.
QStringList readBack(const QString& path, QChar separator)
{
    // Both callbacks append to this one list, so a refusal reported too early or too late shows up
    // as a wrong order and not just as a wrong count.
    QStringList seen;
    csvtext::RecordFile file(path, separator);
    QString error;
    EXPECT_TRUE(file.run(
        [&](const QStringList& fields, qint64 line) {
            seen.append(QStringLiteral("%1:%2").arg(line).arg(fields.join(u'|')));
            return true;
        },
        [&](qint64 line, csvtext::Refusal reason) { seen.append(QStringLiteral("%1!%2").arg(line).arg(int(reason))); },
        &error))
        << error.toStdString();
    return seen;
}

// The same from the UTF-8 reader, its fields decoded for comparison.
QStringList readBackUtf8(const QString& path, QChar separator)
{
    QStringList seen;
    csvtext::RecordFile file(path, separator);
    QString error;
    // The fields arrive as views of bytes; they are decoded inside the callback, so no view is
    // kept once it returns.
    EXPECT_TRUE(file.runUtf8(
        [&](const QList<QByteArrayView>& fields, qint64 line) {
            QStringList texts;
            for (const QByteArrayView field : fields)
                texts.append(csvtext::textOfUtf8(field));
            seen.append(QStringLiteral("%1:%2").arg(line).arg(texts.join(u'|')));
            return true;
        },
        [&](qint64 line, csvtext::Refusal reason) { seen.append(QStringLiteral("%1!%2").arg(line).arg(int(reason))); },
        &error))
        << error.toStdString();
    return seen;
}

QByteArray rows(int from, int count)
{
    QByteArray bytes;
    for (int i = from; i < from + count; ++i)
        bytes += "a" + QByteArray::number(i) + "@x.fr,y\n";
    return bytes;
}

QStringList records(int firstLine, int from, int count)
{
    QStringList expected;
    for (int i = 0; i < count; ++i)
        expected.append(QStringLiteral("%1:a%2@x.fr|y").arg(firstLine + i).arg(from + i));
    return expected;
}

// The refusals as the integers that the helpers print after the "!", so the expected strings
// follow the enumeration if its values change.
constexpr int kUnterminated = int(csvtext::Refusal::UnterminatedQuote);
constexpr int kTooLong = int(csvtext::Refusal::LineTooLong);
constexpr int kInvalid = int(csvtext::Refusal::InvalidText);

} // namespace

TEST(CsvImport, EveryLineGivesARecordOrARefusalWithItsNumber)
{
    // Ten bytes over the limit before any line end, so the length alone is what refuses this line.
    const QByteArray huge(csvtext::RecordFile::kMaxLineBytes + 10, 'h');
    QByteArray manyLines = "\"opens,x\n";
    for (int i = 0; i < csvtext::RecordFile::kMaxRecordLines + 5; ++i)
        manyLines += "b,c\n";
    struct Case
    {
        const char* name;
        QByteArray content;
        QStringList expected;
    };
    // Some literals are cut in two after a hex escape because such an escape takes in every hex
    // digit that follows: "\x93" directly before "c" would be read as one longer number. Keep the
    // cuts when editing the bytes. The NUL case passes its length, 6, since a QByteArray made from
    // a bare C string would end at the NUL.
    const Case cases[] = {
        {"an unterminated quote refuses its line only", "\"open@example.org,x\n" + rows(0, 1000),
         QStringList{QStringLiteral("1!%1").arg(kUnterminated)} + records(2, 0, 1000)},
        {"a quote that closes spans lines",
         "\"a\nb\",x\nc@d.fr,y\n",
         {QStringLiteral("1:a\nb|x"), QStringLiteral("3:c@d.fr|y")}},
        {"a quote open beyond the line limit", manyLines,
         QStringList{QStringLiteral("1!%1").arg(kUnterminated)} +
             QStringList(csvtext::RecordFile::kMaxRecordLines + 5, QStringLiteral("b|c"))},
        {"a line that is not UTF-8 is read in the set judged for it",
         "\xc3\xa9@x.fr,1\n\xff@x.fr,2\nb@x.fr,3\n",
         {QStringLiteral("1:\u00e9@x.fr|1"), QStringLiteral("2:\u00ff@x.fr|2"), QStringLiteral("3:b@x.fr|3")}},
        {"an unterminated record's lines are read again in their own sets",
         "\"a,1\n\xff,2\nb@x.fr,3\n\xc3\xa9,4\n",
         {QStringLiteral("1!%1").arg(kUnterminated), QStringLiteral("2:\u00ff|2"), QStringLiteral("3:b@x.fr|3"),
          QStringLiteral("4:\u00e9|4")}},
        {"mostly Latin-1 reads as Latin-1",
         "caf\xe9@x.fr,1\nd\xe9j\xe0@x.fr,2\n\xe9t\xe9@x.fr,3\n",
         {QStringLiteral("1:caf\u00e9@x.fr|1"), QStringLiteral("2:d\u00e9j\u00e0@x.fr|2"),
          QStringLiteral("3:\u00e9t\u00e9@x.fr|3")}},
        {"a damaged line of a file in a set of several bytes is refused alone",
         "email,\x96\xbc\x91O,\x93s\x8es\nyamada@x.jp,\x8eR\x93"
         "c\x91\xbe\x98Y,\x93\x8c\x8b\x9e\x93s\nsato@x.jp,"
         "\x8d\xb2\x93\xa1\x89\xd4\x8eq,\x91\xe5\x8d\xe3\x95{\nbad@x.jp,\x81 \x82,x\nsuzuki@x.jp,\x97\xe9\x96\xd8\x88"
         "\xea\x98Y,\x96\xbc\x8c\xc3\x89\xae\x8es\n",
         {QStringLiteral("1:email|\u540D\u524D|\u90FD\u5E02"),
          QStringLiteral("2:yamada@x.jp|\u5C71\u7530\u592A\u90CE|\u6771\u4EAC\u90FD"),
          QStringLiteral("3:sato@x.jp|\u4F50\u85E4\u82B1\u5B50|\u5927\u962A\u5E9C"),
          QStringLiteral("4!%1").arg(kInvalid),
          QStringLiteral("5:suzuki@x.jp|\u9234\u6728\u4E00\u90CE|\u540D\u53E4\u5C4B\u5E02")}},
        {"a line too long is refused alone",
         huge + "\nb@x.fr,y\n",
         {QStringLiteral("1!%1").arg(kTooLong), QStringLiteral("2:b@x.fr|y")}},
        {"BOM, CRLF and blank lines",
         "\xef\xbb\xbf"
         "a@x.fr,1\r\n\r\nb@x.fr,2",
         {QStringLiteral("1:a@x.fr|1"), QStringLiteral("3:b@x.fr|2")}},
        {"byte-order marks past the file's beginning are text, however many start a line",
         "a@x.fr,1\n\xef\xbb\xbf\xef\xbb\xbf"
         "b@x.fr,2\n\"\xef\xbb\xbf\",\xef\xbb\xbf\xef\xbb\xbf\n",
         {QStringLiteral("1:a@x.fr|1"), QStringLiteral("2:\uFEFF\uFEFFb@x.fr|2"),
          QStringLiteral("3:\uFEFF|\uFEFF\uFEFF")}},
        {"quoted fields, doubled quotes, guards and empty fields",
         "\"a,b\",\"say \"\"hi\"\"\",,'=x,\"\"\n\"\"x\",\"q\"tail,end,\n",
         {QStringLiteral("1:a,b|say \"hi\"||=x|"), QStringLiteral("2:x\"|qtail|end|")}},
        {"a quote inside an unquoted field is kept", "a\"b,c\"\n", {QStringLiteral("1:a\"b|c\"")}},
        {"a NUL stays in its field",
         QByteArray("a\0b,c\n", 6),
         {QStringLiteral("1:a") + QChar() + QStringLiteral("b|c")}},
    };
    // One directory serves the whole table; each case overwrites the same file, and the directory
    // is removed with its contents when the test ends.
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        const QString path = writeFile(dir, entry.content);
        const QStringList seen = readBack(path, u',');
        // The UTF-8 reader gives the same records and refusals.
        EXPECT_EQ(readBackUtf8(path, u','), seen) << entry.name;
        // The expected list of this case holds bare "b|c" texts without line numbers, so it can't
        // be compared whole. The count, the refusal at the head and the ending of the last record
        // stand in for the full comparison.
        if (std::string(entry.name) == "a quote open beyond the line limit") {
            // An ASSERT and not an EXPECT: first() and last() below need a list that is not empty,
            // and the matching size guarantees at least the refusal.
            ASSERT_EQ(seen.size(), entry.expected.size()) << entry.name;
            EXPECT_EQ(seen.first(), entry.expected.first()) << entry.name;
            EXPECT_TRUE(seen.last().endsWith(QStringLiteral(":b|c"))) << entry.name;
            continue;
        }
        EXPECT_EQ(seen, entry.expected) << entry.name;
    }
}

// What the reader makes of a file, with the last line each record or refusal covers
// ("<line>-<last>:<fields>" and "<line>-<last>!<reason>"), and the identity every read
// keeps: lines read = lines of records + refused lines + blank lines.
QStringList readSpans(const QString& path, QChar separator, int singleLineField, bool utf8)
{
    QStringList seen;
    csvtext::RecordFile file(path, separator);
    // Set before the run, since it decides which field may not hold a line end: a column index, -1
    // for none, or kEveryField.
    file.setSingleLineField(singleLineField);
    qint64 recordLines = 0;
    qint64 refused = 0;
    const auto onRefused = [&](qint64 line, csvtext::Refusal reason) {
        ++refused;
        seen.append(QStringLiteral("%1-%2!%3").arg(line).arg(file.spanEnd()).arg(int(reason)));
    };
    QString error;
    // Both readers share the refusal handler and the counters, so the two identities checked below
    // hold for whichever one ran. The end of a record is asked for inside the callback, while that
    // record is the current one.
    const bool read =
        utf8 ? file.runUtf8(
                   [&](const QList<QByteArrayView>& fields, qint64 line) {
                       QStringList texts;
                       for (const QByteArrayView field : fields)
                           texts.append(csvtext::textOfUtf8(field));
                       recordLines += file.recordEnd() - line + 1;
                       seen.append(QStringLiteral("%1-%2:%3").arg(line).arg(file.recordEnd()).arg(texts.join(u'|')));
                       return true;
                   },
                   onRefused, &error)
             : file.run(
                   [&](const QStringList& fields, qint64 line) {
                       recordLines += file.recordEnd() - line + 1;
                       seen.append(QStringLiteral("%1-%2:%3").arg(line).arg(file.recordEnd()).arg(fields.join(u'|')));
                       return true;
                   },
                   onRefused, &error);
    EXPECT_TRUE(read) << error.toStdString();
    EXPECT_EQ(file.linesRead(), recordLines + refused + file.blankLines());
    // seen holds records and refusals, so its size less the refusals is the number of records.
    // Each record has one first line and the rest are continuations: 3 record lines in 2 records
    // leave 1 continued line.
    EXPECT_EQ(file.continuedLines(), recordLines - (seen.size() - refused));
    return seen;
}

// Reported when a quoted value does close, but into a record that isn't well formed; a quote that
// meets no closing one before the end of the file is kUnterminated instead.
constexpr int kStray = int(csvtext::Refusal::StrayQuote);

// A quote that opens a value over line ends and closes into no well-formed record (text
// after its closing quote, or a line end in the address) refuses its own line, named
// with the line it ran to; the lines after it are read again as records of their own.
TEST(CsvImport, AStrayQuoteRefusesItsLineAndTheOthersAreReadAgain)
{
    QByteArray many;
    QStringList manySeen;
    // Every tenth of 100 lines starts with a stray quote, as pasted garbage does.
    for (int i = 1; i <= 100; ++i) {
        const bool stray = i % 10 == 5;
        many += (stray ? "\"" : "") + QByteArray("p") + QByteArray::number(i) + "@x.fr\n";
        manySeen.append(
            stray ? QStringLiteral("%1-%2!%3").arg(i).arg(i == 95 ? 100 : i + 10).arg(i == 95 ? kUnterminated : kStray)
                  : QStringLiteral("%1-%1:p%1@x.fr").arg(i));
    }
    struct Case
    {
        const char* name;
        QByteArray content;
        int singleLineField;
        QStringList expected;
    };
    const Case cases[] = {
        {"closed by a stray quote three lines later",
         "a@x.fr\n\"b@x.fr\nc@x.fr\n\"d@x.fr\ne@x.fr\n",
         0,
         {QStringLiteral("1-1:a@x.fr"), QStringLiteral("2-4!%1").arg(kStray), QStringLiteral("3-3:c@x.fr"),
          QStringLiteral("4-5!%1").arg(kUnterminated), QStringLiteral("5-5:e@x.fr")}},
        {"closed at a line's end, a line end in the address",
         "\"b@x.fr,1\nc@x.fr,2\nd@x.fr\",3\n",
         0,
         {QStringLiteral("1-3!%1").arg(kStray), QStringLiteral("2-2:c@x.fr|2"), QStringLiteral("3-3:d@x.fr\"|3")}},
        {"a line end in a value of another column is a record",
         "a@x.fr,\"first line\nsecond line\"\n\nb@x.fr,y\n",
         0,
         {QStringLiteral("1-2:a@x.fr|first line\nsecond line"), QStringLiteral("4-4:b@x.fr|y")}},
        {"with no address field named, a quoted line end is kept",
         "\"b@x.fr,1\nc@x.fr\",2\n",
         -1,
         {QStringLiteral("1-2:b@x.fr,1\nc@x.fr|2")}},
        {"no field of a list of addresses holds a line end",
         "\"b@x.fr\nc@x.fr\"\n",
         csvtext::RecordFile::kEveryField,
         {QStringLiteral("1-2!%1").arg(kStray), QStringLiteral("2-2:c@x.fr\"")}},
        {"a stray quote every tenth line", many, 0, manySeen},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = writeFile(dir, entry.content);
        // The two calls differ only in the reader used, so a failure in just one of them points to
        // that reader.
        EXPECT_EQ(readSpans(path, u',', entry.singleLineField, false), entry.expected);
        EXPECT_EQ(readSpans(path, u',', entry.singleLineField, true), entry.expected);
    }
}

TEST(CsvImport, SeparatorGuessIgnoresQuotedCharacters)
{
    struct Case
    {
        QByteArray firstLine;
        QChar separator;
    };
    // The first line has four commas, all inside quotes, against two semicolons outside, so
    // counting without regard to quotes would choose the comma. In "name,email;x" each candidate
    // appears once and the comma is expected to win. A line with no candidate gives a null QChar,
    // not a default separator.
    const Case cases[] = {
        {"\"Name, first\";\"E-mail, work\";\"Notes, more, and more\"\n", u';'},
        {"name,email;x\n", u','},
        {"a\tb\tc\n", u'\t'},
        {"\"a;b;c\",d\n", u','},
        {"single\n", QChar()},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases)
        EXPECT_EQ(csvtext::RecordFile::guessSeparator(writeFile(dir, entry.firstLine)), entry.separator)
            << entry.firstLine.constData();
}

// Writes each 16-bit unit as two bytes and adds no byte-order mark; a caller that wants one puts
// it in front. "a", U+0061, becomes 61 00 in little-endian order and 00 61 in big-endian.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
    }
    return bytes;
}

// The files people have: line ends of every kind, blank lines before the first record
// and UTF-16 with or without a byte-order mark give the same separator, records and
// line numbers as a plain UTF-8 file.
TEST(ContactFile, LineEndsBlankLinesAndWideTextReadAsPlainText)
{
    // What the variants of the small email and name table must all read as, whatever their line
    // ends or byte width.
    const QStringList plain{QStringLiteral("1:email|name"), QStringLiteral("2:a@x.fr|Ann"),
                            QStringLiteral("3:b@x.fr|Bob")};
    const QString text = QStringLiteral("email,name\na@x.fr,Ann\nb@x.fr,Bob\n");
    // A CR LF whose CR is the last byte of the reader's first megabyte.
    QByteArray straddling = "a@x.fr," + QByteArray((1 << 20) - 8, 'p') + "\r\nb@x.fr,Bob\r\n";
    struct Case
    {
        const char* name;
        QByteArray content;
        QChar separator;
        QStringList expected;
    };
    const Case cases[] = {
        {"bare CR", "email,name\ra@x.fr,Ann\rb@x.fr,Bob\r", u',', plain},
        {"CR LF", "email,name\r\na@x.fr,Ann\r\nb@x.fr,Bob", u',', plain},
        {"bare CR, UTF-8 judged line by line",
         "a@x.fr,Zo\xc3\xa9\rb@x.fr,Ren\xc3\xa9\x65\r\xff@x.fr,bad\r",
         u',',
         {QStringLiteral("1:a@x.fr|Zo\u00e9"), QStringLiteral("2:b@x.fr|Ren\u00e9e"),
          QStringLiteral("3:\u00ff@x.fr|bad")}},
        {"CR, LF and CR LF mixed", "email,name\ra@x.fr,Ann\nb@x.fr,Bob\r\n", u',', plain},
        {"a quoted line end of each kind",
         "\"a\rb\",x\r\"c\r\nd\",y\re@f.fr,z\r",
         u',',
         {QStringLiteral("1:a\nb|x"), QStringLiteral("3:c\nd|y"), QStringLiteral("5:e@f.fr|z")}},
        {"one leading blank line",
         "\nemail;name\na@x.fr;Ann\n",
         u';',
         {QStringLiteral("2:email|name"), QStringLiteral("3:a@x.fr|Ann")}},
        {"leading lines of spaces and tabs with bare CR",
         " \r\t\r\remail;name\ra@x.fr;Ann\r",
         u';',
         {QStringLiteral("4:email|name"), QStringLiteral("5:a@x.fr|Ann")}},
        {"UTF-16LE without a byte-order mark", utf16(text, true), u',', plain},
        {"UTF-16BE without a byte-order mark", utf16(text, false), u',', plain},
        {"UTF-16LE with its mark and bare CR",
         "\xff\xfe" + utf16(QStringLiteral("email,name\ra@x.fr,Ann\rb@x.fr,Bob\r"), true), u',', plain},
        {"UTF-16LE without a mark, accents and a blank first line",
         utf16(QStringLiteral("\r\nemail;nom\r\nz\u00e9@x.fr;Ren\u00e9e\r\n"), true),
         u';',
         {QStringLiteral("2:email|nom"), QStringLiteral("3:z\u00e9@x.fr|Ren\u00e9e")}},
        {"a CR LF cut between two reads is one line end",
         straddling,
         u',',
         {QStringLiteral("1:a@x.fr|") + QString((1 << 20) - 8, u'p'), QStringLiteral("2:b@x.fr|Bob")}},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = writeFile(dir, entry.content);
        // The guess has to pass over leading blank lines, otherwise the cases that start with them
        // would give a null separator instead of the semicolon.
        EXPECT_EQ(csvtext::RecordFile::guessSeparator(path), entry.separator);
        EXPECT_EQ(readBack(path, entry.separator), entry.expected);
        EXPECT_EQ(readBackUtf8(path, entry.separator), entry.expected);
        // A count where the file is read whole, an estimate from its first megabyte beyond.
        if (entry.content.size() < (1 << 20)) {
            // Only a lower bound is asked for: the figure may exceed the number of records but
            // must not fall short of it. The straddling file is over a megabyte and is left out,
            // as its figure is extrapolated.
            EXPECT_GE(csvtext::RecordFile::estimatedRecords(path), entry.expected.size());
        }
    }
}

// Files of the character sets people have read as their writers meant them: the
// detector's ISO answers in their Windows supersets, DOS files in their code page, a set
// the platform lacks through the C library, a late accent after a mebibyte of ASCII in
// the set judged again for its line, UTF-16 without a mark in any script; no decoded
// value holds a C1 control.
TEST(ContactFile, CharacterSetsReadAsTheirWritersMeantThem)
{
    // Grows to at least 1.5 MiB (3 << 19 is 1,572,864 bytes) of pure ASCII, so a judgment made on
    // the first megabyte has seen no accent when the last two lines arrive.
    QByteArray lateAccent = "email,name\n";
    while (lateAccent.size() < (3 << 19))
        lateAccent += "someone@example.com,Smith\n";
    // Taken before the accented lines are added: the line ends so far, plus one, give the number
    // of the next line. Moved below the append, it would be two too high.
    const qint64 lateLine = lateAccent.count('\n') + 1;
    lateAccent += "zoe@example.com,Cr\xe9teil\nluc@example.com,Orl\xe9"
                  "ans\n";
    // The letters all have 04 as their high byte, so in UTF-16 zero bytes appear only beside the
    // semicolons and the line ends. A judgment that expects a zero in every other byte, as for
    // Latin text, would miss this one.
    const QString cyrillic = QStringLiteral("\u0418\u0432\u0430\u043D;\u041F\u0435\u0442\u0440\u043E\u0432\r\n"
                                            "\u041C\u0430\u0440\u0438\u044F;\u0421\u043C\u0438\u0440\u043D\u043E\u0432"
                                            "\u0430\r\n");
    struct Case
    {
        const char* name;
        QByteArray content;
        QChar separator;
        QStringList expected;
    };
    // In the Windows-1250 case the byte 9C must give U+015B. ISO-8859-2 has a control at that
    // place, so taking the detector's answer literally would put U+009C in the name.
    const Case cases[] = {
        {"Windows-1250 that the detector takes for ISO-8859-2",
         "jan@x.pl;Wi\x9cniewski;Pawe\xb3;\xa3\xf3"
         "d\x9f\n",
         u';',
         {QStringLiteral("1:jan@x.pl|Wi\u015Bniewski|Pawe\u0142|\u0141\u00F3d\u017A")}},
        {"ISO-8859-16, which the platform's converters lack",
         "ana@x.ro;Bra\xba"
         "ov\nion@x.ro;\xde"
         "ar\xe3\n",
         u';',
         {QStringLiteral("1:ana@x.ro|Bra\u0219ov"), QStringLiteral("2:ion@x.ro|\u021Aar\u0103")}},
        {"UTF-16LE in Cyrillic without a mark",
         utf16(cyrillic, true),
         u';',
         {QStringLiteral("1:\u0418\u0432\u0430\u043D|\u041F\u0435\u0442\u0440\u043E\u0432"),
          QStringLiteral("2:\u041C\u0430\u0440\u0438\u044F|\u0421\u043C\u0438\u0440\u043D\u043E\u0432\u0430")}},
        {"UTF-16BE in Cyrillic without a mark",
         utf16(cyrillic, false),
         u';',
         {QStringLiteral("1:\u0418\u0432\u0430\u043D|\u041F\u0435\u0442\u0440\u043E\u0432"),
          QStringLiteral("2:\u041C\u0430\u0440\u0438\u044F|\u0421\u043C\u0438\u0440\u043D\u043E\u0432\u0430")}},
    };
    QTemporaryDir dir;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QString path = writeFile(dir, entry.content);
        EXPECT_EQ(readBack(path, entry.separator), entry.expected);
        EXPECT_EQ(readBackUtf8(path, entry.separator), entry.expected);
        // Guards against a set that is nearly right: U+0080 to U+009F are the controls that appear
        // when Windows bytes are decoded with an ISO table. The expected lists would catch this
        // too, but here the failure names the record concerned.
        for (const QString& seen : readBack(path, entry.separator))
            EXPECT_FALSE(std::any_of(seen.cbegin(), seen.cend(), [](QChar c) {
                return c.unicode() >= 0x80 && c.unicode() <= 0x9F;
            })) << seen.toStdString();
    }
    // The accents after a mebibyte of ASCII.
    const QStringList late = readBack(writeFile(dir, lateAccent), u',');
    // With fewer than two records the start index passed to mid() below would be negative, so the
    // test stops here.
    ASSERT_GE(late.size(), 2);
    EXPECT_EQ(late.mid(late.size() - 2),
              (QStringList{QStringLiteral("%1:zoe@example.com|Cr\u00E9teil").arg(lateLine),
                           QStringLiteral("%1:luc@example.com|Orl\u00E9ans").arg(lateLine + 1)}));
    // The start index comes from the first reader's list on purpose: if the UTF-8 reader gave one
    // record more or less, the tails would differ in length and the comparison would fail.
    EXPECT_EQ(readBackUtf8(writeFile(dir, lateAccent, QStringLiteral("late8.csv")), u',').mid(late.size() - 2),
              late.mid(late.size() - 2));
}

// Every sample of the table of character sets (Windows, ISO-8859, DOS, Mac, CJK, UTF-16)
// reads as the text it was written from, by both readers of contact files: no letter
// changed, no line refused.
TEST(ContactFile, EverySampleOfTheTableReadsAsWritten)
{
    QTemporaryDir dir;
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        SCOPED_TRACE(sample.name);
        QStringList expected;
        // Empty parts are dropped, so the numbering by index below matches the file's line numbers
        // only while no sample has a blank line between its records.
        const QStringList lines = sample.text.split(u'\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i)
            expected.append(QStringLiteral("%1:%2").arg(i + 1).arg(lines.at(i).split(u';').join(u'|')));
        const QString path = writeFile(dir, sample.bytes);
        // The separator is given, not guessed, so a failure here concerns the decoding or the
        // splitting and not the choice of separator.
        EXPECT_EQ(readBack(path, u';'), expected);
        EXPECT_EQ(readBackUtf8(path, u';'), expected);
    }
}

// A line whose text holds a C1 control or a replacement character, even in valid UTF-8,
// is refused as no text, its neighbours read.
TEST(ContactFile, ALineThatIsNotTextIsRefused)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "ann@x.fr;Ann\nbob@x.fr;Ren\xef\xbf\xbd"
                                        "e\ncid@x.fr;M\xc2\x9f"
                                        "ller\ndan@x.fr;Dani\xc3\xa8le\n");
    const QString refused = QString::number(int(csvtext::Refusal::InvalidText));
    const QStringList expected{QStringLiteral("1:ann@x.fr|Ann"), QStringLiteral("2!") + refused,
                               QStringLiteral("3!") + refused, QString::fromUtf8("4:dan@x.fr|Danièle")};
    EXPECT_EQ(readBack(path, u';'), expected);
    EXPECT_EQ(readBackUtf8(path, u';'), expected);
}

// Pasted text of every sample of the table gives the same records as the file, and a
// pasted line holding a replacement character or a C1 control (text that lost its bytes
// before it was copied) is refused as a file's is.
TEST(PastedText, EverySampleReadsAsWrittenAndTextThatIsNotTextIsRefused)
{
    // Flattens a read just as readBack does, but from a text in memory, so that its result can be
    // compared directly with that of a file.
    const auto readPasted = [](const QString& text) {
        QStringList seen;
        const auto file = csvtext::RecordFile::fromText(text, u';');
        QString error;
        EXPECT_TRUE(file->run(
            [&](const QStringList& fields, qint64 line) {
                seen.append(QStringLiteral("%1:%2").arg(line).arg(fields.join(u'|')));
                return true;
            },
            [&](qint64 line, csvtext::Refusal reason) {
                seen.append(QStringLiteral("%1!%2").arg(line).arg(int(reason)));
            },
            &error))
            << error.toStdString();
        return seen;
    };
    QTemporaryDir dir;
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        SCOPED_TRACE(sample.name);
        // The pasted text is compared with the reading of the encoded file, not with a list built
        // here: both ways in must agree on the fields and on the line numbers.
        EXPECT_EQ(readPasted(sample.text), readBack(writeFile(dir, sample.bytes), u';'));
    }
    const QString refused = QString::number(int(csvtext::Refusal::InvalidText));
    EXPECT_EQ(readPasted(QString::fromUtf8("ann@x.fr;Ann\nbob@x.fr;Ren\uFFFDe\ncid@x.fr;M\u0085ller\ndan@x.fr;Zoé\n")),
              (QStringList{QStringLiteral("1:ann@x.fr|Ann"), QStringLiteral("2!") + refused,
                           QStringLiteral("3!") + refused, QString::fromUtf8("4:dan@x.fr|Zoé")}));
}

// The contact and blacklist imports refuse the same address values.
TEST(ContactFile, AddressValuesWithControlsOrTooLongAreRefused)
{
    // An empty refusal means the value is accepted. The accented value shows that the limit is in
    // characters: 245 letters and the 9 of "@x.fr.com" make 254 characters but 499 bytes in UTF-8,
    // and it must pass in both forms.
    const struct
    {
        const char* name;
        QByteArray value;
        std::optional<csvtext::Refusal> refusal;
    } cases[] = {
        {"plain", "ann@x.fr", std::nullopt},
        {"accented, 254 characters", QString(245, u'\u00e9').toUtf8() + "@x.fr.com", std::nullopt},
        {"a NUL", QByteArray("a\0b@x.fr", 8), csvtext::Refusal::ControlCharacter},
        {"a control character", "a\x01@x.fr", csvtext::Refusal::ControlCharacter},
        {"DEL", "a\x7f@x.fr", csvtext::Refusal::ControlCharacter},
        {"a 300-character local part", QByteArray(300, 'l') + "@x.fr", csvtext::Refusal::ValueTooLong},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The byte and the UTF-16 overloads are separate entry points; the same value goes through
        // each so that neither can drift from the other.
        EXPECT_EQ(csvtext::addressRefusal(QByteArrayView(entry.value)), entry.refusal);
        EXPECT_EQ(csvtext::addressRefusal(QStringView(QString::fromUtf8(entry.value))), entry.refusal);
    }
}

// A file of one 100 MB line is refused while holding no more than a few of its
// megabytes.
TEST(CsvImport, AHugeLineIsRefusedWithFlatMemory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.csv"));
    {
        // The inner block closes the file before it is read; otherwise its last bytes could still
        // sit in the buffer of the QFile.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Blocks of 1 MiB written 100 times with no line end, so that the test itself never holds
        // the whole line in memory either.
        const QByteArray block(1 << 20, 'a');
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(file.write(block), block.size());
    }
    // ru_maxrss is the highest resident size the process has reached, and it never goes down. The
    // difference taken at the end is thus how far the two reads pushed that peak up, 0 if they
    // stayed below an earlier one.
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(csvtext::RecordFile::guessSeparator(path), QChar());
    EXPECT_EQ(readBack(path, u','), QStringList{QStringLiteral("1!%1").arg(kTooLong)});
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    // 32 * 1024 KiB is 32 MiB, less than a third of the 100 MiB line, so a reader that gathered
    // the whole line before refusing it would fail here.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "KiB";
}

// A text exported as a cell reads back as exactly that text, whatever it starts with.
TEST(CsvImport, ExportedCellsReadBackAsStored)
{
    // Any separator a reader may take for the file's is quoted, not only the one used.
    for (const char* text : {"a;b", "a,b", "a\tb"})
        EXPECT_EQ(csvtext::cell(QString::fromLatin1(text), QStringLiteral(",")),
                  u'"' + QString::fromLatin1(text) + u'"');
    // A text with no separator, quote or guard character in it is written as it is, with no quotes
    // around it.
    EXPECT_EQ(csvtext::cell(QStringLiteral("plain"), QStringLiteral(",")), QStringLiteral("plain"));
    const QStringList texts{QStringLiteral("'=x@example.com"),
                            QStringLiteral("\u00E9t\u00E9; \"\u00E0\" \u00E7a"),
                            QStringLiteral("\tline\r\nnext"),
                            QStringLiteral(""),
                            QStringLiteral("=x@example.com"),
                            QStringLiteral("''a@b.fr"),
                            QStringLiteral("'plain"),
                            QStringLiteral("+1@b.fr"),
                            QStringLiteral("a,\"b\"@c.fr"),
                            QStringLiteral("-"),
                            QStringLiteral("'")};
    for (const QString& text : texts) {
        const QString cell = csvtext::cell(text, QStringLiteral(","));
        EXPECT_TRUE(cell.startsWith(u'\'') || cell.startsWith(u'"') ||
                    !(text.startsWith(u'\'') || text.startsWith(u'=')))
            << text.toStdString();
        // The cell written from UTF-8 holds the same bytes.
        QByteArray bytes8 = "x,";
        // The buffer already holds "x,", which shows that the cell is added at the end and that
        // what was there is left as it was.
        csvtext::appendCell(bytes8, text.toUtf8(), ",");
        EXPECT_EQ(bytes8, "x," + cell.toUtf8()) << text.toStdString();
        csvtext::RecordReader reader(u',');
        // The record is handed over in one call, even the text that has a CR LF inside it, and
        // must be complete at once. The ",next" after it proves that the cell ends where it
        // should: a quote left open would swallow the second field.
        ASSERT_TRUE(reader.addLine(cell + QStringLiteral(",next"))) << text.toStdString();
        EXPECT_EQ(reader.fields(), (QStringList{text, QStringLiteral("next")})) << cell.toStdString();
        csvtext::Utf8RecordReader bytes(',');
        // Kept in a variable of its own so that the bytes are still there while the fields are
        // looked at below.
        const QByteArray line = (cell + QStringLiteral(",next")).toUtf8();
        ASSERT_TRUE(bytes.addLine(line)) << text.toStdString();
        ASSERT_EQ(bytes.fields().size(), 2) << cell.toStdString();
        EXPECT_EQ(QString::fromUtf8(bytes.fields().at(0)), text) << cell.toStdString();
    }
}

// The test framework builds a new fixture for each test, so m_dir starts empty every time and goes
// away with the test; inside one test, files of the default name still replace each other.
class BlacklistCsv : public ListFixture
{
protected:
    std::shared_ptr<BlacklistMetadata> blacklist()
    {
        // The first blacklist of the test account. value(0) gives a null pointer when the account
        // has none, where indexing would be undefined, so the caller asserts on the result before
        // using it.
        return BlacklistManager::getAllBlacklistMetadataForAccountID(kAccount).value(0);
    }
    QTemporaryDir m_dir;
};

// Lines with a NUL, a control character, an address too long or bytes that are not text
// are refused and counted; the others are imported, none altered.
TEST_F(BlacklistCsv, RefusedLinesAreCountedAndNothingIsAltered)
{
    const auto target = blacklist();
    ASSERT_TRUE(target);
    // 250 letters and "@x.fr" make 255 characters, one more than the 254 accepted by the test of
    // address values.
    const QByteArray longLocal(250, 'l');
    // The length 12 is passed so that the line with the NUL is not cut there; it must follow the
    // text if that is edited. Of the nine lines, one is the header, three are good addresses, and
    // five are refused: the NUL, the tab, the long address, the two odd bytes and the open quote.
    // That quote costs its own line only, so the two addresses after it are still imported.
    const QByteArray content = QByteArray("email,name\n") + "ok1@x.fr,a\n" + QByteArray("nu\0l@x.fr,b\n", 12) +
                               "tab\tbed@x.fr,c\n" + longLocal + "@x.fr,d\n" + "\xff\xfe@x.fr,e\n" + "\"open@x.fr,f\n" +
                               "ok2@x.fr,g\n" + "ok3@x.fr,\xc3\xa9t\xc3\xa9\n";
    EntryTable::MergeCounts counts;
    Error error;
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(writeFile(m_dir, content), target->getID(), kAccount,
                                                         BlacklistImport::Target::Unsubscribers, {}, &counts, &error))
        << error.description().toStdString();
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.refused, 5);
    BlacklistRepository repository(target->getID(), kAccount);
    EXPECT_EQ(repository.countUnsubscribers(), 3);
    // Makes sure that the address with a NUL was refused and not stored with the NUL dropped,
    // which would have added an address the file never held.
    EXPECT_FALSE(repository.unsubscriberWithEmailAddress(EmailAddress(QStringLiteral("nul@x.fr"))));
}

// A blacklist file accounts for every line as the contact import does: a stray quote in
// the address column refuses its own line only, "Name <address>" gives the address.
TEST_F(BlacklistCsv, EveryLineOfAFileIsAnEntryARefusalOrBlank)
{
    BlacklistCSVImport reader;
    reader.setSourceFile(writeFile(m_dir, "email,name\nann@x.fr,a\n\"bob@x.fr,b\ncid@x.fr,c\n\"dan@x.fr\",d\n\n"
                                          "Eve Martin <eve@x.fr>,e\n"));
    reader.configSeparator();
    reader.findEmailColumn();
    ASSERT_EQ(reader.indexColumnEmail(), 0);
    QStringList texts;
    ASSERT_TRUE(reader.importEmailsInArray(texts));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ann@x.fr"), QStringLiteral("cid@x.fr"), QStringLiteral("dan@x.fr"),
                                  QStringLiteral("eve@x.fr")}));
    const addressrows::Counts& counts = reader.lineCounts();
    // The 7 lines are 1 header, 1 refused, 1 blank and the 4 addresses given;
    // accountsForEveryLine() has to agree with that sum.
    EXPECT_EQ(counts.lines, 7);
    EXPECT_EQ(counts.header, 1);
    EXPECT_EQ(counts.refused, 1);
    EXPECT_EQ(counts.blank, 1);
    EXPECT_TRUE(counts.accountsForEveryLine());
    ASSERT_EQ(counts.refusals.size(), 1);
    EXPECT_EQ(counts.refusals.first().line, 3);
    EXPECT_EQ(counts.refusals.first().lastLine, 5);
}

// A blacklist file in any set of the table gives every address it holds, no line refused.
TEST_F(BlacklistCsv, EverySampleOfTheTableGivesItsAddresses)
{
    for (const charsetsamples::Sample& sample : charsetsamples::samples()) {
        SCOPED_TRACE(sample.name);
        QStringList expected;
        for (const QString& line : sample.text.split(u'\n', Qt::SkipEmptyParts)) {
            // Leaves out lines whose first field is no address, such as a header, which the import
            // must not return as an entry either.
            if (line.section(u';', 0, 0).contains(u'@'))
                expected.append(line.section(u';', 0, 0));
        }
        // A new reader for each sample, so that the separator, the address column and the refused
        // count of one file cannot carry over to the next.
        BlacklistCSVImport reader;
        reader.setSourceFile(writeFile(m_dir, sample.bytes));
        reader.configSeparator();
        reader.findEmailColumn();
        QStringList texts;
        ASSERT_TRUE(reader.importEmailsInArray(texts));
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(reader.refusedLines(), 0);
    }
}

// A spreadsheet's first line "sep=;" names the separator of a blacklist file too: it is
// no entry, and the address column is found on the header after it.
TEST_F(BlacklistCsv, ASeparatorDirectiveIsNoEntry)
{
    BlacklistCSVImport reader;
    // The comma in "Ann, Martin" is there to mislead: with the named separator it is plain text in
    // column 0, and the address stays in column 1.
    reader.setSourceFile(writeFile(m_dir, "sep=;\nname;email\nAnn, Martin;ann@x.fr\nBob;bob@x.fr\n"));
    reader.configSeparator();
    EXPECT_EQ(reader.separator(), QStringLiteral(";"));
    reader.findEmailColumn();
    ASSERT_EQ(reader.indexColumnEmail(), 1);
    QStringList texts;
    ASSERT_TRUE(reader.importEmailsInArray(texts));
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ann@x.fr"), QStringLiteral("bob@x.fr")}));
    // The directive and the line of column names both count as header, which with the two entries
    // makes up the 4 lines of the file.
    EXPECT_EQ(reader.lineCounts().header, 2);
    EXPECT_EQ(reader.lineCounts().refused, 0);
    EXPECT_TRUE(reader.lineCounts().accountsForEveryLine());
}

// An import that meets a full disk fails, and the blacklist keeps its entries, its
// metadata and its counts: it loads as before.
TEST_F(BlacklistCsv, AnImportOnAFullDiskKeepsTheBlacklist)
{
    // Mounted before the blacklist is created, so that the blacklist's own files land on this 4
    // MiB disk. Being declared first, it is also the last of the test's locals to be destroyed.
    SmallFileSystem disk(4 << 20, FileSystem::pathForKind(DataKind::Blacklists, kAccount));
    if (!disk.mounted())
        GTEST_SKIP() << disk.reason().toStdString();
    const auto target = BlacklistMetadata::createWithAccountID(kAccount, QStringLiteral("Full"));
    ASSERT_TRUE(target);
    // A first import while there is room gives the blacklist two entries, the state that the
    // failed import must leave untouched.
    EntryTable::MergeCounts counts;
    ASSERT_TRUE(BlacklistImport::importFileIntoBlacklist(writeFile(m_dir, "email\na@x.fr\nb@x.fr\n"), target->getID(),
                                                         kAccount, BlacklistImport::Target::Unsubscribers, {},
                                                         &counts));
    const QString metadataPath = target->path() + u'/' + BaseMetadataObject::metadataFileName();
    QFile before(metadataPath);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray metadataBefore = before.readAll();
    // Without this, two failed or empty reads would compare equal below and the check of the
    // metadata would prove nothing.
    ASSERT_FALSE(metadataBefore.isEmpty());

    // 50,000 addresses come to about 1.2 MB. The source file is written in m_dir, not on the small
    // disk, so the full disk stops the import and not the making of its input.
    QByteArray many = "email\n";
    for (int i = 0; i < 50'000; ++i)
        many += "someone" + QByteArray::number(i) + "@example.org\n";
    // Filled only now, after the first import and the copy of the metadata, and just before the
    // import that has to fail.
    ASSERT_TRUE(disk.fill());
    Error error;
    EXPECT_FALSE(BlacklistImport::importFileIntoBlacklist(writeFile(m_dir, many), target->getID(), kAccount,
                                                          BlacklistImport::Target::Unsubscribers, {}, &counts, &error));
    EXPECT_TRUE(error);

    QFile after(metadataPath);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // Compared byte by byte, so a metadata file cut short or rewritten with other counts would be
    // noticed.
    EXPECT_EQ(after.readAll(), metadataBefore);
    // Loaded while the disk is still full: opening the blacklist must not depend on being able to
    // write.
    const auto loaded = BlacklistManager::getBlacklistMetadataWithID(target->getID(), kAccount);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->UnsubscribersCount(), 2);
    // Once room is made, the database holds what it held.
    ASSERT_TRUE(QFile::remove(disk.path() + QStringLiteral("/filler")));
    EXPECT_EQ(BlacklistRepository(target->getID(), kAccount).countUnsubscribers(), 2);
}
