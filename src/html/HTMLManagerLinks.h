#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the link and image tables of a content are built from: every link of a message
// with its activity kind and location, every image with its source, original source
// and whether that is a local file. Stateless; any thread.
namespace HTMLManager {

// One record per a or area element with an address, in document order: "href" (the
// placeholders "{$UNSUBSCRIBEREAL}" and "{$WEBCOPY}" for those links), "kind" (3
// click, 4 forward, 5 print, 12 mailto, 19 unsubscribe, 20 web copy) and "xpath"
// (LibxmlTree::elementXPath). Nothing when the HTML has no a or area element.
std::optional<QList<QVariantMap>> linksFromHTML(const QString& html);
// One record per image (img, or body, table, tr and td with a background) with a
// source, in document order: "src" (without its cache-busting suffix, "&amp;" read as
// "&"), "qvsrc" (the original source) and "sourceType" (1 local file, 2 otherwise).
// The builder's own tarvonelimage images are left out. Nothing when there is no
// candidate.
std::optional<QList<QVariantMap>> imagesFromHTML(const QString& html);
// Whether the HTML file holds a builder module; false for an empty path or an
// unreadable file.
bool hasModules(const QString& path);
// Whether the path is empty or the file is missing, unreadable or empty. Markup alone
// is not empty.
bool isBodyEmpty(const QString& path);

} // namespace HTMLManager
