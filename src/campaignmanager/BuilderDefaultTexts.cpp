/*
 * Both overloads share one scan of the markup and differ only in the lookup they hand it, with or
 * without a language.
 */
#include "BuilderDefaultTexts.h"

#include "core/Strings.h"

#include <QRegularExpression>

#include <functional>

namespace {

QString replaced(const QString& html, const std::function<QString(const QString&)>& text)
{
    // Letters and digits only: a placeholder ends where the markup goes on.
    static const QRegularExpression placeholder(QStringLiteral("KLVR_TXT_([A-Za-z0-9]+)"));
    QString result;
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // With "Hi KLVR_TXT_Title!" this copies the first 3 characters, done then becomes 17, and
        // the "!" is added after the loop.
        result += QStringView(html).mid(done, match.capturedStart() - done);
        result += text(QStringLiteral("BuilderDefault_") + match.captured(1)).toHtmlEscaped();
        done = match.capturedEnd();
    }
    // A match is never empty, so zero here means that no placeholder was found.
    if (done == 0)
        return html;
    result += QStringView(html).mid(done);
    return result;
}

} // namespace

namespace BuilderDefaultTexts {

QString localized(const QString& html)
{
    return replaced(html, [](const QString& key) { return Strings::text(key); });
}

QString localized(const QString& html, const QString& language)
{
    return replaced(html, [&language](const QString& key) { return Strings::text(key, language); });
}

} // namespace BuilderDefaultTexts
