/*
 * Writes chosen bytes to a temporary folder and checks how they come back as text: line ends,
 * character set detection, chunk boundaries, early stops and failures. The same file is often read
 * as a whole list, as streamed strings and as streamed UTF-8 bytes, and the readers must agree on
 * its lines. Unless a name is given, write() reuses one file name, so a returned path holds only
 * the bytes of the latest such call.
 */
#include "core/File.h"

#include "LogCapture.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileTest : public ::testing::Test
{
protected:
    // Creates the parent folders first, so a name may hold a path such as "work/sub/deeper/b.txt".
    // The file is closed when the local QFile goes, which puts the bytes on disk before a reader
    // opens the path.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("file.csv")) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // The callback returns true to ask for the next line, so this collects the whole file.
    static QStringList streamed(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(File::forEachLine(path, [&lines](const QString& line) {
            lines.append(line);
            return true;
        }));
        return lines;
    }
    // The lines as UTF-8 bytes, decoded for comparison.
    static QStringList utf8Streamed(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(File::forEachUtf8Line(path, [&lines](QByteArrayView line) {
            lines.append(QString::fromUtf8(line));
            return true;
        }));
        return lines;
    }

    // Deleted with its content when the fixture goes; each test has a fixture of its own and so
    // starts with an empty folder.
    QTemporaryDir m_dir;
};

// `count` ASCII lines "row <n>;value", each ended by `ending`.
QByteArray asciiRows(int count, const QByteArray& ending = "\n")
{
    // The row number makes a line's position checkable. asciiRows(2) gives "row 0;value\nrow
    // 1;value\n", which reads as three lines, the last one empty.
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "row " + QByteArray::number(i) + ";value" + ending;
    return bytes;
}

struct LinesCase
{
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

} // namespace

TEST_F(FileTest, LinesFollowTheLineEndRule)
{
    // CR and LF each end a line on their own, so "a\r\nb" gives "a", an empty line and "b". What
    // follows the last line end is a line too, even when empty, so an empty file has one line. NUL
    // characters are dropped. Cases holding NUL bytes pass their length, since a QByteArray built
    // from a bare literal stops at the first one.
    const LinesCase cases[] = {
        {"lf", "a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"cr", "a\rb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"crlf", "a\r\nb", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"final line end", "a\n", {QStringLiteral("a"), QString()}},
        {"empty file", "", {QString()}},
        {"nul characters", QByteArray("a\0b\n\0", 5), {QStringLiteral("ab"), QString()}},
        {"utf-8",
         "Zo\xc3\xa9;M\xc3\xbcller\n\xc3\x89lo\xc3\xafse",
         {QStringLiteral("Zoé;Müller"), QStringLiteral("Éloïse")}},
        {"utf-8 bom", "\xef\xbb\xbfnom;pr\xc3\xa9nom\n", {QStringLiteral("nom;prénom"), QString()}},
        {"utf-16 bom",
         QByteArray("\xff\xfen\0\xe9\0\r\0\n\0x\0", 12),
         {QStringLiteral("né"), QString(), QStringLiteral("x")}},
        // A byte order mark with little or no text after it decides the set alone.
        {"utf-16 le bom only", "\xff\xfe", {QString()}},
        {"utf-16 be bom only", "\xfe\xff", {QString()}},
        {"utf-8 bom only", "\xef\xbb\xbf", {QString()}},
        {"utf-16 be bom and one letter", QByteArray("\xfe\xff\0A", 4), {QStringLiteral("A")}},
        {"utf-16 le bom and an accent", QByteArray("\xff\xfe\xe9\0", 4), {QStringLiteral("é")}},
    };
    for (const LinesCase& c : cases) {
        const QString path = write(c.bytes);
        EXPECT_EQ(File::getAllLinesOfFile(path), c.lines) << c.name;
        EXPECT_EQ(streamed(path), c.lines) << c.name;
        EXPECT_EQ(utf8Streamed(path), c.lines) << c.name;
    }
}

