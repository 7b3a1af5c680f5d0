/*
 * Turns loosely typed values into SQL literals, short number texts and French size texts. The
 * number functions first ask ObjectNull whether there is a value, then go through integerValue or
 * booleanValue, so that floating and integer variants are read by one rule. SQL literals that are
 * not numbers end in sqlValueFromString, which does the quoting. Nothing is kept between calls.
 */
#include "CategoriesTODO.h"

#include "DateFormatter.h"
#include "IcuSupport.h"
#include "ObjectNull.h"
#include "TimeZones.h"

#include <unicode/numfmt.h>

#include <cmath>
#include <memory>

namespace {

qint64 integerValue(const QVariant& number)
{
    if (number.typeId() == QMetaType::Double || number.typeId() == QMetaType::Float) {
        const double d = number.toDouble();
        // The fraction is dropped toward zero (2.9 gives 2, -2.9 gives -2); NaN and the
        // infinities, which have no integer value, give 0.
        return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
    }
    return number.toLongLong();
}

bool booleanValue(const QVariant& number)
{
    // Compared before any truncation: 0.5 is true here, though integerValue makes it 0.
    if (number.typeId() == QMetaType::Double || number.typeId() == QMetaType::Float)
        return number.toDouble() != 0.0;
    if (number.typeId() == QMetaType::Bool)
        return number.toBool();
    return number.toLongLong() != 0;
}

QString decimalText(double value)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(IcuSupport::currentLocale(), status));
    // Without an ICU formatter the text still comes out, with exactly two decimals and a point
    // whatever the locale.
    if (U_FAILURE(status) || !format)
        return QString::number(value, 'f', 2);
    format->setMaximumFractionDigits(2);
    icu::UnicodeString text;
    format->format(value, text);
    return IcuSupport::fromIcu(text);
}

} // namespace

QString CategoriesTODO::getStringIntegerNullableFormNumber(const QVariant& number)
{
    return ObjectNull::isNotNull(number) ? QString::number(integerValue(number)) : QStringLiteral("0");
}

QString CategoriesTODO::getStringIntegerFormNumber(const QVariant& number)
{
    return ObjectNull::isNotNull(number) ? QString::number(integerValue(number)) : QString();
}

QString CategoriesTODO::getStringBooleanNullableFormNumber(const QVariant& number)
{
    if (!ObjectNull::isNotNull(number))
        return QString();
    return booleanValue(number) ? QStringLiteral("1") : QStringLiteral("0");
}

QString CategoriesTODO::getStringBooleanFormNumber(const QVariant& number)
{
    return ObjectNull::isNotNull(number) && booleanValue(number) ? QStringLiteral("1") : QStringLiteral("0");
}

QString CategoriesTODO::sqlValueFromNumber(const QVariant& number)
{
    if (!ObjectNull::isNotNull(number))
        return QStringLiteral("NULL");
    // Text that merely looks like a number is quoted too, so the variant's type decides, not its
    // content.
    if (!ObjectNull::isNumber(number))
        return sqlValueFromString(number.toString());
    switch (number.typeId()) {
    case QMetaType::Bool:
        return number.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = number.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("NULL");
        // The fewest digits that read back as the same double: 0.1 stays 0.1. A float is widened
        // first and may show more digits.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // Read unsigned, since values above 9223372036854775807 do not fit the signed branch below.
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(number.toULongLong());
    default:
        return QString::number(number.toLongLong());
    }
}

QString CategoriesTODO::sqlValueFromString(const QString& text)
{
    // Null and empty differ: an empty text that is not null becomes two single quotes.
    if (text.isNull())
        return QStringLiteral("NULL");
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

QString CategoriesTODO::sqlValueFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QStringLiteral("NULL");
    // The offset is quoted in the pattern, hence copied as it stands; it holds because the
    // formatter works in UTC.
    const QString text =
        DateFormatter(QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"), TimeZones::utc()).stringFromDate(date);
    return u'\'' + text + u'\'';
}

QString CategoriesTODO::verboseOctet(qint64 count)
{
    if (count == 0)
        return QStringLiteral("0 Ko");
    if (count < 1024)
        return QStringLiteral("%1 Octet").arg(count);
    // Integer division, so Ko are whole: 1,536 gives 1 Ko. Decimals appear from Mo on: 1,572,864
    // gives k = 1,536, then m = 1.5.
    const float k = float(count / 1024);
    if (k < 1024)
        return QStringLiteral("%1 Ko").arg(decimalText(k));
    const float m = k / 1024;
    if (m < 1024)
        return QStringLiteral("%1 Mo").arg(decimalText(m));
    return QStringLiteral("%1 Go").arg(decimalText(m / 1024));
}
