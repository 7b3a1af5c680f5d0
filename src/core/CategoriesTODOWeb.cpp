/*
 * Sorts and checks addresses by their text alone, without any network access. Each function stands
 * by itself, and the patterns are built once, at the first call.
 */
#include "CategoriesTODO.h"

#include <QRegularExpression>

int CategoriesTODO::linkKindWithURL(const QString& url)
{
    // Table order decides, not the place in the address: a twitter address with "facebook" in its
    // query gives Facebook. Words match anywhere, even inside longer ones.
    static const std::pair<const char*, LinkKind> words[] = {
        {"facebook", Facebook}, {"twitter", Twitter},   {"google", GooglePlus}, {"linkedin", LinkedIn},
        {"viadeo", Viadeo},     {"netvibes", Netvibes}, {"mailto", MailTo},     {"rss", Rss},
        {"youtu", YouTube},     {"flickr", Flickr},     {"myspace", MySpace},   {"pinterest", Pinterest},
    };
    const QString lower = url.toLower();
    for (const auto& [word, kind] : words) {
        if (lower.contains(QLatin1String(word)))
            return kind;
    }
    return Click;
}

bool CategoriesTODO::isValidURL(const QString& text)
{
    // What a link detector recognises as a single link spanning the whole text.
    static const QString host = QStringLiteral(R"((?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+\p{L}{2,})");
    static const QRegularExpression withScheme(
        QStringLiteral(R"(^[A-Za-z][A-Za-z0-9+.-]*://(?:[^\s/?#@]+@)?[^\s/?#@]+(?:[/?#]\S*)?$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bareHost(QStringLiteral(R"(^%1(?::\d{1,5})?(?:[/?#]\S*)?$)").arg(host),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression email(QStringLiteral(R"re(^(?:mailto:)?[^\s@<>()",;:]+@%1$)re").arg(host),
                                          QRegularExpression::UseUnicodePropertiesOption |
                                              QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty())
        return false;
    return withScheme.match(text).hasMatch() || bareHost.match(text).hasMatch() || email.match(text).hasMatch();
}

QString CategoriesTODO::littleURLCheck(const QString& text)
{
    if (!text.contains(QLatin1String("://")) && !text.contains(QLatin1String("mailto:")) && text.size() > 2)
        return QStringLiteral("http://") + text;
    return text;
}
