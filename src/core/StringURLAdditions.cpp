#include "StringURLAdditions.h"

#include "Functions.h"

#include <QRegularExpression>

namespace StringAdditions {

bool isURLFormat(const QString& text)
{
    static const char* const prefixes[] = {"http://", "https://", "ftp://", "ftps://", "sftp://"};
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

bool isValidURLFormat(const QString& text)
{
    return !text.isEmpty() && Functions::validateURL(text);
}

QString stringByAppendingHttpProtocolIfNotExists(const QString& text)
{
    return isURLFormat(text) ? text : QStringLiteral("http://") + text;
}

QString stringByLinkifyingURLs(const QString& text)
{
    // \w and \b follow Unicode, as in ICU where the pattern comes from. "%%" and
    // "&amp;" inside the classes only repeat or add literal characters.
    static const QRegularExpression expression(
        QStringLiteral(
            R"re((?<!=")\b((http|https):\/\/[\w\-_]+(\.[\w\-_]+)+([\w\-\.,@?^=%%&amp;:/~\+#]*[\w\-\@?^=%%&amp;/~\+#])?))re"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString result = text;
    result.replace(expression, QStringLiteral(R"(<a href="\1" class="linkified">\1</a>)"));
    return result;
}

} // namespace StringAdditions
