/*
 * Checks how numbers, byte sizes, dates and SQL values are turned into text, and how hexadecimal
 * text is read back. Tables pair an input with the text expected. Interface language and default
 * time zone are set through objects local to a block or test, because the formatting calls read
 * them from surrounding state rather than from arguments.
 */
#include "DateTestSupport.h"

#include "core/CategoriesTODO.h"
#include "core/Functions.h"
#include "core/MutableDictionaryNumber.h"
#include "core/NumberString.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Trailing zero decimals are dropped, so 12.0 gives 12 and -1234.5 keeps one digit. A tie at the
// third decimal goes to the even digit: 2.125 becomes 2.12, 2.135 becomes 2.14.
TEST(NumberTexts, ThousandsAndTwoDecimalsWithTheInterfaceSeparators)
{
    {
        InterfaceLanguage language(QStringLiteral("en"));
        const struct
        {
            double number;
            const char* text;
        } cases[] = {
            {0, "0"},
            {0.5, "0.5"},
            {999, "999"},
            {1000, "1,000"},
            {1234567.891, "1,234,567.89"},
            {-1234.5, "-1,234.5"},
            {2.125, "2.12"},
            {2.135, "2.14"},
            {12.0, "12"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(NumberString::stringWithThousandAndDecimalFormat(c.number), s(c.text)) << c.number;
    }
    {
        InterfaceLanguage language(QStringLiteral("fr"));
        EXPECT_EQ(NumberString::stringWithThousandAndDecimalFormat(1234567.5), s("1\u00a0234\u00a0567,5"));
    }
}

// The first value for a key is stored as given, but adding to an existing one drops the fraction:
// 2 and then 3.7 give 5, not 5.7 or 6. A text that is no number contributes nothing.
TEST(NumberTexts, CountersAddAsIntegers)
{
    QVariantMap counters;
    MutableDictionaryNumber::incNumberForKey(counters, s("opens"), 2);
    EXPECT_EQ(counters.value(s("opens")).toLongLong(), 2);
    MutableDictionaryNumber::incNumberForKey(counters, s("opens"), 3.7);
    EXPECT_EQ(counters.value(s("opens")).toLongLong(), 5);
    MutableDictionaryNumber::incNumberForKey(counters, s("clicks"), 3.7);
    EXPECT_DOUBLE_EQ(counters.value(s("clicks")).toDouble(), 3.7); // stored unchanged
    counters.insert(s("label"), s("text"));
    MutableDictionaryNumber::incNumberForKey(counters, s("label"), 4);
    EXPECT_EQ(counters.value(s("label")), QVariant(4));
}

// Sizes are cut to whole units, not rounded: 1048575 is one byte short of 1024 KB and gives 1023.
// Megabytes are the largest unit here, so 5 times 1024 MB reads 5120. Both 0 and 1 take the
// singular.
TEST(NumberTexts, FileSizesInWholeUnits)
{
    const struct
    {
        quint64 size;
        int count;
        const char* unit;
    } cases[] = {
        {0, 0, "Byte"},
        {1, 1, "Byte"},
        {2, 2, "Bytes"},
        {1023, 1023, "Bytes"},
        {1024, 1, "KiloByte"},
        {1536, 1, "KiloByte"},
        {1048575, 1023, "KiloByte"},
        {1048576, 1, "MegaByte"},
        {5368709120ULL, 5120, "MegaByte"},
    };
    for (const char* language : {"en", "fr"}) {
        // The expected label is looked up in the same language as the call, so the loop checks the
        // count and the chosen unit, not the wording.
        InterfaceLanguage interface(QString::fromLatin1(language));
        for (const auto& c : cases)
            EXPECT_EQ(Functions::fancyFilesizeWithSize(c.size),
                      QStringLiteral("%1 %2").arg(c.count).arg(Strings::text(QString::fromLatin1(c.unit))))
                << c.size;
    }
    InterfaceLanguage interface(QStringLiteral("en"));
    EXPECT_EQ(Functions::fancyFilesizeWithSize(1536), s("1 KB"));
}

// Zero is given in Ko, while 1 to 1023 and negative values stay in Octet. Kilobytes are cut to
// whole numbers, so 1536 gives 1, but larger units show a decimal.
TEST(NumberTexts, FrenchByteSizes)
{
    EXPECT_EQ(CategoriesTODO::verboseOctet(0), s("0 Ko"));
    EXPECT_EQ(CategoriesTODO::verboseOctet(1), s("1 Octet"));
    EXPECT_EQ(CategoriesTODO::verboseOctet(1023), s("1023 Octet"));
    EXPECT_EQ(CategoriesTODO::verboseOctet(-5), s("-5 Octet"));
    EXPECT_EQ(CategoriesTODO::verboseOctet(1536), s("1 Ko"));
    EXPECT_EQ(CategoriesTODO::verboseOctet(1048575), s("1023 Ko"));
    // Decimals use the current locale's separator.
    static const QRegularExpression oneAndAHalf(QStringLiteral("^1\\D5 (Mo|Go)$"));
    // 1572864 is 1.5 times 1048576. The pattern accepts either unit, so the ending is checked
    // apart.
    EXPECT_TRUE(oneAndAHalf.match(CategoriesTODO::verboseOctet(1572864)).hasMatch())
        << CategoriesTODO::verboseOctet(1572864).toStdString();
    EXPECT_TRUE(CategoriesTODO::verboseOctet(1572864).endsWith(s(" Mo")));
    EXPECT_TRUE(oneAndAHalf.match(CategoriesTODO::verboseOctet(1610612736)).hasMatch());
    EXPECT_TRUE(CategoriesTODO::verboseOctet(1610612736).endsWith(s(" Go")));
}

// In March, Paris is one hour ahead of UTC and Kolkata five and a half, so 09:05 reads 10:05 and
// 14:35. An invalid zone falls back to the default one.
TEST(NumberTexts, FancyDatesInTheDefaultOrGivenZone)
{
    InterfaceLanguage language(QStringLiteral("fr"));
    DefaultTimeZone zone("Europe/Paris");
    EXPECT_EQ(Functions::fancyDateWithDate(utcDate(2015, 3, 7, 9, 5)), s("07/03/2015 10:05"));
    EXPECT_EQ(Functions::fancyDateWithDateWithTimeZone(utcDate(2015, 3, 7, 9, 5), QTimeZone("Asia/Kolkata")),
              s("07/03/2015 14:35"));
    EXPECT_EQ(Functions::fancyDateWithDateWithTimeZone(utcDate(2015, 3, 7, 9, 5), QTimeZone()), s("07/03/2015 10:05"));
    EXPECT_TRUE(Functions::fancyDateWithDate(QDateTime()).isEmpty());
    // isEmpty is also true of a null QString, so this check is what tells an empty text from a
    // null one.
    EXPECT_FALSE(Functions::fancyDateWithDate(QDateTime()).isNull());
}

// A missing number gives 0, a null QString or NULL depending on the function, so one cannot
// replace another without changing what a missing value becomes.
TEST(SqlLiterals, NumbersAndBooleans)
{
    const QVariant none;
    // A variant holding nullptr has a type and is valid, yet isNull is true, so testing isValid
    // alone would miss it.
    const QVariant placeholder = QVariant::fromValue(nullptr);
    EXPECT_EQ(CategoriesTODO::getStringIntegerNullableFormNumber(none), s("0"));
    EXPECT_EQ(CategoriesTODO::getStringIntegerNullableFormNumber(placeholder), s("0"));
    EXPECT_EQ(CategoriesTODO::getStringIntegerNullableFormNumber(QVariant::fromValue<qint64>(9000000000)),
              s("9000000000"));
    EXPECT_TRUE(CategoriesTODO::getStringIntegerFormNumber(none).isNull());
    EXPECT_EQ(CategoriesTODO::getStringIntegerFormNumber(-3.9), s("-3"));
    EXPECT_TRUE(CategoriesTODO::getStringBooleanNullableFormNumber(none).isNull());
    EXPECT_EQ(CategoriesTODO::getStringBooleanNullableFormNumber(true), s("1"));
    EXPECT_EQ(CategoriesTODO::getStringBooleanNullableFormNumber(0), s("0"));
    EXPECT_EQ(CategoriesTODO::getStringBooleanFormNumber(none), s("0"));
    EXPECT_EQ(CategoriesTODO::getStringBooleanFormNumber(7), s("1"));

    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(none), s("NULL"));
    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(12), s("12"));
    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(1.5), s("1.5"));
    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(0.1), s("0.1"));
    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(true), s("1"));
    // Not a number: written as a quoted text, never as raw SQL.
    EXPECT_EQ(CategoriesTODO::sqlValueFromNumber(s("1; DROP TABLE x")), s("'1; DROP TABLE x'"));
}

