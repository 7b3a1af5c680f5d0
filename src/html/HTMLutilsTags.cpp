/*
 * Finds and rewrites merge tags in content HTML through two kinds of scan: one splits the text
 * into plain runs and stored tags, the other picks out "((caption))" forms. Stored link tags are
 * parsed, and their addresses are split again to reach the field tags inside. The functions that
 * make the text version and the plain HTML also work on parsed trees, so that whole field elements
 * and anchors can be changed. Percent escapes are decoded before those trees are parsed, which
 * turns escaped braces back into literal ones that the tag functions can match.
 */
#include "HTMLutilsTags.h"

#include "FieldMergeTag.h"
#include "HTMLToText.h"
#include "HTMLutilsDocument.h"
#include "Html5Document.h"
#include "HtmlReferences.h"
#include "LibxmlTree.h"
#include "LinkMergeTag.h"
#include "TagBuilder.h"
#include "TagTemplate.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QSet>

namespace HTMLutils {

namespace {

const QChar kQuoteMark(0x00A4); // "¤", a double quote inside an attribute value

// One character replaces one character, so positions in the result equal positions in the stored
// text. The renaming below depends on that.
QString withQuotesRead(const QString& html)
{
    QString text = html;
    text.replace(kQuoteMark, u'"');
    return text;
}

// A link tag that has an identifier, or none.
std::shared_ptr<LinkMergeTag> identifiedLinkTag(const QString& tagText)
{
    // The cast yields null for a tag of another type, which then counts as no link, just like a
    // link with a missing or empty ID.
    auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
    if (!link || link->ID().value_or(QString()).isEmpty())
        return nullptr;
    return link;
}

// The address is itself a template: tokenizing it gives plain texts and tags in turn, and tags
// other than field tags are passed over.
QList<FieldMergeTagPtr> fieldTagsOfAddress(const LinkMergeTag& link)
{
    QList<FieldMergeTagPtr> fields;
    for (const TagToken& token : TagTemplate::tokenizedArrayWithString(link.URLString())) {
        if (const auto* tag = std::get_if<TaggablePtr>(&token)) {
            if (auto field = std::dynamic_pointer_cast<FieldMergeTag>(*tag))
                fields.append(field);
        }
    }
    return fields;
}

// "((First name))" gives "First name". The brackets are removed wherever they stand, not just at
// the ends.
QString captionOfShownTag(const QString& tag)
{
    QString caption = tag;
    caption.remove(QStringLiteral("(("));
    caption.remove(QStringLiteral("))"));
    return caption;
}

const TagTemplate::TextBlock ignoreText = [](const QString&) {};

} // namespace

// Looks into link addresses first and scans for shown captions just when that finds nothing. The
// first scan matches by ID or caption, the second by caption alone, with case counting in both.
bool isRecipientFieldUsed(const MergeField& field, const QString& html)
{
    const QString text = withQuotesRead(html);
    bool used = false;
    TagTemplate::build(text, ignoreText, [&](const QString& tagText) {
        // The scan cannot be stopped from inside the callback, so later tags are passed over
        // without being parsed.
        if (used)
            return;
        const auto link = identifiedLinkTag(tagText);
        if (!link)
            return;
        for (const FieldMergeTagPtr& tag : fieldTagsOfAddress(*link)) {
            if (tag->ID() == field.ID || tag->caption() == field.caption)
                used = true;
        }
    });
    if (!used) {
        TagTemplate::buildUsingBrackets(
            text, ignoreText, [&](const QString& tag) { used = used || captionOfShownTag(tag) == field.caption; });
    }
    return used;
}

// Two passes feed one list: field tags in link addresses first, then shown captions in the text
// between stored tags. The result keeps the order in which captions are first met within that
// sequence.
QStringList getInexistantTokens(const QList<MergeField>& fields, const QString& html)
{
    QSet<QString> ids;
    QSet<QString> captions;
    for (const MergeField& field : fields) {
        ids.insert(field.ID);
        captions.insert(field.caption);
    }
    QStringList unknown;
    const auto add = [&unknown](const QString& caption) {
        if (!unknown.contains(caption))
            unknown.append(caption);
    };

    // Collected while the stored tags are scanned, so that the second pass does not look for
    // brackets inside those tags.
    QStringList plainRuns;
    TagTemplate::build(
        withQuotesRead(html), [&](const QString& run) { plainRuns.append(run); },
        [&](const QString& tagText) {
            const auto link = identifiedLinkTag(tagText);
            if (!link)
                return;
            for (const FieldMergeTagPtr& tag : fieldTagsOfAddress(*link)) {
                const QString id = tag->ID().value_or(QString());
                if (id.toLower() == u"email")
                    continue;
                const QString caption = tag->caption().value_or(QString());
                // A tag is known when either its ID or its caption matches, so a field whose
                // caption has changed is still recognised by its ID.
                if (!ids.contains(id) && !captions.contains(caption))
                    add(caption);
            }
        });

    const QString webCopy = Strings::text(QStringLiteral("Constants_WebCopy")).toLower();
    // The joining blank keeps the ends of two runs from touching: "(" before a removed tag and "("
    // after it must not form "((".
    TagTemplate::buildUsingBrackets(plainRuns.join(u' '), ignoreText, [&](const QString& tag) {
        const QString caption = captionOfShownTag(tag);
        const QString lower = caption.toLower();
        if (lower == u"email" || lower == webCopy)
            return;
        if (!captions.contains(caption))
            add(caption);
    });
    return unknown;
}

// Runs in two passes. The first rebuilds the text piece by piece and puts the new caption into
// field tags of link addresses; the second swaps the shown captions in that result. A shown form
// is compared as a whole, so a caption that merely contains the old one is left alone.
QString renameRecipientFieldUsed(const MergeField& field, const QString& html, const QString& newCaption)
{
    // The scan reads "¤" as a double quote; both are one character, so a piece of the
    // text read that way is copied from the same place of the original, which keeps
    // the quotes of attribute values that are not rewritten.
    QString renamed;
    qsizetype at = 0;
    // Must be called exactly once for each piece, in order, whether or not the copy is used,
    // because it also moves the position forward. A skipped call would shift the copies that
    // follow.
    const auto original = [&html, &at](const QString& piece) {
        const QString copy = html.mid(at, piece.size());
        at += piece.size();
        return copy;
    };
    TagTemplate::build(
        withQuotesRead(html), [&](const QString& run) { renamed += original(run); },
        [&](const QString& tagText) {
            const QString stored = original(tagText);
            const auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
            if (!link) {
                // Tags that are not links go back exactly as stored.
                renamed += stored;
                return;
            }
            if (!link->ID().value_or(QString()).isEmpty()) {
                QString address;
                // The address is put together again from its tokens: plain texts unchanged, tags
                // through their own text form, after the matching field tag has received its new
                // caption.
                for (const TagToken& token : TagTemplate::tokenizedArrayWithString(link->URLString())) {
                    if (const auto* text = std::get_if<QString>(&token)) {
                        address += *text;
                        continue;
                    }
                    const TaggablePtr& tag = std::get<TaggablePtr>(token);
                    if (auto fieldTag = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
                        // Only the ID decides here; a tag that shares just the caption keeps it.
                        if (fieldTag->ID() == field.ID)
                            fieldTag->setCaption(newCaption);
                    }
                    address += tag->tagString();
                }
                link->setUrlString(address);
                QString linkText = link->tagString();
                // The tag text goes back inside an attribute value, where a plain double quote
                // would end the value early.
                renamed += linkText.replace(u'"', kQuoteMark);
            } else {
                // A link without an ID is not rebuilt, but it was read with plain quotes and needs
                // the same conversion back.
                QString linkText = tagText;
                renamed += linkText.replace(u'"', kQuoteMark);
            }
        });

    const QString oldShown = FieldMergeTag::pTagStringWithCaption(field.caption);
    const QString newShown = FieldMergeTag::pTagStringWithCaption(newCaption);
    QString result;
    result.reserve(renamed.size());
    TagTemplate::buildUsingBrackets(
        renamed, [&result](const QString& run) { result += run; },
        [&](const QString& tag) { result += tag == oldShown ? newShown : tag; });
    return result;
}

namespace {

// Link locations were recorded on the tree of the stored text (HTMLManager::linksFromHTML);
// the text version reads another tree, which may differ (a "tbody" the stored text
// leaves out). Each located anchor is marked with its row on the tree it was recorded
// on, and the rows then match by that mark only.
QString withLinkRowsMarked(const QString& html, QList<QVariantMap>& linkRows)
{
    // Without a located row the text is returned untouched, which spares it a round of parsing and
    // writing.
    bool located = false;
    for (const QVariantMap& row : std::as_const(linkRows))
        located = located || !row.value(QStringLiteral("XPath")).toString().isEmpty();
    if (!located)
        return html;
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtmlKeepingBlanks(html);
    if (!document)
        return html;
    // Only the marks made here count.
    for (xmlNode* element : LibxmlTree::select(
             document.get(),
             QStringLiteral("//*[@%1]").arg(QLatin1String(HTMLToText::linkRowAttribute)).toUtf8().constData()))
        LibxmlTree::removeAttribute(element, HTMLToText::linkRowAttribute);
    for (qsizetype i = 0; i < linkRows.size(); ++i) {
        const QString xpath = linkRows[i].value(QStringLiteral("XPath")).toString();
        // Removed even when the path matches nothing, so that no row carries a path into the other
        // tree.
        linkRows[i].remove(QStringLiteral("XPath"));
        if (xpath.isEmpty())
            continue;
        xmlNode* element = LibxmlTree::selectFirst(document.get(), xpath.toUtf8().constData());
        // The mark is the row's index in the list, so the list must keep its order until the text
        // has been made. When two rows point to one element, the first keeps it and the later one
        // places no mark.
        if (element && element->type == XML_ELEMENT_NODE &&
            !LibxmlTree::hasAttribute(element, HTMLToText::linkRowAttribute))
            LibxmlTree::setAttribute(element, HTMLToText::linkRowAttribute, QString::number(i));
    }
    return LibxmlTree::htmlDocumentText(document.get());
}

} // namespace

// The order of steps matters: links are marked on the stored text's own tree, then the marked text
// is decoded and parsed again, field elements are reduced, and the result is turned into text
// together with the rows.
std::optional<QString> convertHTMLToTextWithTags(const QString& html, const QList<QVariantMap>& links)
{
    if (html.isEmpty())
        return std::nullopt;
    // A working copy, because marking removes the paths from the rows.
    QList<QVariantMap> linkRows = links;
    const QString marked = withLinkRowsMarked(html, linkRows);
    const std::unique_ptr<Html5Document> document =
        Html5Document::parse(HtmlReferences::unescapeKeepingMarkup(convertPercentEncodedCharacters(marked)));
    // A field element shows its caption; only its "{caption}" groups are kept.
    for (Html5Node* element : document->select(QStringLiteral(".FieldTag"))) {
        for (qsizetype i = 0; i < element->childCount(); ++i) {
            Html5Node* child = element->child(i);
            // Just the direct text children are reduced. Two characters or fewer cannot hold a
            // group with content, as the braces alone take two.
            if (child->type() != Html5Node::Type::Text || child->text().size() <= 2)
                continue;
            // The body arrives without its braces, so they are put back: "Dear {Name}" becomes
            // "{Name}".
            child->setText(TagTemplate::templateOnlyCurlyBracketWithContent(
                child->text(), [](const QString& body) { return u'{' + body + u'}'; }));
        }
    }
    const QString text =
        HTMLToText::textFromHTML(HtmlReferences::unescapeKeepingMarkup(document->innerHtml()), linkRows);
    QV_LOG_VERBOSE("Converted html content to text with tags");
    return text;
}

// Handles field elements first and anchors second, on the same tree, and then writes the tree out
// once. Field elements without a filled "qvtag" attribute stay as they are.
std::optional<QString> cleanTagsInHTML(const QString& html)
{
    if (html.isEmpty())
        return std::nullopt;
    const std::unique_ptr<Html5Document> document = Html5Document::parse(convertPercentEncodedCharacters(html));
    QList<Html5Node*> fieldElements;
    for (Html5Node* element : document->select(QStringLiteral(".FieldTag"))) {
        if (!element->attribute(QStringLiteral("qvtag")).value_or(QString()).isEmpty())
            fieldElements.append(element);
    }
    const QSet<Html5Node*> selected(fieldElements.begin(), fieldElements.end());
    QList<Html5Node*> outermost;
    for (Html5Node* element : fieldElements) {
        bool nested = false;
        // Climbs to the root or to the first selected ancestor. Replacing an outer element
        // destroys its descendants, so an inner one left in the list would be a dangling pointer.
        for (Html5Node* parent = element->parent(); parent && !nested; parent = parent->parent())
            nested = selected.contains(parent);
        // A field element inside another goes with the outer one's content.
        if (!nested)
            outermost.append(element);
    }
    for (Html5Node* element : outermost) {
        const QString qvtag = element->attribute(QStringLiteral("qvtag")).value_or(QString());
        if (qvtag.isEmpty() || !element->parent())
            continue;
        // Text and field tags of the attribute are kept in shown form; other tags turn into
        // nothing.
        const QString shown = TagTemplate::templateUsingTagBlock(qvtag, [](const TaggablePtr& tag) {
            return std::dynamic_pointer_cast<FieldMergeTag>(tag) ? tag->pTagString() : QString();
        });
        Html5Node* parent = element->parent();
        // Parent and index are read before the removal, which destroys the element. The text then
        // takes the same place among the siblings.
        const qsizetype index = element->indexInParent();
        element->remove();
        parent->insertText(index, shown);
    }
    for (Html5Node* anchor : document->select(QStringLiteral("a"))) {
        const QString href = anchor->attribute(QStringLiteral("href")).value_or(QString());
        if (href.isEmpty())
            continue;
        // "{Name}" becomes "((Name))", while "{$WEBCOPY}" keeps its braces. An address of
        // "about:{$WEBCOPY}" thus passes this step unchanged and loses the six characters of
        // "about:" below.
        QString address = TagTemplate::templateCurlyBracketWithContent(href, [](const QString& body) {
            if (body == u"$UNSUBSCRIBEREAL" || body == u"$WEBCOPY" || body == u"$UNSUBSCRIBESHOW")
                return u'{' + body + u'}';
            return FieldMergeTag::pTagStringWithCaption(body);
        });
        if (address == u"about:{$UNSUBSCRIBEREAL}" || address == u"about:{$UNSUBSCRIBESHOW}" ||
            address == u"about:{$WEBCOPY}")
            address.remove(0, 6);
        anchor->setAttribute(QStringLiteral("href"), address);
    }
    return HtmlReferences::unescapeKeepingMarkup(document->innerHtml());
}

QString linkAddressWithShownFields(const QString& address)
{
    return TagTemplate::templateUsingTagBlock(address, [](const TaggablePtr& tag) {
        return std::dynamic_pointer_cast<FieldMergeTag>(tag)
                   ? FieldMergeTag::pTagStringWithCaption(tag->caption().value_or(QString()))
                   : QString();
    });
}

bool isSocialLinkWebcopyKind(const QString& text)
{
    bool webCopy = false;
    TagTemplate::build(text, ignoreText, [&webCopy](const QString& tagText) {
        const auto link = std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(tagText));
        // The flag is raised and not lowered again, so one matching link anywhere in the text is
        // enough.
        webCopy = webCopy || (link && link->kind() == 20);
    });
    return webCopy;
}

} // namespace HTMLutils
