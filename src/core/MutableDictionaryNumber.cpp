/*
 * Adds to a number held in a variant map: the helper reduces both operands to 64-bit integers, and
 * the public function stores their sum or, when either is not a number, replaces the entry.
 */
#include "MutableDictionaryNumber.h"

#include "ObjectNull.h"

#include <cmath>

namespace MutableDictionaryNumber {
namespace {

// Truncates toward zero (QVariant's own conversion rounds).
qint64 integerValue(const QVariant& value)
{
    // Each operand is truncated before the addition, so 2.9 plus 2.9 stores 4; NaN and the
    // infinities count as 0.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
    }
    return value.toLongLong();
}

} // namespace

void incNumberForKey(QVariantMap& dictionary, const QString& key, const QVariant& withValue)
{
    const auto it = dictionary.constFind(key);
    if (it != dictionary.cend() && ObjectNull::isNumber(*it) && ObjectNull::isNumber(withValue))
        dictionary.insert(key, QVariant::fromValue<qint64>(integerValue(*it) + integerValue(withValue)));
    else
        dictionary.insert(key, withValue);
}

} // namespace MutableDictionaryNumber
