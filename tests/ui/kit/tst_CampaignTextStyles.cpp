// The campaign screens' style table and the recoloured styles.
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/FontManagerCreateCampaign.h"

#include <QTest>

class TestCampaignTextStyles : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void sameRowsGiveSameText();
    void unknownCodesAddNothing();
    void sizedWhiteStyles();
    void argumentIsNeverChanged();
    void recolouredStyles_data();
    void recolouredStyles();
};

void TestCampaignTextStyles::rows_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<qreal>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("alignment"); // -1 none
    QTest::newRow("10") << 10 << 14.0 << true << ColorSystem::darkGreyColor() << -1;
    QTest::newRow("21") << 21 << 11.0 << false << QColor(255, 255, 255) << int(TextAlignment::Center);
    QTest::newRow("41") << 41 << 10.0 << false << QColor(215, 11, 6) << int(TextAlignment::Right);
    QTest::newRow("42") << 42 << 10.0 << false << QColor(51, 51, 51) << int(TextAlignment::Right);
    QTest::newRow("46") << 46 << 11.0 << true << ColorSystem::blueColor2() << int(TextAlignment::Right);
    QTest::newRow("49") << 49 << 10.0 << false << ColorSystem::orangeCorpColor() << int(TextAlignment::Center);
    QTest::newRow("60 handwriting") << 60 << 16.0 << true << QColor(100, 100, 100) << int(TextAlignment::Center);
}

void TestCampaignTextStyles::rows()
{
    QFETCH(int, style);
    QFETCH(qreal, size);
    QFETCH(bool, bold);
    QFETCH(QColor, color);
    QFETCH(int, alignment);
    const TextAttributes attributes =
        FontManagerCreateCampaign::styledText(QStringLiteral("Objet"), style).attributesAt(0);
    QVERIFY(attributes.font);
    const qreal fontSize =
        attributes.font->pixelSize() > 0 ? attributes.font->pixelSize() : attributes.font->pointSizeF();
    QCOMPARE(fontSize, size);
    QCOMPARE(attributes.font->bold(), bold);
    QCOMPARE(attributes.foregroundColor, std::optional<QColor>(color));
    if (alignment < 0)
        QVERIFY(!attributes.paragraphStyle);
    else
        QCOMPARE(int(attributes.paragraphStyle->alignment), alignment);
}

void TestCampaignTextStyles::sameRowsGiveSameText()
{
    const auto styled = [](int style) { return FontManagerCreateCampaign::styledText(QStringLiteral("Objet"), style); };
    QCOMPARE(styled(10), styled(30));
    QCOMPARE(styled(10), styled(40));
    QCOMPARE(styled(20), styled(54));
    QCOMPARE(styled(44), styled(47));
    QCOMPARE(styled(53), styled(55));
    QVERIFY(!(styled(10) == styled(31)));
}

void TestCampaignTextStyles::unknownCodesAddNothing()
{
    for (const int style : {0, 9, 11, 19, 23, 36, 56, 59, 61, 218}) {
        const AttributedString plain = FontManagerCreateCampaign::styledText(QStringLiteral("Objet"), style);
        QCOMPARE(plain.attributesAt(0), TextAttributes());
        QVERIFY(!FontManagerCreateCampaign::hasStyle(style));
    }
    // A null text is the empty text.
    QVERIFY(!FontManagerCreateCampaign::styledText(QString(), 10).isNull());
}

void TestCampaignTextStyles::sizedWhiteStyles()
{
    const TextAttributes big = FontManagerCreateCampaign::styledText(QStringLiteral("Envoyer"), 34, 20).attributesAt(0);
    QVERIFY(big.font && big.font->bold());
    QCOMPARE(big.font->pixelSize() > 0 ? big.font->pixelSize() : big.font->pointSizeF(), 20.0);
    QCOMPARE(big.foregroundColor, std::optional<QColor>(QColor(255, 255, 255)));
    QCOMPARE(big.paragraphStyle->alignment, TextAlignment::Center);
    QVERIFY(!FontManagerCreateCampaign::styledText(QStringLiteral("Envoyer"), 35, 20).attributesAt(0).font->bold());
    QCOMPARE(FontManagerCreateCampaign::styledText(QStringLiteral("Envoyer"), 10, 20).attributesAt(0),
             TextAttributes());
}

void TestCampaignTextStyles::argumentIsNeverChanged()
{
    const AttributedString original(QStringLiteral("Objet"));
    const AttributedString copy = original;
    FontManagerCreateCampaign::stringWithString(original, 10);
    QCOMPARE(original, copy);
    // The Segoe operations change and answer their argument.
    AttributedString target(QStringLiteral("Merci"));
    AttributedString& answer = FontManagerCreateCampaign::segoePrint(target, false, 12, TextAlignment::Center);
    QCOMPARE(&answer, &target);
    QVERIFY(target.attributesAt(0).font);
    QCOMPARE(target.attributesAt(0).paragraphStyle->alignment, TextAlignment::Center);
}

void TestCampaignTextStyles::recolouredStyles_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("color");
    QTest::newRow("first blue") << 0 << QColor(36, 146, 247);
    QTest::newRow("red 9") << 9 << QColor(225, 51, 78);
    QTest::newRow("last orange") << 14 << QColor(250, 172, 78);
    QTest::newRow("past the end") << 15 << QColor(88, 88, 88);
    QTest::newRow("negative") << -1 << QColor(88, 88, 88);
}

void TestCampaignTextStyles::recolouredStyles()
{
    QFETCH(int, index);
    QFETCH(QColor, color);
    // Whatever colour the base style had, the index decides; the font stays the style's.
    const AttributedString base = FontManager::styledText(QStringLiteral("Ouvertures"), 31);
    const AttributedString coloured = FontColorManager::styledText(QStringLiteral("Ouvertures"), 31, index);
    QCOMPARE(coloured.attributesAt(0).foregroundColor, std::optional<QColor>(color));
    QCOMPARE(coloured.attributesAt(0).font, base.attributesAt(0).font);
    QCOMPARE(FontColorManager::styledText(QStringLiteral("x"), 31, QColor(1, 2, 3)).attributesAt(0).foregroundColor,
             std::optional<QColor>(QColor(1, 2, 3)));
}

QTEST_MAIN(TestCampaignTextStyles)
#include "tst_CampaignTextStyles.moc"
