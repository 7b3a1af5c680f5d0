/*
 * Checks how counts and percentages are written in English and French, with one decimal at most
 * and no misleading 0% or 100%. A percentage can start from two counts or from a stored
 * single-precision rate, and both routes must give the same text. The separators come from a
 * NumberStyle passed in by the caller, which is also compared with the strings tables and with the
 * style of the current interface language.
 */
#include "DateTestSupport.h"

#include "core/InterfaceNumbers.h"
#include "core/NumberText.h"
#include "core/Strings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const NumberStyle English = NumberStyle::forLanguage(u"en");
const NumberStyle French = NumberStyle::forLanguage(u"fr");

} // namespace

// Rounding decides first, then the ends are guarded. 1/16 is 6.25 and goes up to 6.3. 4/10000 is
// 0.04, which would round to 0.0, so it reads as below 0.1. 9995/10000 is 99.95, which would round
// to 100, so it reads as above 99.9, while 99.94 is plainly 99.9. A whole of 0 gives 0%.
TEST(PercentTexts, CountsAndWholeRoundHalfAwayFromZeroAtTheDigitShown)
{
    const struct
    {
        qint64 part;
        qint64 whole;
        const char* english;
        const char* french;
    } cases[] = {
        // The campaign of 7 openers, 3 clickers and 1 opt-out among 1,785 recipients.
        {3, 7, "42.9%", "42,9\u00a0%"},
        {1, 1785, "0.1%", "0,1\u00a0%"},
        {8, 1785, "0.4%", "0,4\u00a0%"},
        // Exact halves go up, never to the even digit, never cut.
        {1, 16, "6.3%", "6,3\u00a0%"}, // 6.25
        {3, 2000, "0.2%", "0,2\u00a0%"}, // 0.15
        {7, 40, "17.5%", "17,5\u00a0%"}, // exactly shown
        {1, 8, "12.5%", "12,5\u00a0%"},
        {5, 10000, "0.1%", "0,1\u00a0%"}, // 0.05
        {1, 3, "33.3%", "33,3\u00a0%"},
        {2, 3, "66.7%", "66,7\u00a0%"},
        // No decimal digit when it is 0.
        {1, 2, "50%", "50\u00a0%"},
        {1785, 1785, "100%", "100\u00a0%"},
        {0, 1785, "0%", "0\u00a0%"},
        // A count that is not 0 never reads 0.
        {1, 100000, "<\u00a00.1%", "<\u00a00,1\u00a0%"},
        {4, 10000, "<\u00a00.1%", "<\u00a00,1\u00a0%"}, // 0.04
        // One rounding only, at the digit shown: 43.54995 is 43.5.
        {449, 1031, "43.5%", "43,5\u00a0%"},
        {1, 2001, "<\u00a00.1%", "<\u00a00,1\u00a0%"}, // 0.049975
        // A count short of the whole never reads 100.
        {9996, 10000, ">\u00a099.9%", ">\u00a099,9\u00a0%"},
        {9995, 10000, ">\u00a099.9%", ">\u00a099,9\u00a0%"}, // 99.95
        {9994, 10000, "99.9%", "99,9\u00a0%"},
        // Nothing to divide by.
        {0, 0, "0%", "0\u00a0%"},
        {5, 0, "0%", "0\u00a0%"},
        // Rates above 100 (clicks per open) keep their separators.
        {123456, 10, "1,234,560%", "1\u00a0234\u00a0560\u00a0%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::percent(c.part, c.whole, English), s(c.english)) << c.part << "/" << c.whole;
        EXPECT_EQ(NumberText::percent(c.part, c.whole, French), s(c.french)) << c.part << "/" << c.whole;
    }
}

TEST(PercentTexts, RatesInPerCentReadAsTheirCountsWouldDespiteSinglePrecision)
{
    // Documents carry rates computed as float(count) / float(whole) * 100: the same
    // figures must come out as from the counts.
    const struct
    {
        qint64 part;
        qint64 whole;
    } counts[] = {{3, 7},
                  {1, 1785},
                  {8, 1785},
                  {1, 16},
                  {3, 2000},
                  {7, 40},
                  {5, 10000},
                  {4, 10000},
                  {1, 100000},
                  {0, 10},
                  {2, 3},
                  {29, 200},
                  {1429, 2859},
                  // Within a rounding of a half, but not on it.
                  {449, 1031},
                  {1, 2001},
                  {9996, 10000},
                  {9995, 10000},
                  {19999, 20000},
                  {10000, 10000}};
    for (const auto& c : counts) {
        // The float may land just beside an exact half, such as 0.15 for 3/2000, and must still
        // round as the half does. The tolerance has to stay small: 449/1031 is about 0.00005 below
        // 43.55, while floats of that size are about 0.000004 apart, so it must not be taken for a
        // half.
        const float rate = float(c.part) / float(c.whole) * 100.0f;
        EXPECT_EQ(NumberText::rateOfPercent(rate), NumberText::rateOf(c.part, c.whole)) << c.part << "/" << c.whole;
        EXPECT_EQ(NumberText::percentOf(double(rate), French), NumberText::percent(c.part, c.whole, French));
    }
    // Neither NaN nor infinity can be rounded to a digit, so both fall back to 0%, like a division
    // by a zero whole.
    EXPECT_EQ(NumberText::percentOf(std::numeric_limits<double>::quiet_NaN(), English), s("0%"));
    EXPECT_EQ(NumberText::percentOf(std::numeric_limits<double>::infinity(), English), s("0%"));
    EXPECT_EQ(NumberText::percentOf(0.001, English), s("<\u00a00.1%"));
}

// The sign stays outside the grouping. The smallest qint64 is included because its magnitude is
// one more than the largest qint64, so negating it before taking the digits would overflow.
TEST(PercentTexts, CountsGroupByThousandsInTheLanguage)
{
    const struct
    {
        qint64 value;
        const char* english;
        const char* french;
    } cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1,000", "1\u00a0000"},
        {1785, "1,785", "1\u00a0785"},
        {98500, "98,500", "98\u00a0500"},
        {1234567, "1,234,567", "1\u00a0234\u00a0567"},
        {-1500, "-1,500", "-1\u00a0500"},
        {std::numeric_limits<qint64>::min(), "-9,223,372,036,854,775,808",
         "-9\u00a0223\u00a0372\u00a0036\u00a0854\u00a0775\u00a0808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::count(c.value, English), s(c.english));
        EXPECT_EQ(NumberText::count(c.value, French), s(c.french));
    }
    // 8/1785 is about 0.448, hence 0.4. The space before the bracket is an ordinary one, while the
    // one before the French percent sign does not break.
    EXPECT_EQ(NumberText::countAndPercent(8, 1785, French), s("8 (0,4\u00a0%)"));
    EXPECT_EQ(NumberText::countAndPercent(1785, 1785, English), s("1,785 (100%)"));
}

// NumberStyle and the strings tables each supply separators, so a change to one must be made in
// the other. A region after a hyphen or underscore is ignored, as is case.
TEST(PercentTexts, LanguageCodesAndTheInterfaceAgreeWithTheStringsTables)
{
    for (const char* code : {"en", "fr"}) {
        const QString language = QString::fromLatin1(code);
        const NumberStyle style = NumberStyle::forLanguage(language);
        // The separators the rest of the interface writes numbers with.
        EXPECT_EQ(style.thousandSeparator, Strings::text(QStringLiteral("ThousandSeparator"), language)) << code;
        EXPECT_EQ(style.decimalSeparator, Strings::text(QStringLiteral("DecimalSeparator"), language)) << code;
        InterfaceLanguage interface(language);
        EXPECT_EQ(InterfaceNumbers::style(), style) << code;
    }
    EXPECT_EQ(NumberStyle::forLanguage(u"fr-FR"), French);
    EXPECT_EQ(NumberStyle::forLanguage(u"fr_CA"), French);
    EXPECT_EQ(NumberStyle::forLanguage(u"FR"), French);
    // Starting with "fr" is not enough: the language part must match whole, and unknown languages
    // get the English style.
    EXPECT_EQ(NumberStyle::forLanguage(u"fry"), English);
    EXPECT_EQ(NumberStyle::forLanguage(u""), English);
    EXPECT_EQ(NumberStyle::forLanguage(u"de"), English);
}
