#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

// Null tests that treat the null placeholder of decoded data (a QVariant holding
// nullptr, a JSON null) like a missing value.
namespace ObjectNull {

// True for a value holding a number, as decoded data gives them: a boolean, an integer
// of any width (the char types included: they are one-byte integers) or a floating
// point number. A character (QChar), a text and a date are not numbers.
inline bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

inline bool isNotNull(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

inline bool isNotNull(const QJsonValue& value)
{
    return !value.isNull() && !value.isUndefined();
}

inline bool isNotNull(const QString& text)
{
    return !text.isNull();
}

// Not null, and not an empty text.
inline bool isNotNullOrEmpty(const QVariant& value)
{
    if (!isNotNull(value))
        return false;
    if (value.typeId() == QMetaType::QString)
        return !value.toString().isEmpty();
    return true;
}

inline bool isNotNullOrEmpty(const QJsonValue& value)
{
    if (!isNotNull(value))
        return false;
    return !value.isString() || !value.toString().isEmpty();
}

inline bool isNotNullOrEmpty(const QString& text)
{
    return !text.isEmpty();
}

} // namespace ObjectNull
