/*
 * Reads link tags from the qvtag attributes of a parsed tree, and rewrites stored merge tags
 * directly in the text. Both readers parse the HTML they are given anew and share nothing. The
 * rewriting builds no tree, so the markup around the tags keeps its exact spelling.
 */
#include "HTMLTarvonelParser.h"

#include "LibxmlTree.h"
#include "TagBuilder.h"
#include "TagTemplate.h"
#include "core/Log.h"

QList<LinkMergeTag> HTMLTarvonelParser::linkTagsInHtml(const QString& html)
{
    QList<LinkMergeTag> tags;
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(html);
    // One union query: each element once, in document order.
    for (const xmlNode* node :
         LibxmlTree::select(document.get(), "//a[@href] | //a[@qvtag] | //area[@href] | //form[@action]")) {
        // An a element with only an href passes the query too, so the list can be shorter than the
        // elements matched, and positions in the two need not agree.
        const std::optional<QString> qvtag = LibxmlTree::attributeIfPresent(node, "qvtag");
        if (!qvtag) {
            QV_LOG_ERROR("HTML TarvonelParser ERREUR A GERER : PAS DE QVTAG trouvé !");
            continue;
        }
        tags.append(LinkMergeTag::withQVtagString(*qvtag));
    }
    return tags;
}

bool HTMLTarvonelParser::isUnsubscribeLinkInHtml(const QString& html)
{
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(html);
    for (const xmlNode* node : LibxmlTree::select(document.get(), "//a[@qvtag]")) {
        // The kind is optional; an absent one equals neither number, so it needs no test of its
        // own.
        const std::optional<int> kind = LinkMergeTag::withQVtagString(LibxmlTree::attribute(node, "qvtag")).kind();
        if (kind == 18 || kind == 19)
            return true;
    }
    return false;
}

QString HTMLTarvonelParser::cleanLinkQVTagsInHtml(const QString& html, const QString&)
{
    // The scan reads "¤" as a double quote; the two are one character each, so every
    // piece kept as it is comes from the same place of the original text.
    QString readable = html;
    readable.replace(QChar(0x00A4), u'"');
    QString cleaned;
    cleaned.reserve(html.size());
    qsizetype at = 0;
    // Copies the next piece by length alone, so pieces must come in text order without gaps: a run
    // of 5 characters then a tag of 20 take positions 0-4 and 5-24.
    const auto original = [&html, &at](const QString& piece) {
        const QString copy = html.mid(at, piece.size());
        at += piece.size();
        return copy;
    };
    TagTemplate::build(
        readable, [&](const QString& run) { cleaned += original(run); },
        [&](const QString& tagText) {
            // Taken even when the tag parses, because the call also moves the position past it.
            const QString stored = original(tagText);
            const TaggablePtr tag = TagBuilder::buildFromString(tagText);
            cleaned += tag ? tag->htmlTagString() : stored;
        });
    cleaned.replace(QStringLiteral("qvtag='"), QStringLiteral("qvtag=\""));
    cleaned.replace(QStringLiteral("}}]]'"), QStringLiteral("}}]]\""));
    return cleaned;
}
