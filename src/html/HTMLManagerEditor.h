#pragma once

#include "JsonWizardProperties.h"
#include "LinkMergeTag.h"

#include <QString>

#include <optional>

// The small rewrites the message editors make while the user works: the header and
// footer blocks of builder messages, rgb() colours back to hexadecimal, the code
// editor's link and image bookkeeping and its cache-busting image suffixes.
// Stateless; any thread.
namespace HTMLManager {

// What showing or hiding the header or footer block gives.
struct HeaderFooterResult
{
    // The HTML 4.01 Strict document type declaration followed by the html element as
    // XML text.
    QString html;
    // The web-copy or unsubscribe link written; none when hidden or without a block.
    std::optional<LinkMergeTag> link;
};

// A new link of the web-copy header or of the unsubscribe footer: its link tag (fresh
// identifier, followed, no address, kind 20 or 19 with its caption), a fresh element
// identifier, its class, its text and the text before it (the header's only).
struct HeaderFooterLink
{
    LinkMergeTag tag;
    QString elementId;
    QString className;
    QString text;
    QString leadingText;
};
HeaderFooterLink newHeaderLink();
HeaderFooterLink newFooterLink();

// The web-copy header block (div#consultWebCopie): shown, it holds the web-copy text,
// a space and a new web-copy link in the colour; hidden, it is emptied and its
// grandparent gets "display:none".
HeaderFooterResult setHeaderVisible(bool visible, const QString& html, const QString& linkColor);
// The same for the unsubscribe footer block (div#unsubscribe) and a new unsubscribe link.
HeaderFooterResult setFooterVisible(bool visible, const QString& html, const QString& linkColor);

// The html element as XML text, with every rgb() colour of the colour and border
// declarations of the body, the main cells, the module cells, the header and footer
// blocks, edited contents and links written as "#RRGGBB". Styles without such a colour
// and the white space between elements are kept as they are. Nothing when the HTML has
// no html element.
std::optional<QString> SwitchRGBColors(const QString& html);

// Links without `qvtag` and `onclick`; the input itself when it has no link.
QString htmlWithCleanedLinkTagsInHtml(const QString& html);
// Images without `qvsrc`; the input itself when it has no image.
QString htmlWithCleanedImagesInHtml(const QString& html);
// A new "?rand=<short id>" suffix on the first image that has a source; the input
// itself when it has no image.
QString addImageRandInHtml(const QString& html);
// Every image source cut before its "?rand=" suffix.
QString removeImageRandInHtml(const QString& html);
// The first image whose source holds the image identifier (or else, percent escapes
// and a "file://" prefix ignored, the URI) pointed at the new file name with a new
// suffix.
QString renameImageSourceInHtml(const QString& html, const QString& imageName, const QString& imageID,
                                const QString& imageURI);
// The document without `onclick` on its body, as HTML.
QString removeOnClickFromBody(const QString& html);

// The builder's default design settings (resource "initialSettings.json"); nothing,
// with the error logged, when they cannot be read.
std::optional<JsonWizardProperties> getDefaultBlocksmithSettings();

} // namespace HTMLManager
