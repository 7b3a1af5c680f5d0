#include "NumberString.h"

#include "IcuSupport.h"
#include "Strings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>

namespace NumberString {

QString stringWithThousandAndDecimalFormat(double number)
{
    UErrorCode status = U_ZERO_ERROR;
    auto* symbols = new icu::DecimalFormatSymbols(icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) {
        delete symbols;
        return QStringLiteral("0");
    }
    symbols->setSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol,
                       IcuSupport::toIcu(Strings::text(QStringLiteral("ThousandSeparator"))));
    symbols->setSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol,
                       IcuSupport::toIcu(Strings::text(QStringLiteral("DecimalSeparator"))));
    icu::DecimalFormat format(icu::UnicodeString(u"#,##0.##"), symbols, status);
    if (U_FAILURE(status))
        return QStringLiteral("0");
    format.setRoundingMode(icu::DecimalFormat::kRoundHalfEven);
    icu::UnicodeString text;
    format.format(number, text);
    const QString result = IcuSupport::fromIcu(text);
    return result.isEmpty() ? QStringLiteral("0") : result;
}

} // namespace NumberString
