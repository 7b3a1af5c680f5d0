#include "HtmlImportCleaner.h"

#include "core/Log.h"
#include "core/UUIDShort.h"
#include "html/Html5Document.h"
#include "html/InertDocument.h"
#include "html/PictureReferences.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString decoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The absolute address of a reference against the base, escapes removed; nothing when
// it cannot be resolved. A reference written with backslashes (pages made on
// Windows) is read with slashes when the base is a local folder.
std::optional<QString> resolved(const QString& reference, const QUrl& baseUrl)
{
    QString text = reference.trimmed();
    if (text.isEmpty())
        return decoded(QString::fromUtf8(baseUrl.toEncoded()));
    if (baseUrl.isLocalFile())
        text.replace(u'\\', u'/');
    const QUrl relative = QUrl::fromEncoded(QUrl::toPercentEncoding(text, "!#$&'()*+,/:;=?@[]~%"), QUrl::TolerantMode);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl absolute = baseUrl.resolved(relative);
    if (!absolute.isValid() || absolute.isRelative())
        return std::nullopt;
    return decoded(QString::fromUtf8(absolute.toEncoded()));
}

bool isLocal(const QString& address)
{
    return address.startsWith(QStringLiteral("file:///")) || address.startsWith(QStringLiteral("///")) ||
           address.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive);
}

void cleanImage(Html5Node& image, const QUrl& baseUrl, const HtmlImportCleaner::LocalImageRule& acceptLocalImage)
{
    const std::optional<QString> source = image.attribute(QStringLiteral("src"));
    if (!source)
        return;
    const std::optional<QString> address = resolved(*source, baseUrl);
    if (!address) {
        // Left as written, a source the page's address cannot resolve could still name
        // a local file when the message's images are stored.
        QV_LOG_WARN("HTML import : the image %1 is left out: its address cannot be resolved", *source);
        image.removeAttribute(QStringLiteral("src"));
        return;
    }
    // A source naming a local file stays one, whatever the page's address.
    const QString raw = source->trimmed();
    const bool namesLocalFile =
        raw.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) || raw.startsWith(QStringLiteral("///"));
    if (namesLocalFile && !isLocal(*address)) {
        QV_LOG_WARN("HTML import : the local image %1 is left out", raw);
        image.removeAttribute(QStringLiteral("src"));
        return;
    }
    if (!isLocal(*address)) {
        image.setAttribute(QStringLiteral("src"), *address);
        return;
    }
    const QString fileUrl = address->startsWith(QStringLiteral("///")) ? QStringLiteral("file:") + *address : *address;
    const QString localPath = QUrl(fileUrl).toLocalFile();
    if (localPath.isEmpty() || !acceptLocalImage || !acceptLocalImage(localPath)) {
        QV_LOG_WARN("HTML import : the local image %1 is left out", fileUrl);
        image.removeAttribute(QStringLiteral("src"));
        return;
    }
    QString name = QFileInfo(localPath).fileName();
    if (name == *source)
        name = name.mid(name.lastIndexOf(u'\\') + 1);
    image.setAttribute(QStringLiteral("qvsrc"), QStringLiteral("file://") + localPath);
    image.setAttribute(QStringLiteral("src"), QStringLiteral("obj-%1-%2").arg(UUIDShort::UUIDShortString(), name));
}

// A background picture is copied in like an image when the message is stored: a local
// one comes in only under the caller's rule, and one that cannot be resolved not at all.
void cleanBackground(Html5Node& element, const QUrl& baseUrl, const HtmlImportCleaner::LocalImageRule& acceptLocalImage)
{
    const QString name = QStringLiteral("background");
    const std::optional<QString> value = element.attribute(name);
    if (!value)
        return;
    std::optional<QString> address = resolved(*value, baseUrl);
    // A value naming a local file stays one, whatever the page's address.
    const QString raw = value->trimmed();
    if (address && !isLocal(*address) &&
        (raw.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) || raw.startsWith(QStringLiteral("///"))))
        address.reset();
    if (address && !isLocal(*address)) {
        element.setAttribute(name, *address);
        return;
    }
    if (address) {
        const QString fileUrl =
            address->startsWith(QStringLiteral("///")) ? QStringLiteral("file:") + *address : *address;
        const QString localPath = QUrl(fileUrl).toLocalFile();
        if (!localPath.isEmpty() && acceptLocalImage && acceptLocalImage(localPath)) {
            element.setAttribute(name, *address);
            return;
        }
    }
    QV_LOG_WARN("HTML import : the background picture %1 is left out", *value);
    element.removeAttribute(name);
}

// A picture named by a style, an Outlook source or the markup of a conditional
// comment: resolved as an image's source is, a local one given as its file address,
// which storing the message takes in under an object name. What cannot be resolved,
// or names a local file the rule refuses, loses its address.
std::optional<QString> importedPicture(const PictureReferences::Reference& reference, const QUrl& baseUrl,
                                       const HtmlImportCleaner::LocalImageRule& acceptLocalImage)
{
    // The document's own background attributes are resolved with its elements.
    if (reference.kind == PictureReferences::Kind::Background && !reference.inConditionalComment)
        return std::nullopt;
    const QString raw = reference.address.trimmed();
    if (raw.isEmpty())
        return std::nullopt;
    const QUrl written(raw);
    // An address with a scheme of its own (the web, data:) stays as written.
    if (!written.scheme().isEmpty() && written.scheme().size() > 1 &&
        written.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::optional<QString> address = resolved(raw, baseUrl);
    const bool namesLocalFile =
        raw.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) || raw.startsWith(QStringLiteral("///"));
    if (address && !isLocal(*address) && !namesLocalFile)
        return QString::fromUtf8(QUrl(*address).toEncoded());
    if (address && isLocal(*address)) {
        const QString fileUrl =
            address->startsWith(QStringLiteral("///")) ? QStringLiteral("file:") + *address : *address;
        const QString localPath = QUrl(fileUrl).toLocalFile();
        if (!localPath.isEmpty() && acceptLocalImage && acceptLocalImage(localPath))
            return QStringLiteral("file://") + localPath;
    }
    QV_LOG_WARN("HTML import : the picture %1 is left out", raw);
    return QString();
}

