#pragma once

#include "BuilderTextImages.h"

#include <QString>

#include <optional>

// The share buttons of a builder text, on the editor's markup. A share button is a span
// carrying "buttontype" ("facebook" or "twitter"), its icon img as first child and its
// text, inside an a element whose "href" is the network's share address followed by
// what is shared and whose `qvtag` is the link's tag. Spans are found by comparing their
// "id", never through a query built from page text.
namespace BuilderTextShareButtons {

using Rewrite = BuilderTextImages::Rewrite;

// The share address of a button type, compared exactly ("facebook", "twitter"); empty
// for any other type.
QString shareAddress(const QString& buttonType);

// What is shared, as it follows the share address: every text piece percent-encoded as
// a query value, the recipient-field tags kept as they are stored.
QString encodedTarget(const QString& target);
// The reverse: the text pieces decoded, the tags kept.
QString decodedTarget(const QString& encoded);

// The button as read: every span with the id gets "display" "inline-block" and "margin"
// 2px in its style, its link "onclick" "return false" and `qvtag` "-" when they are
// missing. The values are those of the first span.
struct Button
{
    Rewrite rewrite;
    QString text;
    QString buttonType;
    // The link's `qvtag` ("-" when it had none); none when the span is not in a link.
    std::optional<QString> qvtag;
    // The icon's "src"; none when the first child is no img or has no source.
    std::optional<QString> iconSrc;
};
Button readButton(const QString& html, const QString& id);

// The icon of each span with the id (its first child img): its "id", "guid" and "src";
// without a source the "src" attribute is removed.
Rewrite setIcon(const QString& html, const QString& id, const std::optional<QString>& src, const QString& iconId,
                const QString& guid);

// While the text is typed: the last child of each span takes the text (a text is added
// when the last child is an element).
Rewrite setText(const QString& html, const QString& id, const QString& text);

// Confirm: each child of the span with a text takes the text; its link gets the address
// (when it has one) and the tag.
Rewrite confirm(const QString& html, const QString& id, const QString& text, const QString& href, const QString& qvtag);

// Removes each span with the id with its link (the span alone when it is not in a link).
Rewrite removeButtons(const QString& html, const QString& id);

} // namespace BuilderTextShareButtons
