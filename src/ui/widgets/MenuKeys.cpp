/*
 * Decides when two menu keys are the same and gives the hashable ones a text. KeyedValues looks up
 * that text first and falls back on keysEqual, so the two must agree.
 */
#include "ui/widgets/MenuKeys.h"

namespace MenuKeys {

bool keysEqual(const QVariant& a, const QVariant& b)
{
    // An invalid key equals only another invalid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

bool containsKey(const QVariantList& keys, const QVariant& key)
{
    for (const QVariant& candidate : keys) {
        if (keysEqual(candidate, key))
            return true;
    }
    return false;
}

std::optional<QString> indexText(const QVariant& key)
{
    // Whole numbers up to 2^53 are exact in every numeric kind keysEqual compares by value.
    constexpr qint64 ExactLimit = qint64(1) << 53;
    switch (key.typeId()) {
    case QMetaType::QString:
        // The prefixes keep the kinds apart: the string "1" gives "s1", the number 1 gives "n1".
        return QStringLiteral("s") + key.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        bool exact = false;
        const qint64 number = key.toLongLong(&exact);
        // The unsigned value is tested by itself because the signed conversion can wrap: 2^64 - 1
        // would come out as -1 and share its text.
        if (!exact || number > ExactLimit || number < -ExactLimit ||
            (key.typeId() == QMetaType::ULongLong && key.toULongLong() > quint64(ExactLimit)))
            return std::nullopt;
        return QStringLiteral("n") + QString::number(number);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = key.toDouble();
        // The range test comes before the cast, which is undefined for larger values, and is
        // written so that NaN fails it. 2.0 gives "n2" like the integer 2; 2.5 gives none.
        if (!(number >= -double(ExactLimit) && number <= double(ExactLimit)) || number != double(qint64(number)))
            return std::nullopt;
        return QStringLiteral("n") + QString::number(qint64(number));
    }
    default:
        return std::nullopt;
    }
}

} // namespace MenuKeys