// A link of a fetched page is made absolute against the page's address, where its
// reader would have followed it. A link of a local page that names no scheme
// ("offers.html", "#top", a placeholder of the tool it was made with) is kept as
// written: against the page's folder it would name a file of the sender's disk, which
// opens nothing for a recipient; the links check names it before the send.
void resolveLink(Html5Node& element, const QString& name, const QUrl& baseUrl)
{
    const std::optional<QString> value = element.attribute(name);
    if (!value || baseUrl.isLocalFile())
        return;
    if (const std::optional<QString> address = resolved(*value, baseUrl))
        element.setAttribute(name, *address);
}

} // namespace

namespace HtmlImportCleaner {

QString clean(const QString& html, const QUrl& baseUrl, const LocalImageRule& acceptLocalImage)
{
    QString text = html;
    text.remove(u'\r');
    const std::unique_ptr<Html5Document> document = Html5Document::parse(text);
    if (!document)
        return InertDocument::withoutScripts(text).html;
    // What would run in a reader's mail program or in the web copy never comes in.
    const QStringList dropped = InertDocument::removeScripts(document->document());
    if (!dropped.isEmpty())
        QV_LOG_WARN("HTML import : left out of the page: %1", dropped.join(QStringLiteral(", ")));
    // The page's own "qvsrc" would name the file that storing the message copies in:
    // only the local images accepted below get one.
    for (Html5Node* element : document->select(QStringLiteral("[qvsrc]")))
        element->removeAttribute(QStringLiteral("qvsrc"));
    for (Html5Node* element : document->select(QStringLiteral("img, [background]"))) {
        if (element->name() == u"img")
            cleanImage(*element, baseUrl, acceptLocalImage);
        if (element->attribute(QStringLiteral("background")))
            cleanBackground(*element, baseUrl, acceptLocalImage);
    }
    for (Html5Node* link : document->select(QStringLiteral("a, area")))
        resolveLink(*link, QStringLiteral("href"), baseUrl);
    // The pictures the elements above do not name: styles' and Outlook's.
    QString out =
        PictureReferences::rewriteMarkup(document->innerHtml(), [&](const PictureReferences::Reference& reference) {
            return importedPicture(reference, baseUrl, acceptLocalImage);
        });
    // Odd tag and attribute names ("<td'", a name holding a quote) can be written out so
    // that the text reads back as other elements and attributes, a "qvsrc" among them.
    // The text is read back and what it would bring in checked again, until it reads
    // back as written.
    for (int pass = 0;; ++pass) {
        const std::unique_ptr<Html5Document> reread = Html5Document::parse(out);
        if (!reread)
            break;
        if (pass == 4) {
            // Still not read back as written: only the page's text comes in, as text.
            QV_LOG_WARN("HTML import : the page does not read back as written; its text only is kept");
            return QStringLiteral("<html><head></head><body><pre>") + out.toHtmlEscaped() +
                   QStringLiteral("</pre></body></html>");
        }
        InertDocument::removeScripts(reread->document());
        for (Html5Node* element : reread->select(QStringLiteral("[qvsrc]"))) {
            const QString path = QUrl(element->attribute(QStringLiteral("qvsrc")).value_or(QString())).toLocalFile();
            if (element->name() != u"img" || path.isEmpty() || !acceptLocalImage || !acceptLocalImage(path))
                element->removeAttribute(QStringLiteral("qvsrc"));
        }
        for (Html5Node* element : reread->select(QStringLiteral("img, [background]"))) {
            for (const QString& name : {QStringLiteral("src"), QStringLiteral("background")}) {
                const QString value = element->attribute(name).value_or(QString()).trimmed();
                if (value.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) ||
                    value.startsWith(QStringLiteral("///")) || value.startsWith(u'/') || value.startsWith(u'\\')) {
                    const QString path = QUrl(value.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)
                                                  ? value
                                                  : QStringLiteral("file://") + value)
                                             .toLocalFile();
                    if (path.isEmpty() || !acceptLocalImage || !acceptLocalImage(path))
                        element->removeAttribute(name);
                }
            }
        }
        const QString again = reread->innerHtml();
        if (again == out)
            break;
        out = again;
    }
    return out;
}

LocalImageRule imagesInside(const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return [canonicalFolder](const QString& localPath) {
        const QString canonical = QFileInfo(localPath).canonicalFilePath();
        if (canonicalFolder.isEmpty() || canonical.isEmpty() ||
            !canonical.startsWith(canonicalFolder + QLatin1Char('/')))
            return false;
        QImageReader reader(canonical);
        return reader.canRead();
    };
}

} // namespace HtmlImportCleaner
