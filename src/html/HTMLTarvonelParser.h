#pragma once

#include "LinkMergeTag.h"

#include <QList>
#include <QString>

// The link tags of a builder message, read from the `qvtag` attributes of its link
// elements. Stateless; any thread.
class HTMLTarvonelParser
{
public:
    // The link tag of every a element with an href or a `qvtag`, area with an href and
    // form with an action, in document order. An element without `qvtag` is logged
    // and left out; a tag without identifier gets a fresh one.
    static QList<LinkMergeTag> linkTagsInHtml(const QString& html);
    // Whether an a element carries an unsubscribe link tag (kinds 18 and 19).
    static bool isUnsubscribeLinkInHtml(const QString& html);
    // The text with every stored merge tag in its HTML attribute form and every
    // `qvtag` value between double quotes. Tags that do not parse, and the text
    // around tags, are kept as they are. `filepath` is not used.
    static QString cleanLinkQVTagsInHtml(const QString& html, const QString& filepath = QString());
};
