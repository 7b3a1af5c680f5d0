/*
 * Reads hexadecimal numbers from text, and writes doubles with the interface's own separators
 * through ICU. The scanner uses the digit helper both to accept a prefix and to find where the
 * number ends. The formatting function borrows a formatter cached per thread; the separator texts
 * are compared at each call, so a change of language shows at the next one.
 */
#include "NumberString.h"

#include "IcuSupport.h"
#include "Strings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace NumberString {

int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

std::optional<quint32> scanHex(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // The prefix is skipped only when a digit follows it: "0x1F" gives 31, while "0xg" reads its
    // 0, stops at the x and gives 0.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    constexpr quint64 Largest = std::numeric_limits<quint32>::max();
    quint64 value = 0;
    bool any = false;
    for (; i < text.size() && hexDigitValue(text[i]) >= 0; ++i) {
        // Clamping at each step keeps the next multiplication within 64 bits; "100000000" ends at
        // 4294967295, and later digits are still consumed.
        value = std::min<quint64>(value * 16 + quint64(hexDigitValue(text[i])), Largest);
        any = true;
    }
    return any ? std::optional<quint32>(quint32(value)) : std::nullopt;
}

namespace {

// Building an ICU formatter costs tens of microseconds, and a table formats thousands of
// cells: each thread keeps its own, made again only when the language's separators change.
struct ThousandAndDecimalFormat
{
    QString thousand;
    QString decimal;
    std::unique_ptr<icu::DecimalFormat> format;
};

// The pointer stays owned by this thread's cache and is good until a later call on the same thread
// rebuilds the format.
const icu::DecimalFormat* thousandAndDecimalFormat()
{
    thread_local ThousandAndDecimalFormat cached;
    const QString thousand = Strings::text(QStringLiteral("ThousandSeparator"));
    const QString decimal = Strings::text(QStringLiteral("DecimalSeparator"));
    if (cached.format && cached.thousand == thousand && cached.decimal == decimal)
        return cached.format.get();
    // A failure below leaves the cache empty, so the next call tries again.
    cached.format.reset();
    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status))
        return nullptr;
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, IcuSupport::toIcu(thousand));
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, IcuSupport::toIcu(decimal));
    // The format owns the symbols from here, whether it was made or not.
    auto format = std::make_unique<icu::DecimalFormat>(icu::UnicodeString(u"#,##0.##"), symbols.release(), status);
    if (U_FAILURE(status))
        return nullptr;
    // Ties go to the even digit: 2.125 gives 2.12 and 2.375 gives 2.38.
    format->setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    cached = {thousand, decimal, std::move(format)};
    return cached.format.get();
}

} // namespace

QString stringWithThousandAndDecimalFormat(double number)
{
    const icu::DecimalFormat* format = thousandAndDecimalFormat();
    if (!format)
        return QStringLiteral("0");
    icu::UnicodeString text;
    format->format(number, text);
    const QString result = IcuSupport::fromIcu(text);
    return result.isEmpty() ? QStringLiteral("0") : result;
}

} // namespace NumberString