// Doubling keeps a quote inside the text from ending the literal: in the last case two quotes
// become four, and the enclosing pair makes six. A null text becomes NULL without quotes.
TEST(SqlLiterals, TextsDoubleTheirQuotes)
{
    const struct
    {
        QString text;
        QString literal;
    } cases[] = {
        {QString(), s("NULL")},
        {s(""), s("''")},
        {s("plain"), s("'plain'")},
        {s("O'Brien"), s("'O''Brien'")},
        {s("x'); DELETE FROM t; --"), s("'x''); DELETE FROM t; --'")},
        {s("''"), s("''''''")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CategoriesTODO::sqlValueFromString(c.text), c.literal) << c.text.toStdString();
}

// The default zone is five and a half hours ahead, so a conversion to local time would show as
// 14:35:03.
TEST(SqlLiterals, DatesInUtc)
{
    DefaultTimeZone zone("Asia/Kolkata");
    EXPECT_EQ(CategoriesTODO::sqlValueFromDate(utcDate(2015, 3, 7, 9, 5, 3)), s("'2015-03-07 09:05:03 +0000'"));
    EXPECT_EQ(CategoriesTODO::sqlValueFromDate(QDateTime()), s("NULL"));
}

// The one hexadecimal scanner of the colour readers (graphics and HTML).
TEST(HexScanner, ReadsAsAScannerDoes)
{
    const struct
    {
        const char* text;
        // The optional keeps a scanned 0 apart from no number: "0x" gives 0, "zz" gives nothing.
        std::optional<quint32> value;
    } cases[] = {
        {"ff", 0xff},
        {"FF", 0xff},
        {"  1a", 0x1a},
        {"0x1F", 0x1f},
        {"0X1f", 0x1f},
        {"0x", 0}, // the "0" is the number; "x" ends it
        {"12zz", 0x12}, // digits up to the first other character
        {"zz", std::nullopt}, // no digit
        {"", std::nullopt},
        {"-1", std::nullopt}, // no sign
        {"123456789", 0xffffffffu}, // saturates
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberString::scanHex(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(NumberString::hexDigitValue(u'g'), -1);
    EXPECT_EQ(NumberString::hexDigitValue(u'b'), 11);
}
