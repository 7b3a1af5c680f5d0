#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Cleans the HTML of an imported page before it becomes a send's code-editor message:
// what runs or embeds other documents is left out (InertDocument::withoutScripts, as in
// the editors' views), image sources and background images are made absolute against
// the page's address, so are the links of a fetched page (those of a local page stay as
// written), and local images are given object names ("obj-<new id>-<file name>") with
// their file address kept in `qvsrc`, so that storing the message copies them in. The
// other pictures a page names (backgrounds, styles' url(), Outlook's VML sources, the
// markup of conditional comments) are resolved the same way; a local one is given as
// its file address, which storing the message takes in under an object name.
//
// Which local images may come in is the caller's rule (`acceptLocalImage`, given the
// local path): a page fetched from the web may bring none; a local page only the
// images beside it. A refused local image loses its source and is logged. Any thread.
namespace HtmlImportCleaner {

using LocalImageRule = std::function<bool(const QString& localPath)>;

QString clean(const QString& html, const QUrl& baseUrl, const LocalImageRule& acceptLocalImage);

// The rule of a local page in `folder`: images inside the folder (or below it) that
// can be decoded as pictures.
LocalImageRule imagesInside(const QString& folder);
// The rule of a fetched page: no local image at all.
inline bool noLocalImage(const QString&)
{
    return false;
}

} // namespace HtmlImportCleaner
