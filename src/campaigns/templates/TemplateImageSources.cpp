/*
 * Lists the image sources in an HTML text with one XPath query over the parsed document, and turns
 * local sources into file paths. The functions can be chained: a listed source is tested for being
 * local, and a local one is then converted to a path.
 */
#include "TemplateImageSources.h"

#include "html/HTMLutilsDocument.h"
#include "html/LibxmlTree.h"

#include <QUrl>

namespace TemplateImageSources {

QStringList imageSources(const QString& html)
{
    QStringList sources;
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(html);
    // HTML that cannot be parsed gives an empty list, the same result as HTML without images.
    if (!document)
        return sources;
    const auto nodes = LibxmlTree::select(
        document.get(), "//img | //body[@background] | //table[@background] | //td[@background] | //tr[@background]");
    for (xmlNode* node : nodes) {
        if (LibxmlTree::attribute(node, "name").toLower() == u"tarvonelimage")
            continue;
        const QString raw = LibxmlTree::attribute(node, LibxmlTree::isElement(node, "img") ? "src" : "background");
        QString source = HTMLutils::removeRand(raw);
        source.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        if (!source.isEmpty())
            sources.append(source);
    }
    return sources;
}

bool isLocalFile(const QString& source)
{
    return source.startsWith(u'/') || source.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

QString localPath(const QString& source)
{
    if (source.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        return QUrl(source).toLocalFile();
    // A plain path may carry percent escapes: /a/my%20logo.png becomes /a/my logo.png.
    return QUrl::fromPercentEncoding(source.toUtf8());
}

} // namespace TemplateImageSources
