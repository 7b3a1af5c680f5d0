/*
 * Passes each number on to NumberText with the style of the interface's language, which is asked
 * for again at every call: nothing is kept here.
 */
#include "InterfaceNumbers.h"

#include "Strings.h"

namespace InterfaceNumbers {

NumberStyle style()
{
    return NumberStyle::forLanguage(Strings::language());
}

QString count(qint64 value)
{
    return NumberText::count(value, style());
}

QString percent(qint64 part, qint64 whole)
{
    return NumberText::percent(part, whole, style());
}

QString percentOf(double percent)
{
    return NumberText::percentOf(percent, style());
}

QString countAndPercent(qint64 part, qint64 whole)
{
    return NumberText::countAndPercent(part, whole, style());
}

} // namespace InterfaceNumbers
