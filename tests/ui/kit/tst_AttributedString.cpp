#include "ui/kit/AttributedString.h"
#include "ui/kit/KitFonts.h"

#include <QPainter>
#include <QTest>

namespace {

TextAttributes colored(const QColor& color)
{
    TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

// The rows and columns that hold ink after drawing into a rectangle of a larger image.
QRect inkBounds(const AttributedString& text, const QRectF& rect, const QSize& canvas)
{
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.draw(painter, rect);
    painter.end();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

Q_DECLARE_METATYPE(TextAttributes)

class TestAttributedString : public QObject
{
    Q_OBJECT

private slots:
    void nullAndEmptyAreDifferent();
    void rangesSplitAndMergeRuns();
    void appendShiftsTheOtherRuns();
    void raisedTextStaysInsideItsBox();
    void truncatedTailStaysInsideItsWidth();
    void wrappingGrowsTheHeight();
    void theSameTextIsMeasuredInEachOfItsStyles_data();
    void theSameTextIsMeasuredInEachOfItsStyles();
};

void TestAttributedString::nullAndEmptyAreDifferent()
{
    QVERIFY(AttributedString().isNull());
    QVERIFY(!AttributedString(QString()).isNull());
    QVERIFY(!AttributedString(QStringLiteral("")).isNull());
    QCOMPARE(AttributedString(QStringLiteral("")).runs().size(), 0);
    QCOMPARE(AttributedString(QStringLiteral("")).attributesAt(0), TextAttributes{});
    QCOMPARE(AttributedString(QStringLiteral("")).size(), QSizeF(0, 0));
}

void TestAttributedString::rangesSplitAndMergeRuns()
{
    AttributedString text(QStringLiteral("abcdefgh"), colored(Qt::black));
    text.setForegroundColor(Qt::red, 2, 3);
    QCOMPARE(text.runs().size(), 3);
    QCOMPARE(text.attributesAt(1).foregroundColor, std::optional<QColor>(QColor(Qt::black)));
    QCOMPARE(text.attributesAt(2).foregroundColor, std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(text.attributesAt(4).foregroundColor, std::optional<QColor>(QColor(Qt::red)));
    QCOMPARE(text.attributesAt(5).foregroundColor, std::optional<QColor>(QColor(Qt::black)));
    QCOMPARE(text.attributesAt(8), TextAttributes{});
    QCOMPARE(text.attributesAt(-1), TextAttributes{});

    text.setUnderlineStyle(1, 4); // to the end
    QCOMPARE(text.runs().size(), 4);
    QVERIFY(!text.attributesAt(3).underlineStyle);
    QCOMPARE(text.attributesAt(7).underlineStyle, std::optional<int>(1));

    text.setAttributes(colored(Qt::blue)); // the whole text, one run again
    QCOMPARE(text.runs().size(), 1);
    QCOMPARE(text.runs().first(), (AttributedString::Run{0, 8, colored(Qt::blue)}));

    text.setLink(QStringLiteral("https://example.org"), 6, 100); // clipped to the text
    QCOMPARE(text.runs().last().start, 6);
    QCOMPARE(text.runs().last().length, 2);
    text.setForegroundColor(Qt::green, 9, 3); // outside: nothing
    QCOMPARE(text.runs().size(), 2);
}

void TestAttributedString::appendShiftsTheOtherRuns()
{
    AttributedString text(QStringLiteral("ab"), colored(Qt::red));
    text.append(AttributedString(QStringLiteral("cd"), colored(Qt::blue)));
    text.append(AttributedString(QStringLiteral("ef"), colored(Qt::blue)));
    QCOMPARE(text.string(), QStringLiteral("abcdef"));
    QCOMPARE(text.runs().size(), 2);
    QCOMPARE(text.runs().last(), (AttributedString::Run{2, 4, colored(Qt::blue)}));

    AttributedString null;
    null.append(AttributedString(QStringLiteral("x")));
    QVERIFY(!null.isNull());
    QCOMPARE(null.string(), QStringLiteral("x"));
}

void TestAttributedString::raisedTextStaysInsideItsBox()
{
    TextAttributes attributes;
    attributes.font = KitFonts::arial(10);
    AttributedString plain(QStringLiteral("Hello World"), attributes);
    attributes.baselineOffset = 8;
    AttributedString raised(QStringLiteral("Hello World"), attributes);

    const qreal height = raised.heightForWidth(300);
    QVERIFY(height >= plain.heightForWidth(300) + 8);
    const QRect ink = inkBounds(raised, QRectF(0, 20, 300, height), QSize(300, 60));
    QVERIFY(ink.top() > 20);
    QVERIFY(ink.bottom() <= 20 + height - 8); // the line keeps its place below the raised text
}

void TestAttributedString::truncatedTailStaysInsideItsWidth()
{
    TextAttributes attributes;
    attributes.font = KitFonts::arial(12);
    ParagraphStyle truncating;
    truncating.lineBreakMode = LineBreakMode::TruncatingTail;
    attributes.paragraphStyle = truncating;
    const AttributedString text(QStringLiteral("A campaign name far too long for its column"), attributes);
    QVERIFY(text.size().width() > 120);
    const QRect ink = inkBounds(text, QRectF(10, 10, 120, 20), QSize(300, 40));
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.right() < 130);
    QVERIFY(ink.right() > 100); // cut at the end, not dropped
    QCOMPARE(text.heightForWidth(120), text.size().height()); // one line
}

void TestAttributedString::wrappingGrowsTheHeight()
{
    TextAttributes attributes;
    attributes.font = KitFonts::arial(12);
    const AttributedString text(QStringLiteral("A campaign name far too long for its column"), attributes);
    QVERIFY(text.heightForWidth(100) > 2 * text.size().height() - 1);
    const QRect ink = inkBounds(text, QRectF(0, 0, 100, 200), QSize(300, 200));
    QVERIFY(ink.right() < 100);
}

void TestAttributedString::theSameTextIsMeasuredInEachOfItsStyles_data()
{
    QTest::addColumn<TextAttributes>("larger");
    QTest::addColumn<bool>("taller");
    TextAttributes bigger;
    bigger.font = KitFonts::arial(20);
    TextAttributes bold;
    bold.font = KitFonts::arial(12, KitFonts::Trait::Bold);
    TextAttributes raised;
    raised.font = KitFonts::arial(12);
    raised.baselineOffset = 8;
    QTest::newRow("a larger font") << bigger << true;
    QTest::newRow("bold") << bold << false;
    QTest::newRow("raised") << raised << true;
}

// Titles are measured again and again with the same text in different styles: each style
// keeps its own size, and measuring one again gives what it gave the first time.
void TestAttributedString::theSameTextIsMeasuredInEachOfItsStyles()
{
    QFETCH(TextAttributes, larger);
    QFETCH(bool, taller);
    TextAttributes plainAttributes;
    plainAttributes.font = KitFonts::arial(12);
    const QString words = QStringLiteral("Spring sale on linen");
    const AttributedString plain(words, plainAttributes);
    const AttributedString other(words, larger);

    const QSizeF plainSize = plain.size();
    const QSizeF otherSize = other.size();
    if (taller)
        QVERIFY(otherSize.height() > plainSize.height());
    if (!larger.baselineOffset)
        QVERIFY(otherSize.width() > plainSize.width());
    QCOMPARE(plain.size(), plainSize);
    QCOMPARE(AttributedString(words, larger).size(), otherSize);
    QCOMPARE(plain.heightForWidth(1000), plainSize.height());
}

QTEST_MAIN(TestAttributedString)
#include "tst_AttributedString.moc"
