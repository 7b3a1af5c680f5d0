/*
 * Checks a validator that judges the whole text an edit would leave, first by calling it directly
 * and then through a text field. The table-driven check builds a formatter for each row, sets its
 * limits and puts the same text to both isPartialStringValid() and validate(), which must agree.
 * The field tests type and paste for real, so they also show that a refused edit leaves the old
 * text in place. The rest covers the two static helpers: reading a leading number, on which the
 * maximum rests, and converting between text and object values.
 */
#include "ui/kit/PartialFormatter.h"
#include "ui/kit/TextField.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <limits>

// A slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row.
class TestPartialFormatter : public QObject
{
    Q_OBJECT

private slots:
    void editCheck_data();
    void editCheck();
    void leadingIntegerValue_data();
    void leadingIntegerValue();
    void refusedKeystrokeLeavesTheTextAsItWas();
    void refusedPasteIsRefusedAsAWhole();
    void objectValues();
};

void TestPartialFormatter::editCheck_data()
{
    // kind: "int" (digits), "hex" (hexadecimal digits, 6 at most) or "any" (no set).
    QTest::addColumn<QString>("kind");
    // For both limits 0 means no limit: the hue rows have length 0 and still accept three
    // characters. The hex rows leave this column unused by the check, as their 6 comes from the
    // factory.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Red, green and blue fields: 3 characters, at most 255.
    QTest::newRow("rgb 25") << "int" << 3 << 255 << "25" << true;
    QTest::newRow("rgb 255") << "int" << 3 << 255 << "255" << true;
    // Three characters pass the length, so only the value refuses this one.
    QTest::newRow("rgb 256") << "int" << 3 << 255 << "256" << false;
    QTest::newRow("rgb 1000") << "int" << 3 << 255 << "1000" << false;
    QTest::newRow("rgb -1 (sign outside the set)") << "int" << 3 << 255 << "-1" << false;
    // Empty text has to pass, or the field could not be cleared to type another number.
    QTest::newRow("rgb empty") << "int" << 3 << 255 << "" << true;
    // Leading zeros count towards the length but not the value: 3 characters, value 7.
    QTest::newRow("rgb 007") << "int" << 3 << 255 << "007" << true;
    QTest::newRow("rgb digits with a space") << "int" << 3 << 255 << "1 2" << false;
    // Zoom field: 2 characters, at most 15.
    QTest::newRow("zoom 15") << "int" << 2 << 15 << "15" << true;
    QTest::newRow("zoom 16") << "int" << 2 << 15 << "16" << false;
    QTest::newRow("zoom 100 (too long)") << "int" << 2 << 15 << "100" << false;
    // Hue, saturation.
    QTest::newRow("hue 360") << "int" << 0 << 360 << "360" << true;
    QTest::newRow("hue 361") << "int" << 0 << 360 << "361" << false;
    QTest::newRow("saturation 101") << "int" << 0 << 100 << "101" << false;
    // A value past the 32-bit range reads as the largest value, never as a small one.
    QTest::newRow("huge value") << "int" << 0 << 255 << "4294967296" << false;
    // Fifteen digits are far beyond an int, yet with a maximum of 0 the value is not compared at
    // all.
    QTest::newRow("no limits") << "int" << 0 << 0 << "123456789012345" << true;
    // Hexadecimal field.
    QTest::newRow("hex lower") << "hex" << 6 << 0 << "a1b2c3" << true;
    QTest::newRow("hex upper") << "hex" << 6 << 0 << "A1B2C3" << true;
    QTest::newRow("hex mixed") << "hex" << 6 << 0 << "fFfF00" << true;
    QTest::newRow("hex seventh") << "hex" << 6 << 0 << "a1b2c3d" << false;
    // A prefix is not understood: x is simply no hexadecimal digit.
    QTest::newRow("hex x") << "hex" << 6 << 0 << "0x12" << false;
    QTest::newRow("hex g") << "hex" << 6 << 0 << "12g" << false;
    // Without a set, only the limits count; lengths are in UTF-16 units.
    QTest::newRow("any within length") << "any" << 3 << 0 << "a b" << true;
    // Two letters and one character outside the basic plane make 2 + 2 = 4 units, over the limit
    // of 3.
    QTest::newRow("any surrogate pair counts 2") << "any" << 3 << 0 << QString::fromUtf8("ab\xF0\x9F\x98\x80") << false;
    // The value is read from the start of the text: blanks and sign are passed over, reading stops
    // at p, and 12 is over 10.
    QTest::newRow("any leading value") << "any" << 0 << 10 << " +12px" << false;
    // The text does not begin with a number, so it reads as 0; the 99 further on plays no part.
    QTest::newRow("any no leading digits") << "any" << 0 << 10 << "px99" << true;
}

