#include "core/LineSplitter.h"

#include "QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Feeds the text in pieces of `pieceSize` characters (0: in one piece).
QStringList split(const QString& text, qsizetype pieceSize = 0)
{
    QStringList lines;
    const LineSplitter::Consumer collect = [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    };
    LineSplitter splitter(collect);
    const qsizetype step = pieceSize > 0 ? pieceSize : qMax<qsizetype>(1, text.size());
    for (qsizetype at = 0; at < text.size(); at += step)
        splitter.feed(QStringView(text).mid(at, step));
    splitter.finish();
    return lines;
}

struct SplitCase
{
    QString text;
    QStringList lines;
};

} // namespace

TEST(LineSplitter, CarriageReturnsAndLineFeedsEachEndALine)
{
    const SplitCase cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), QString()}},
        {QStringLiteral("\n\n"), {QString(), QString(), QString()}},
        {QStringLiteral("Zoé;Müller\nCrème"), {QStringLiteral("Zoé;Müller"), QStringLiteral("Crème")}},
        {QString::fromUtf16(u"a\0b\n\0\nc\0", 9), {QStringLiteral("ab"), QString(), QStringLiteral("c")}},
        {QString::fromUtf16(u"\0\0", 2), {QString()}},
    };
    for (const SplitCase& c : cases) {
        for (qsizetype piece : {0, 1, 2, 3}) {
            EXPECT_EQ(split(c.text, piece), c.lines) << c.text.toStdString() << " in pieces of " << piece;
        }
    }
}

TEST(LineSplitter, StopsWhenTheConsumerSaysSo)
{
    QStringList lines;
    const LineSplitter::Consumer firstTwo = [&lines](QStringView line) {
        lines.append(line.toString());
        return lines.size() < 2;
    };
    LineSplitter splitter(firstTwo);
    EXPECT_FALSE(splitter.feed(u"one\ntwo\nthree\n"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST(LineSplitter, LongTextMatchesTheReplaceAndSplitRule)
{
    // Line ends and U+0000 at every offset within and across the blocks scanned at once.
    QString text;
    const char16_t specials[] = {u'\n', u'\r', u'\0', u'é'};
    for (int i = 0; i < 3000; ++i)
        text.append(i % 13 == 0 || i % 31 == 0 || i % 64 == 63 ? QChar(specials[i % 4]) : QChar(u'a' + i % 26));
    QString reference = text;
    reference.replace(QLatin1Char('\r'), QLatin1Char('\n')).remove(QChar(u'\0'));
    const QStringList expected = reference.split(QLatin1Char('\n'));
    for (qsizetype piece : {0, 7, 32, 33, 100})
        EXPECT_EQ(split(text, piece), expected) << "pieces of " << piece;
}

// Bytes are cut by the same rule, whatever the pieces they come in.
TEST(ByteLineSplitter, LongBytesMatchTheReplaceAndSplitRule)
{
    QByteArray bytes;
    const char specials[] = {'\n', '\r', '\0', '\t'};
    for (int i = 0; i < 3000; ++i)
        bytes.append(i % 13 == 0 || i % 31 == 0 || i % 64 == 63 ? specials[i % 4] : char('a' + i % 26));
    QByteArray reference = bytes;
    reference.replace('\r', '\n').replace(QByteArrayView("\0", 1), QByteArrayView());
    const QList<QByteArray> expected = reference.split('\n');
    for (qsizetype piece : {0, 7, 16, 17, 100}) {
        QList<QByteArray> lines;
        const ByteLineSplitter::Consumer collect = [&lines](QByteArrayView line) {
            lines.append(line.toByteArray());
            return true;
        };
        ByteLineSplitter splitter(collect);
        const qsizetype step = piece > 0 ? piece : bytes.size();
        for (qsizetype at = 0; at < bytes.size(); at += step)
            splitter.feed(QByteArrayView(bytes).sliced(at, qMin(step, bytes.size() - at)));
        splitter.finish();
        EXPECT_EQ(lines, expected) << "pieces of " << piece;
    }
}
