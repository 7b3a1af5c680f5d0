/*
 * Builds ready-made validators for digit and hex fields and judges the text an edit would leave.
 * Qt hands the proposed text to validate, which passes it to isPartialStringValid; the tests for
 * characters, length and value run in turn and the first failure refuses the edit. The value test
 * reads the number through leadingIntegerValue, which clamps rather than overflows.
 */
#include "ui/kit/PartialFormatter.h"

#include <limits>

PartialFormatter::PartialFormatter(QObject* parent)
    : QValidator(parent)
{
}

PartialFormatter* PartialFormatter::partialFormatterForIntegerValue(QObject* parent)
{
    auto* formatter = new PartialFormatter(parent);
    formatter->setAcceptableCharacterSet(QStringLiteral("0123456789"));
    return formatter;
}

PartialFormatter* PartialFormatter::partialFormatterForHexValue(QObject* parent)
{
    auto* formatter = new PartialFormatter(parent);
    formatter->setAcceptableCharacterSet(QStringLiteral("abcdefABCDEF0123456789"));
    formatter->setMaximumLength(6);
    return formatter;
}

// Empty text passes the character test and the length test, so a field can be cleared. With a
// maximum value of 100, "100" passes and "101" is refused.
bool PartialFormatter::isPartialStringValid(const QString& text) const
{
    if (m_filterCharacterSet) {
        for (const QChar unit : text) {
            if (!m_filterCharacterSet->contains(unit))
                return false;
        }
    }
    if (m_maxLength != 0 && text.size() > m_maxLength)
        return false;
    if (m_maxValue != 0 && leadingIntegerValue(text) > m_maxValue)
        return false;
    return true;
}

std::optional<QString> PartialFormatter::stringForObjectValue(const QVariant& object)
{
    // The stored type must be exactly QString: an int variant gives none, although toString could
    // convert it.
    if (object.metaType().id() == QMetaType::QString)
        return object.toString();
    return std::nullopt;
}

bool PartialFormatter::getObjectValue(QVariant* object, const QString& text)
{
    if (object)
        *object = QString(text);
    return true;
}

qint32 PartialFormatter::leadingIntegerValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate in 64 bits and stop at the 32-bit bounds, so that a long run of digits
    // reads as the largest value rather than wrapping round.
    qint64 value = 0;
    // The negative limit is 2147483648, one more than the positive one, so the smallest 32-bit
    // value can be reached. "99999999999" passes the positive limit at its tenth digit and reads
    // as 2147483647.
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min()) : std::numeric_limits<qint32>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return qint32(negative ? -value : value);
}

QValidator::State PartialFormatter::validate(QString& input, int&) const
{
    // Intermediate is not used: a partly typed text that breaks no limit already counts as
    // acceptable.
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