void TestPartialFormatter::editCheck()
{
    QFETCH(QString, kind);
    QFETCH(int, maxLength);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    std::unique_ptr<PartialFormatter> formatter;
    if (kind == QLatin1String("int")) {
        formatter.reset(PartialFormatter::partialFormatterForIntegerValue());
        // The integer factory sets a character set but no limits; both are added by the row.
        QCOMPARE(formatter->maxLength(), 0);
        QCOMPARE(formatter->maxValue(), 0);
        formatter->setMaximumLength(maxLength);
    } else if (kind == QLatin1String("hex")) {
        formatter.reset(PartialFormatter::partialFormatterForHexValue());
        QCOMPARE(formatter->maxLength(), 6);
    } else {
        formatter = std::make_unique<PartialFormatter>();
        // A null set means that any character may appear.
        QVERIFY(!formatter->filterCharacterSet());
        formatter->setMaximumLength(maxLength);
    }
    formatter->setMaximumValue(maxValue);

    QCOMPARE(formatter->isPartialStringValid(text), accepted);
    int position = int(text.size());
    QString input = text;
    // The answer is Acceptable or Invalid, not Intermediate, so a field using this validator can
    // refuse a keystroke at once.
    QCOMPARE(formatter->validate(input, position), accepted ? QValidator::Acceptable : QValidator::Invalid);
    QCOMPARE(input, text); // never proposes a replacement
}

void TestPartialFormatter::leadingIntegerValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "255" << 255;
    // Blanks and one sign are skipped, then digits are read up to the first other character.
    QTest::newRow("blanks and sign") << "  +12abc" << 12;
    QTest::newRow("negative") << "-7" << -7;
    // Text without digits gives 0, the same as a real zero, so a caller cannot tell the two apart
    // by the result.
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("sign only") << "-" << 0;
    QTest::newRow("empty") << "" << 0;
    // Numbers out of range stop at the limits of int and do not wrap. Wrapped to 32 bits,
    // 4294967296 would become 0 and slip under a maximum of 255.
    QTest::newRow("too large") << "99999999999" << std::numeric_limits<int>::max();
    QTest::newRow("too small") << "-99999999999" << std::numeric_limits<int>::min();
}

void TestPartialFormatter::leadingIntegerValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(PartialFormatter::leadingIntegerValue(text), value);
}

void TestPartialFormatter::refusedKeystrokeLeavesTheTextAsItWas()
{
    TextField field;
    PartialFormatter* formatter = PartialFormatter::partialFormatterForIntegerValue(&field);
    formatter->setMaximumLength(3);
    formatter->setMaximumValue(255);
    field.setValidator(formatter);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));

    // Keys arrive one at a time, and each is judged by the text it would produce: "2", then "25".
    QTest::keyClicks(&field, QStringLiteral("25"));
    QCOMPARE(field.text(), QStringLiteral("25"));
    QTest::keyClicks(&field, QStringLiteral("6")); // 256
    QCOMPARE(field.text(), QStringLiteral("25"));
    // Two separate keystrokes, each refused by the character set.
    QTest::keyClicks(&field, QStringLiteral("a-"));
    QCOMPARE(field.text(), QStringLiteral("25"));
    // The maximum itself is allowed, and the earlier refusals have not blocked the field.
    QTest::keyClicks(&field, QStringLiteral("5"));
    QCOMPARE(field.text(), QStringLiteral("255"));
}

void TestPartialFormatter::refusedPasteIsRefusedAsAWhole()
{
    TextField field;
    // No limits are set, so only the character set can refuse the paste.
    field.setValidator(PartialFormatter::partialFormatterForIntegerValue(&field));
    field.setText(QStringLiteral("7"));
    // With the cursor after the 7, the pastes would make "71 2" and "712".
    field.setCursorPosition(1);

    QGuiApplication::clipboard()->setText(QStringLiteral("1 2"));
    field.paste();
    // The digits are not picked out of the pasted text: one bad character, here the space, turns
    // all of it away.
    QCOMPARE(field.text(), QStringLiteral("7"));

    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    field.paste();
    QCOMPARE(field.text(), QStringLiteral("712"));
}

void TestPartialFormatter::objectValues()
{
    QCOMPARE(PartialFormatter::stringForObjectValue(QStringLiteral("12")),
             std::optional<QString>(QStringLiteral("12")));
    // Only a variant holding a string gives text. The number 12 gives nothing, although QVariant
    // itself could convert it.
    QCOMPARE(PartialFormatter::stringForObjectValue(12), std::nullopt);
    QCOMPARE(PartialFormatter::stringForObjectValue(QVariant()), std::nullopt);

    QVariant object;
    // The text becomes the value as it is; "ff" is not turned into a number.
    QVERIFY(PartialFormatter::getObjectValue(&object, QStringLiteral("ff")));
    QCOMPARE(object, QVariant(QStringLiteral("ff")));
    // The output pointer may be null when the caller wants only the verdict.
    QVERIFY(PartialFormatter::getObjectValue(nullptr, QStringLiteral("ff")));
}

QTEST_MAIN(TestPartialFormatter)
#include "tst_PartialFormatter.moc"