TEST_F(FileTest, Latin1CsvWithCrLfReadsWithItsAccents)
{
    // The literals are split after some escapes because a following "e" or "c" is a hex digit and
    // would be taken into the escape. Three rows ended by CRLF give seven entries: three texts, an
    // empty one after each, and the empty last line.
    const QString path = write("nom;pr\xe9nom;dessert\r\n"
                               "Zo\xe9;M\xfcller;Cr\xe8me br\xfbl\xe9"
                               "e\r\n"
                               "Fran\xe7oise;No\xebl;\xc9"
                               "clair \xe0 la fa\xe7on\r\n");
    const QStringList expected{QStringLiteral("nom;prénom;dessert"),
                               QString(),
                               QStringLiteral("Zoé;Müller;Crème brûlée"),
                               QString(),
                               QStringLiteral("Françoise;Noël;Éclair à la façon"),
                               QString(),
                               QString()};
    EXPECT_EQ(File::getAllLinesOfFile(path), expected);
    EXPECT_EQ(File::getFirstLineOfFile(path), QStringLiteral("nom;prénom;dessert"));
}

TEST_F(FileTest, Windows1252PunctuationReadsAsWritten)
{
    // 0x93, 0x94, 0x80 and 0x96 are quotes, the euro sign and a dash in Windows-1252 but control
    // codes in Latin-1, so this tells the two apart. The 50 plain rows put the text at index 50,
    // and the final line end makes 52 entries.
    const QString path = write(asciiRows(50) + "\x93"
                                               "Caf\xe9"
                                               "\x94 co\xfbte 5 \x80 \x96 d\xe9j\xe0 pay\xe9\n");
    const auto lines = File::getAllLinesOfFile(path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 52);
    EXPECT_EQ(lines->at(50), QStringLiteral("“Café” coûte 5 € – déjà payé"));
}

TEST_F(FileTest, Utf8WithFewAccentsIsNotTakenForLatin1)
{
    // A single two-byte sequence among 6,000 plain letters has to be enough; read as Latin-1 the
    // name would come out as "RenÃ©e".
    const QString path = write(QByteArray(3000, 'x') +
                               "\nRen\xc3\xa9"
                               "e\n" +
                               QByteArray(3000, 'y'));
    const auto lines = File::getAllLinesOfFile(path);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3);
    EXPECT_EQ(lines->at(1), QStringLiteral("Renée"));
}

TEST_F(FileTest, AccentsFarBehindAnAsciiStartAreDetectedThere)
{
    // More plain ASCII than one detection sample before the first accented line.
    const QByteArray head = asciiRows(500000, "\r\n");
    // Guards the premise of the test: shorter rows could let the plain part shrink below 8 MiB.
    ASSERT_GT(head.size(), 8 << 20);
    const QString path = write(head +
                               "Zo\xe9;M\xfcller;Cr\xe8me br\xfbl\xe9"
                               "e\r\n" +
                               asciiRows(3, "\r\n"));
    const auto lines = File::getAllLinesOfFile(path);
    ASSERT_TRUE(lines);
    // 500,000 plain rows, the accented one and three more make 500,004. Each CRLF row takes two
    // entries, and the empty last line adds one. Row n is therefore at 2n: the accented row,
    // number 500,000, is at index 1,000,000.
    ASSERT_EQ(lines->size(), 2 * 500004 + 1);
    EXPECT_EQ(lines->at(2 * 500000), QStringLiteral("Zoé;Müller;Crème brûlée"));
    EXPECT_EQ(lines->at(2 * 500000 - 2), QStringLiteral("row 499999;value"));
    EXPECT_EQ(lines->at(2 * 500003), QStringLiteral("row 2;value"));
}

