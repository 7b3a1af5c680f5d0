#pragma once

#include "ui/campaign/photolibrary/PhotoLibraryChoice.h"

#include <QColor>
#include <QString>

#include <optional>

// The quick HTML editor's own edits of its document, each on the whole HTML text the
// page gave: parsed leniently, the element found, changed, and written back as the text
// the page is given again. An element asked for by the page is found by the marker
// attribute the page put on it ("linkid" on a link, "imgid" on an image), whose value is
// an identifier of letters, digits, "_" and "-" (1 to 64); any other identifier is
// refused, so that page text never reaches a query. Locations are those of
// LibxmlTree::elementXPath, as the content's Link and Object rows store them.
namespace QuickHtmlDocument {

bool isElementId(const QString& id);

// The link element marked with the identifier: its location and "href" (none when it
// has none). Nothing for a refused identifier, HTML that does not parse or no match.
struct LinkElement
{
    QString xpath;
    std::optional<QString> href;
};
std::optional<LinkElement> findLink(const QString& html, const QString& id);

// The link sheet closed: the elements at the location lose their "linkid" mark and,
// with an address, get it as "href". The new HTML; nothing when it does not parse.
std::optional<QString> finishLink(const QString& html, const QString& xpath, const std::optional<QString>& url);

// The image element marked with the identifier as an image record (its attributes, its
// margins from its style, the "href" of its enclosing link), with its location.
struct ImageElement
{
    QString xpath;
    ImageEditorData data;
};
std::optional<ImageElement> findImage(const QString& html, const QString& id);

// The image sheet closed, for the record's image: its mark removed; cancelled, the
// image itself goes when it was just inserted; confirmed, the record's attributes,
// margins and link are written. The new HTML, with the image's location after the
// change in `xpath`; nothing when the HTML does not parse or has no such image.
std::optional<QString> finishImage(const QString& html, const ImageEditorData& data, bool cancelled, bool adding,
                                   QString* xpath = nullptr);

// The colours and margins of the page's body: attributes "text", "link", "vlink",
// "bgcolor", "topmargin", "leftmargin", "bottommargin" and "rightmargin".
struct HTMLStandardProperties
{
    std::optional<QColor> colorText;
    std::optional<QColor> colorLink;
    std::optional<QColor> colorVisitedLink;
    std::optional<QColor> colorBackground;
    std::optional<int> marginTop;
    std::optional<int> marginLeft;
    std::optional<int> marginBottom;
    std::optional<int> marginRight;
};
// Colours absent when their attribute is; margins 0 when theirs is. Nothing when the
// HTML does not parse.
std::optional<HTMLStandardProperties> readProperties(const QString& html);
// Each value present written into every body ("#rrggbb", "%dpx"); the others left.
std::optional<QString> writeProperties(const QString& html, const HTMLStandardProperties& properties);

// The page of an emptied message.
QString emptyPage();

} // namespace QuickHtmlDocument
