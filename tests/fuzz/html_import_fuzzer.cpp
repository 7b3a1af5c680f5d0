// Fuzz target of the HTML import's clean-up: the input's first line is the page's
// address (a web page's when it is not one; a local page beside a picture when it
// starts with "@"), the rest the page. What must hold: a fetched page brings no local
// file (no "qvsrc", no image source or background naming a local file or left
// relative to the file system's root) in the page its output reads as; a local page
// brings only the picture beside it. And nothing that runs comes in, whatever the page.
#include "html/Html5Document.h"
#include "html/InertDocument.h"
#include "ui/campaign/editmode/HtmlImportCleaner.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// What storing the message would take for a local file: a file address, a path from the
// root of the file system.
bool namesLocalFile(const QString& address)
{
    const QString text = address.trimmed();
    const QUrl url(text);
    return text.startsWith(QStringLiteral("///")) || text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive) ||
           (url.isValid() && (url.isLocalFile() ||
                              (url.isRelative() && text.startsWith(u'/') && !text.startsWith(QStringLiteral("//")))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir work;
    static const QString picture = [] {
        const QString path = work.filePath(QStringLiteral("pic.png"));
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path);
        return path;
    }();
    static const HtmlImportCleaner::LocalImageRule beside = HtmlImportCleaner::imagesInside(work.path());

    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString first = lineEnd < 0 ? QString() : input.left(lineEnd);
    const QString html = lineEnd < 0 ? input : input.mid(lineEnd + 1);
    const bool local = first.startsWith(u'@');
    QUrl base = local ? QUrl::fromLocalFile(work.filePath(QStringLiteral("page.html"))) : QUrl(first);
    if (!local && (!base.isValid() || base.isRelative() || base.isLocalFile()))
        base = QUrl(QStringLiteral("http://shop.example/dir/page.html"));

    const QString cleaned = HtmlImportCleaner::clean(
        html, base, local ? beside : HtmlImportCleaner::LocalImageRule(HtmlImportCleaner::noLocalImage));
    const std::unique_ptr<Html5Document> document = Html5Document::parse(cleaned);
    if (!document)
        return 0;
    for (const Html5Node* element : document->select(QStringLiteral("img, [background], [qvsrc]"))) {
        const std::optional<QString> qvsrc = element->attribute(QStringLiteral("qvsrc"));
        if (!local) {
            check(!qvsrc);
            if (element->name() == u"img") {
                if (const std::optional<QString> source = element->attribute(QStringLiteral("src")))
                    check(!namesLocalFile(*source));
            }
            if (const std::optional<QString> background = element->attribute(QStringLiteral("background")))
                check(!namesLocalFile(*background));
        } else if (qvsrc) {
            check(element->name() == u"img");
            check(QFileInfo(QUrl(*qvsrc).toLocalFile()).canonicalFilePath() == QFileInfo(picture).canonicalFilePath());
        }
    }
    // The page as it reads back holds nothing the editors' views would leave out.
    check(InertDocument::withoutScripts(cleaned).dropped.isEmpty());
    (void)HtmlImportCleaner::clean(cleaned, base, HtmlImportCleaner::noLocalImage);
    return 0;
}