TEST_F(FileTest, SequencesAndLineEndsCutByChunkBoundariesAreJoined)
{
    // The file is read in 1 MiB chunks: put line ends and multi-byte characters across
    // boundaries before, inside and after the detection sample.
    constexpr qsizetype MiB = qsizetype(1) << 20;
    QByteArray bytes;
    QStringList expected;
    QString current;
    // Pads the file and the expected line alike up to an absolute offset, which must not lie
    // before the current end of the bytes. After endLine(1 MiB) the size is 1 MiB + 1, so filling
    // to 2 MiB - 1 adds 1 MiB - 2 letters.
    const auto fillTo = [&](qsizetype offset) {
        const qsizetype count = offset - bytes.size();
        bytes += QByteArray(count, 'x');
        current += QString(count, QLatin1Char('x'));
    };
    // CR becomes the last byte before the boundary and LF the first one after it. A reader that
    // joined them into one line end, or lost one, would miss the empty line expected here.
    const auto endLine = [&](qsizetype boundary) {
        fillTo(boundary - 1);
        bytes += "\r\n";
        expected << current << QString();
        current.clear();
    };
    endLine(1 * MiB);
    // The two bytes of "é" fall on either side of the 2 MiB boundary.
    fillTo(2 * MiB - 1);
    bytes += "\xc3\xa9";
    current += QStringLiteral("é");
    // The three-byte euro sign has two bytes before the 3 MiB boundary and one after it.
    fillTo(3 * MiB - 2);
    bytes += "\xe2\x82\xac";
    current += QStringLiteral("€");
    endLine(4 * MiB);
    endLine(6 * MiB);
    fillTo(7 * MiB - 1);
    bytes += "\xc3\xa9"
             "end";
    current += QStringLiteral("éend");
    // No line end follows the last text, so no empty line is expected after it.
    expected << current;

    const QString path = write(bytes);
    EXPECT_EQ(File::getAllLinesOfFile(path), expected);
}

TEST_F(FileTest, OnlyAMarkThatStartsTheFileIsDropped)
{
    // A U+FEFF past the start is text, even where the first chunk that is not plain
    // ASCII begins with it and its decoder starts there.
    constexpr qsizetype MiB = qsizetype(1) << 20;
    const QByteArray mark = "\xEF\xBB\xBF";
    // Exactly 1 MiB with its line end: the first chunk is plain ASCII and whatever follows starts
    // the second chunk.
    const QByteArray head = QByteArray(MiB - 1, 'x') + '\n';
    const QString feff(QChar(0xFEFF));
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"at the start", mark + "caf\xC3\xA9", {QStringLiteral("café")}},
        {"starting the first decoded chunk",
         head + mark + "caf\xC3\xA9",
         {QString(MiB - 1, QLatin1Char('x')), feff + QStringLiteral("café")}},
        {"inside the first decoded chunk",
         head + "a" + mark + "\xC3\xA9",
         {QString(MiB - 1, QLatin1Char('x')), QStringLiteral("a") + feff + QStringLiteral("é")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.bytes);
        EXPECT_EQ(streamed(path), c.lines);
        // As bytes: QString::fromUtf8 would drop the mark itself.
        QList<QByteArray> utf8Lines;
        EXPECT_TRUE(File::forEachUtf8Line(path, [&utf8Lines](QByteArrayView line) {
            utf8Lines.append(line.toByteArray());
            return true;
        }));
        QList<QByteArray> expected;
        // toUtf8 writes U+FEFF as its three bytes, so a mark kept as text shows up in the
        // comparison.
        for (const QString& line : c.lines)
            expected.append(line.toUtf8());
        EXPECT_EQ(utf8Lines, expected);
    }
}

TEST_F(FileTest, StreamingStopsWhenAskedAndMatchesTheWholeList)
{
    const QString path = write("Zo\xe9\n" + asciiRows(2000));
    QStringList firstThree;
    EXPECT_TRUE(File::forEachLine(path, [&firstThree](const QString& line) {
        firstThree.append(line);
        // False on the third line ends the read, though the file has 2,002 lines. Stopping early
        // is not a failure: forEachLine still returns true.
        return firstThree.size() < 3;
    }));
    EXPECT_EQ(firstThree,
              (QStringList{QStringLiteral("Zoé"), QStringLiteral("row 0;value"), QStringLiteral("row 1;value")}));
    EXPECT_EQ(File::getAllLinesOfFile(path), streamed(path));
    EXPECT_EQ(utf8Streamed(path), streamed(path));
}

