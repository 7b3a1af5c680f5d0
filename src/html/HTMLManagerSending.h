#pragma once

#include <QString>

#include <optional>

struct _xmlDoc;
struct _xmlNode;

// Turning a message of the drag-and-drop editor into plain e-mail HTML. The sending
// engine, for a builder content: field chips back to "((caption))", then the style
// sheet computed (getCssResponsive or the desktop sheet), CleanUpHTMLBlocksmith,
// the style sheet put in, and html401StrictDoctype() written in front of the result.
// Stateless; any thread.
namespace HTMLManager {

// The HTML 4.01 Strict document type declaration written before builder HTML.
QString html401StrictDoctype();

// The editor's working document stripped of its bookkeeping (see the steps below,
// then the html element's attributes, an IE=edge meta, the body's background colour,
// floating and wrapped images, editor attributes and the title). Nothing when the text
// yields no tree.
std::optional<QString> CleanUpHTMLBlocksmith(const QString& html);

// The steps of CleanUpHTMLBlocksmith, each changing the tree in place.
// The web-copy header and unsubscribe footer blocks go, with their grandparent, when
// empty or holding only "&nbsp;".
void deleteHeaderFooterIfEmpty(_xmlDoc* doc);
// Paragraphs get "padding:0; margin:0;" (and justify alignment as a style).
void changePElementsStyle(_xmlDoc* doc);
// Zero-width borders of module content cells are dropped.
void deleteUnusedBorder(_xmlDoc* doc);
// One-column image modules whose image is at most 18 px high get that line height.
void changeLineHeightOfImageModule(_xmlDoc* doc);
// Non-floating images get "display: block".
void migrateHtmlStyle(_xmlDoc* doc);
// Module content of earlier editor versions is moved into the newer column skeleton.
void migrateHtmlStructure(_xmlDoc* doc);

// Whether the element lies inside the module, by the module's id: an ancestor with
// that id met before a body element.
bool hisChild(_xmlNode* module, _xmlNode* node);

// The html element, as XML text without document type declaration, with the CSS as
// the content of its first style element (a document without one gets no CSS), the
// white space between elements kept. The HTML unchanged, with a warning logged, when
// the CSS is absent; nothing when the HTML has no html element.
std::optional<QString> setCSS(const QString& html, const std::optional<QString>& css);
// setCSS with the desktop style sheet of builder messages.
std::optional<QString> setCSSDesktop(const QString& html);

// Steps 2 to 5 of the sending engine for a builder content whose chips are already
// turned back: the mobile style sheet (300 pixels wide, desktop rules included) when
// the content is responsive, else the desktop sheet; clean-up; the sheet put in the
// first style element; the HTML 4.01 Strict declaration written in front. Without a
// style sheet (a responsive message lacking its container tables) the message keeps
// its own style element, with the warning of setCSS. Nothing when the HTML yields no
// html element.
std::optional<QString> builderHtmlForSending(const QString& templatedHtml, bool responsive);

// Every merge-field chip (class "FieldTag") replaced by the caption of the tag in its
// `qvtag` between double parentheses ("(())" when no tag can be read); the input
// itself when there is no chip.
QString htmlWithCleanedFieldTagsInHtml(const QString& html);

} // namespace HTMLManager
