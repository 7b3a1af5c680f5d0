// Measuring texts in the fonts they are drawn in: how many characters fit a width, the
// width of a text in its first character's attributes, a text's size in one font, and
// the coloured text that reads as a link without being one.
#include "ui/kit/KitFonts.h"
#include "ui/kit/TextMeasure.h"

#include <QFontMetricsF>
#include <QTest>

namespace {

QFont font(qreal size)
{
    return KitFonts::systemFont(size);
}

qreal advance(const QString& text, qreal size = 12)
{
    return QFontMetricsF(font(size)).horizontalAdvance(text);
}

AttributedString inFont(const QString& text, qreal size)
{
    TextAttributes attributes;
    attributes.font = font(size);
    return AttributedString(text, attributes);
}

} // namespace

class tst_TextMeasure : public QObject
{
    Q_OBJECT

private slots:
    void charactersThatFitAWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qsizetype>("fit");
        const QString text = QStringLiteral("abcdef");
        QTest::newRow("width 0") << text << 12.0 << 0.0 << qsizetype(0);
        QTest::newRow("negative width") << text << 12.0 << -5.0 << qsizetype(0);
        QTest::newRow("larger font, fewer characters")
            << text << 24.0 << advance(QStringLiteral("abc")) << qsizetype(1);
        QTest::newRow("exactly three") << text << 12.0 << advance(QStringLiteral("abc")) << qsizetype(3);
        QTest::newRow("just short of three") << text << 12.0 << advance(QStringLiteral("abc")) - 0.5 << qsizetype(2);
        QTest::newRow("all of it") << text << 12.0 << advance(text) + 100 << qsizetype(6);
        QTest::newRow("empty text") << QString() << 12.0 << 100.0 << qsizetype(0);
        // A character beyond the basic plane is two code units: it goes whole.
        const QString face = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
        QTest::newRow("no half character") << face << 12.0 << advance(face.left(3)) - 0.5 << qsizetype(1);
    }
    void charactersThatFitAWidth()
    {
        QFETCH(QString, text);
        QFETCH(qreal, size);
        QFETCH(qreal, width);
        QFETCH(qsizetype, fit);
        const qsizetype found = TextMeasure::charactersLengthWithPixelWidth(inFont(text, size), width);
        QCOMPARE(found, fit);
        // What fits is never wider than the width.
        if (found > 0)
            QVERIFY(QFontMetricsF(font(size)).horizontalAdvance(text.left(found)) <= width);
    }

    void widthsAndSizes()
    {
        QCOMPARE(TextMeasure::sizeWidth(AttributedString()), 0.0);
        QCOMPARE(TextMeasure::sizeWidth(inFont(QString(), 20)), 0.0);
        // The whole text in the first character's font, whatever the rest is in.
        AttributedString mixed = inFont(QStringLiteral("wide text"), 30);
        mixed.setFont(font(8), 1);
        QCOMPARE(TextMeasure::sizeWidth(mixed), advance(QStringLiteral("wide text"), 30));
        // A run without a font measures as it is drawn.
        QCOMPARE(TextMeasure::sizeWidth(AttributedString(QStringLiteral("plain"))), advance(QStringLiteral("plain")));

        const QSizeF size = TextMeasure::sizeOfString(QStringLiteral("Sent"), font(14));
        QCOMPARE(size.width(), advance(QStringLiteral("Sent"), 14));
        QCOMPARE(size.height(), QFontMetricsF(font(14)).height());
        QCOMPARE(TextMeasure::sizeOfString(QString(), font(14)).width(), 0.0);
    }

    void aFakeLinkIsOnlyColoured()
    {
        const QColor blue(20, 90, 200);
        const AttributedString link = TextMeasure::fakeHyperlink(QStringLiteral("Read more"), blue);
        QCOMPARE(link.string(), QStringLiteral("Read more"));
        QCOMPARE(link.runs().size(), 1);
        TextAttributes expected;
        expected.foregroundColor = blue;
        QCOMPARE(link.runs().first().attributes, expected);
        QVERIFY(TextMeasure::fakeHyperlink(QString(), blue).string().isEmpty());
    }
};

QTEST_MAIN(tst_TextMeasure)
#include "tst_TextMeasure.moc"