TEST_F(FileTest, UnreadableOrUndecodableFilesGiveNoLines)
{
    // A null path, an empty path and a missing file give no value at all, unlike an empty file,
    // which gives one empty line.
    for (const QString& path : {QString(), QStringLiteral(""), m_dir.filePath(QStringLiteral("missing.csv"))}) {
        EXPECT_FALSE(File::getAllLinesOfFile(path)) << path.toStdString();
        EXPECT_FALSE(File::getFirstLineOfFile(path)) << path.toStdString();
    }
    QString error;
    const LogCapture log;
    EXPECT_FALSE(File::forEachLine(
        m_dir.filePath(QStringLiteral("missing.csv")), [](const QString&) { return true; }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.csv")));
    // Exactly one error is expected in the log: a fixed prefix followed by the text handed out
    // through the pointer.
    EXPECT_EQ(log.messages(QVLog::Error), QStringList{QStringLiteral("[file_utils] getLinesOfFile ERROR = ") + error});

    QByteArray binary;
    // 7919 is odd, so the products modulo 256 go through all 256 byte values, 16 times each in
    // 4,096 bytes, in a scattered order that no text would have.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) % 256));
    const QString path = write(binary, QStringLiteral("binary.bin"));
    error.clear();
    EXPECT_FALSE(File::getAllLinesOfFile(path));
    EXPECT_FALSE(File::forEachLine(
        path, [](const QString&) { return true; }, &error));
    EXPECT_FALSE(error.isEmpty());

    // UTF-8 bytes are handed over as read, but only once checked: an invalid sequence
    // past the sample the character set was detected on fails the read.
    QByteArray accents;
    // Puts 300,000 valid bytes before the broken sequence: 0xC3 announces one continuation byte,
    // and 0x28 is not one.
    for (int i = 0; i < 100'000; ++i)
        accents += "\xc3\xa9\n";
    const QString broken = write(accents + "bad \xc3\x28\n", QStringLiteral("broken.csv"));
    error.clear();
    EXPECT_FALSE(File::forEachUtf8Line(
        broken, [](QByteArrayView) { return true; }, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(FileTest, FirstLineOfAFileIsItsFirstElement)
{
    // The CR alone ends the first line, so the result is present but empty and the LF plays no
    // part.
    EXPECT_EQ(File::getFirstLineOfFile(write("\r\nsecond")), QString());
    EXPECT_TRUE(File::getFirstLineOfFile(write("")).has_value());
    EXPECT_EQ(File::getFirstLineOfFile(write("only")), QStringLiteral("only"));
}

TEST_F(FileTest, ReadFileGivesUtf8TextOrAnEmptyText)
{
    // Unlike the line readers, readFile keeps the line ends in the text.
    EXPECT_EQ(File::readFile(write("h\xc3\xa9llo\r\n")), QStringLiteral("héllo\r\n"));
    const QString missing = File::readFile(m_dir.filePath(QStringLiteral("missing")));
    EXPECT_TRUE(missing.isEmpty());
    // Failure gives an empty text that is not null, for a missing file as for bytes that are not
    // UTF-8 (0xE9 needs continuation bytes, "l" is none). A caller cannot tell either from an
    // empty file.
    EXPECT_FALSE(missing.isNull());
    const QString latin1 = File::readFile(write("h\xe9llo"));
    EXPECT_TRUE(latin1.isEmpty());
    EXPECT_FALSE(latin1.isNull());
}

TEST_F(FileTest, RemoveAllFileOfDirectoryEmptiesTheFolderAndKeepsIt)
{
    write("1", QStringLiteral("work/a.txt"));
    write("2", QStringLiteral("work/.hidden"));
    write("3", QStringLiteral("work/sub/deeper/b.txt"));
    const QString folder = m_dir.filePath(QStringLiteral("work"));
    File::removeAllFileOfDirectory(folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // QDir leaves hidden entries out unless asked, so without this filter a remaining ".hidden"
    // would go unnoticed.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    File::removeAllFileOfDirectory(m_dir.filePath(QStringLiteral("missing"))); // nothing to do, no crash
}
