/*
 * Builds the text of a script call and runs it later through a callback the caller supplies. Each
 * argument becomes a quoted literal, the literals are joined with commas behind the function name,
 * and the finished text is handed over from a zero-delay timer.
 */
#include "HTMLutilsScript.h"

#include <QTimer>

namespace HTMLutils {

namespace {

// Works one UTF-16 unit at a time and adds the outer quotes itself; an empty text gives just the
// two quotes.
QString scriptString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default: {
            // Controls, the two line separators scripts once rejected in strings, and
            // lone surrogates are written as escapes.
            const bool loneSurrogate =
                (c.isHighSurrogate() && !(i + 1 < text.size() && text[i + 1].isLowSurrogate())) ||
                (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029 || loneSurrogate)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
        }
    }
    return out + u'"';
}

} // namespace

QString javascriptCallText(const QString& functionName, const QStringList& arguments)
{
    QStringList encoded;
    encoded.reserve(arguments.size());
    for (const QString& argument : arguments)
        encoded.append(scriptString(argument));
    return functionName + u'(' + encoded.join(u',') + QStringLiteral(");");
}

void stringOfJavascriptFunctionWithName(const QString& functionName, const QStringList& arguments,
                                        const std::function<void(const QString& script)>& evaluate)
{
    if (!evaluate)
        return;
    const QString script = javascriptCallText(functionName, arguments);
    // The lambda holds copies of the callback and the text, because the caller's references may be
    // gone when the timer fires.
    QTimer::singleShot(0, [evaluate, script] { evaluate(script); });
}

} // namespace HTMLutils
