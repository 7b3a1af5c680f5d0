#include "HTMLManagerLinks.h"

#include "HTMLutilsDocument.h"
#include "HtmlReferences.h"
#include "LibxmlTree.h"
#include "core/StringAdditions.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace HTMLManager {

namespace {

// Percent escapes decoded as UTF-8; an address whose escapes are not UTF-8 (or not
// escapes at all) is kept as written rather than lost.
QString percentDecoded(const QString& text)
{
    if (!text.contains(u'%'))
        return text;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    return utf8.hasError() ? text : decoded;
}

std::optional<QVariantMap> linkOfElement(const xmlNode* node, LibxmlTree::ElementXPaths& xpaths)
{
    const auto linkRecord = [&xpaths](const QString& href, int kind, const xmlNode* node) {
        return QVariantMap{
            {QStringLiteral("href"), href}, {QStringLiteral("kind"), kind}, {QStringLiteral("xpath"), xpaths.of(node)}};
    };
    // The special links are known by their decoded text; an ordinary address is kept as
    // written, since decoding it changes where it leads ("%26" inside a value is not "&").
    const QString written = HtmlReferences::unescape(LibxmlTree::attribute(node, "href"));
    const QString t = percentDecoded(written);
    const QString u = t.toUpper();
    if (u.contains(u"{$FORWARD}"))
        return linkRecord(t, 4, node);
    if (u.contains(u"{$PRINT}"))
        return linkRecord(t, 5, node);
    if (u == u"{$UNSUBSCRIBEREAL}" || u == u"(($UNSUBSCRIBEREAL))")
        return linkRecord(QStringLiteral("{$UNSUBSCRIBEREAL}"), 19, node);
    if (u.contains(u"{$WEBCOPY}") || u == u"(($WEBCOPY))")
        return linkRecord(QStringLiteral("{$WEBCOPY}"), 20, node);
    QString g = written;
    g.remove(QStringLiteral("about:blank"));
    if (g.isEmpty())
        return std::nullopt;
    if (g.toLower().contains(u"mailto:"))
        return linkRecord(percentDecoded(g), 12, node);
    return linkRecord(g, 3, node);
}

// 1 when the source names a local file (a file URL, or a path that exists), else 2.
int sourceType(const QString& source)
{
    const QUrl url(QString::fromUtf8(QUrl::toPercentEncoding(source, "!#$&'()*+,/:;=?@[]~")), QUrl::StrictMode);
    if (!url.isValid())
        return 2;
    if (url.isLocalFile())
        return 1;
    const QString path = url.path();
    return !path.isEmpty() && QFileInfo::exists(path) ? 1 : 2;
}

std::optional<QString> readUtf8File(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

std::optional<QList<QVariantMap>> linksFromHTML(const QString& html)
{
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> elements = LibxmlTree::select(document.get(), "//a | //area");
    if (elements.isEmpty())
        return std::nullopt;
    QList<QVariantMap> links;
    LibxmlTree::ElementXPaths xpaths;
    for (const xmlNode* element : elements) {
        if (std::optional<QVariantMap> link = linkOfElement(element, xpaths))
            links.append(*link);
    }
    return links;
}

std::optional<QList<QVariantMap>> imagesFromHTML(const QString& html)
{
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> elements = LibxmlTree::select(
        document.get(), "//img | //body[@background] | //table[@background] | //td[@background] | //tr[@background]");
    if (elements.isEmpty())
        return std::nullopt;
    QList<QVariantMap> images;
    for (const xmlNode* element : elements) {
        if (LibxmlTree::attribute(element, "name").toLower() == u"tarvonelimage")
            continue;
        const bool isImage = LibxmlTree::isElement(element, "img");
        QString source = HTMLutils::removeRand(LibxmlTree::attribute(element, isImage ? "src" : "background"));
        source.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (source.isEmpty())
            continue;
        QString original = isImage ? LibxmlTree::attribute(element, "qvsrc") : QString();
        if (original.isEmpty()) {
            // Stored image names carry the original file name after their identifier.
            original = StringAdditions::getOriginalImageNameFromImageName(source.section(u'/', -1));
            if (original.isEmpty())
                original = source;
        }
        images.append({{QStringLiteral("src"), source},
                       {QStringLiteral("qvsrc"), original},
                       {QStringLiteral("sourceType"), sourceType(original)}});
    }
    return images;
}

bool hasModules(const QString& path)
{
    const std::optional<QString> html = readUtf8File(path);
    if (!html)
        return false;
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(*html);
    return LibxmlTree::selectFirst(
               document.get(),
               "//div[@class='module' or @class='module hiddenmodule' or @class='module mobilehiddenmodule']") !=
           nullptr;
}

bool isBodyEmpty(const QString& path)
{
    const std::optional<QString> text = readUtf8File(path);
    return !text || text->isEmpty();
}

} // namespace HTMLManager
