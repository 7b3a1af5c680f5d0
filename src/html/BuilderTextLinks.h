#pragma once

#include <QString>

#include <optional>

// The links of a builder text, on the editor's markup: the a element of a new link, and
// the tag of an existing one read or rewritten. The markup is parsed leniently as HTML;
// elements are found by walking the tree and comparing their "id" attribute, so that no
// text of the page ever becomes part of a query.
namespace BuilderTextLinks {

// The a element of a new link as HTML text, its attributes in this order: `qvtag`,
// "style", "onclick" ("false"), "href", "id"; the text is its content.
QString newLinkElement(const QString& qvtag, const QString& style, const QString& href, const QString& id,
                       const QString& text);

// The `qvtag` value of the first a element of the markup with that "id": "-" when the
// element has none, nothing when no a element has the id.
std::optional<QString> linkTag(const QString& html, const QString& id);

struct Rewrite
{
    // The markup to hand back to the editor: the inner HTML of the parsed body (the text
    // as given when there is no body).
    QString html;
    // Whether an a element had the id.
    bool found = false;
};
// Gives every a element with that "id" the `qvtag` and "href"; its style, id and content
// stay.
Rewrite rewriteLink(const QString& html, const QString& id, const QString& qvtag, const QString& href);

// The "style" of a new link: its colour, then its font family and size when they are set
// (a size in pixels, "px" added). The colour is left out when absent.
QString linkStyle(const std::optional<QString>& colour, const QString& fontFamily, const QString& fontSize);

} // namespace BuilderTextLinks
