#include "HTMLToText.h"

#include "LibxmlTree.h"
#include "TagBuilder.h"
#include "TagEscaping.h"
#include "core/StringAdditions.h"
#include "core/UUIDShort.h"

#include <QJsonValue>

#include <strings.h>

namespace {

bool named(const xmlNode* node, const char* lowerName)
{
    return node && node->type == XML_ELEMENT_NODE &&
           strcasecmp(reinterpret_cast<const char*>(node->name), lowerName) == 0;
}

bool isTextNode(const xmlNode* node)
{
    return node && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE);
}

bool isHeading(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    const char* name = reinterpret_cast<const char*>(node->name);
    return (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6' && name[2] == '\0';
}

// Elements a reader sees as blocks of their own: their text starts and ends a line.
bool isBlockElement(const xmlNode* node)
{
    static const char* const names[] = {
        "address", "article", "aside", "blockquote", "caption",    "center",  "dd",      "details", "dialog", "dir",
        "div",     "dl",      "dt",    "fieldset",   "figcaption", "figure",  "footer",  "header",  "hgroup", "hr",
        "main",    "menu",    "nav",   "p",          "pre",        "section", "summary", "table"};
    if (!node || node->type != XML_ELEMENT_NODE)
        return false;
    for (const char* name : names) {
        if (named(node, name))
            return true;
    }
    return false;
}

bool isNewLineNode(const xmlNode* node)
{
    return isHeading(node) || named(node, "br") || named(node, "tr") || named(node, "li") || named(node, "title") ||
           named(node, "td") || named(node, "th") || named(node, "ul") || named(node, "ol") || isBlockElement(node);
}

bool isEndLineNode(const xmlNode* node)
{
    if (isTextNode(node))
        return !node->content || node->content[0] == '\0' || node->content[0] == '\n';
    return isNewLineNode(node);
}

bool hasChildren(const xmlNode* node)
{
    return node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE && node->type != XML_ATTRIBUTE_NODE &&
           node->children;
}

// The next node in document order: the first child, else the next sibling of the
// node or of its nearest ancestor that has one.
const xmlNode* nextNode(const xmlNode* node)
{
    if (hasChildren(node))
        return node->children;
    for (; node; node = node->parent) {
        if (node->next)
            return node->next;
    }
    return nullptr;
}

// The previous node in document order: the last, deepest descendant of the previous
// sibling, else the parent.
const xmlNode* previousNode(const xmlNode* node)
{
    if (!node->prev)
        return node->parent;
    const xmlNode* previous = node->prev;
    while (hasChildren(previous))
        previous = previous->last;
    return previous;
}

bool isHorizontalSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A stored location as it compares with LibxmlTree::elementXPath: every step given a
// position, "[1]" when it has none.
QString normalisedXPath(const QString& stored)
{
    QString out = QStringLiteral("/");
    const QStringList parts = stored.split(u'/');
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (parts[k].isEmpty())
            continue;
        out += parts[k].contains(u'[') ? parts[k] : parts[k] + QStringLiteral("[1]");
        if (k != parts.size() - 1)
            out += u'/';
    }
    return out;
}

} // namespace

QString HTMLToText::textFromHTML(const QString& html, const QList<QVariantMap>& links, const LinkCreated& linkCreated)
{
    return HTMLToText(html, links, linkCreated).convert();
}

QString HTMLToText::textFromNode(const xmlNode* node, const QList<QVariantMap>& links, const LinkCreated& linkCreated)
{
    HTMLToText converter(links, linkCreated);
    if (node)
        converter.textOfNode(node);
    return converter.m_result;
}

HTMLToText::HTMLToText(const QList<QVariantMap>& links, const LinkCreated& linkCreated)
    : m_links(links)
    , m_linkCreated(linkCreated)
{
    for (qsizetype i = 0; i < m_links.size(); ++i) {
        const QVariantMap& link = m_links.at(i);
        const QString id = link.value(QStringLiteral("ID")).toString();
        if (!m_linkByID.contains(id))
            m_linkByID.insert(id, i);
        const QString stored = link.value(QStringLiteral("XPath")).toString();
        if (stored.isEmpty())
            continue;
        const QString xpath = normalisedXPath(stored);
        if (!m_linkByXPath.contains(xpath))
            m_linkByXPath.insert(xpath, i);
    }
    if (!m_linkByXPath.isEmpty())
        m_xpaths = std::make_unique<LibxmlTree::ElementXPaths>();
}

HTMLToText::~HTMLToText() = default;

HTMLToText::HTMLToText(const QString& html, const QList<QVariantMap>& links, const LinkCreated& linkCreated)
    : HTMLToText(links, linkCreated)
{
    m_document = {LibxmlTree::parseHtml(html).release(), [](xmlDoc* doc) { xmlFreeDoc(doc); }};
}

QString HTMLToText::convert()
{
    if (!m_document)
        return QString();
    const xmlNode* body = LibxmlTree::selectFirst(m_document.get(), "//body");
    if (!body)
        return QString();
    textOfNode(body);
    return m_result;
}

void HTMLToText::textOfNode(const xmlNode* node)
{
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (!named(node->parent, "script") && !named(node->parent, "style"))
            write(extractTextOfNode(node));
        return;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        textOfChildren(node);
        return;
    case XML_ELEMENT_NODE:
        break;
    default:
        return;
    }
    const bool block = isBlockElement(node);
    if (block)
        startLine();
    if (named(node, "ul"))
        textOfListNode(node, false);
    else if (named(node, "ol"))
        textOfListNode(node, true);
    else if (named(node, "table"))
        textOfTableNode(node);
    else if (named(node, "a") || named(node, "area") || named(node, "form"))
        textOfANode(node);
    else if (isHeading(node) || named(node, "title"))
        textOfTitleNode(node);
    else if (named(node, "span"))
        textOfSpanNode(node);
    else
        textOfChildren(node);
    if (named(node, "br"))
        appendNewLine(node);
    if (block)
        startLine();
}

void HTMLToText::textOfChildren(const xmlNode* node)
{
    for (const xmlNode* child = node->children; child; child = child->next)
        textOfNode(child);
}

QString HTMLToText::extractTextOfNode(const xmlNode* node) const
{
    const QString source = LibxmlTree::text(node->content);
    if (source.isEmpty())
        return QString();
    // A source line break is white space to a reader of the HTML: with the indentation
    // after it, it gives one space between two words, and nothing of its own beside
    // blanks or at either end of the text.
    const auto isBlankOrBreak = [](QChar c) { return isHorizontalSpace(c) || c == u'\n' || c == u'\r'; };
    QString text;
    text.reserve(source.size());
    bool breakAfter = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] != u'\n' && source[i] != u'\r') {
            text += source[i];
            continue;
        }
        qsizetype next = i + 1;
        while (next < source.size() && isBlankOrBreak(source[next]))
            ++next;
        if (next == source.size()) {
            breakAfter = true;
            break;
        }
        if (!text.isEmpty() && !isHorizontalSpace(text.back()))
            text += u' ';
        i = next - 1;
    }
    // White space before the text parts it from the inline run before it; a line break
    // at its end parts it from the run after it.
    const bool spaceBefore = isBlankOrBreak(source.front());
    qsizetype start = 0;
    while (start < text.size() && isHorizontalSpace(text[start]))
        ++start;
    text.remove(0, start);
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    const xmlNode* next = nextNode(node);
    const bool endsLine = !next || isEndLineNode(next);
    if (next && endsLine) {
        qsizetype end = text.size();
        while (end > 0 && isHorizontalSpace(text[end - 1]))
            --end;
        text.truncate(end);
    }
    if (!text.isEmpty())
        text = StringAdditions::stringByStrippingTags(text);
    // One space between two inline runs, never at the start of a line or of a cell, and
    // for blanks alone only when more of the line follows.
    const bool afterInlineRun = m_result.size() > m_cellStart && !m_result.back().isSpace();
    if (spaceBefore && afterInlineRun && (!text.isEmpty() || !endsLine))
        text.prepend(u' ');
    if (breakAfter && !endsLine && !text.isEmpty() && !text.back().isSpace())
        text += u' ';
    return text;
}

void HTMLToText::appendNewLine(const xmlNode* node)
{
    if (node->prev && node->next && isNewLineNode(node->prev) && isNewLineNode(node->next))
        return;
    write(u"\n");
}

void HTMLToText::textOfTitleNode(const xmlNode* node)
{
    write(u"\n");
    textOfChildren(node);
    write(u"\n");
}

void HTMLToText::textOfListNode(const xmlNode* node, bool numbered)
{
    qint64 number = 1;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (named(child, "li")) {
            write(numbered ? QStringLiteral("\n%1. ").arg(number++) : QStringLiteral("\n* "));
            m_markerEnd = m_result.size();
        }
        textOfNode(child);
    }
    write(u"\n");
}

void HTMLToText::textOfSpanNode(const xmlNode* node)
{
    if (const std::optional<QString> tag = LibxmlTree::attributeIfPresent(node, "qvtag"))
        write(*tag);
    else
        textOfChildren(node);
}

std::optional<LinkMergeTag> HTMLToText::linkTagOfNode(const xmlNode* node)
{
    std::optional<LinkMergeTag> tag;
    qsizetype row = -1;
    if (const std::optional<QString> qvtag = LibxmlTree::attributeIfPresent(node, "qvtag")) {
        const auto link =
            std::dynamic_pointer_cast<LinkMergeTag>(TagBuilder::buildFromString(TagEscaping::restoreQuotes(*qvtag)));
        if (!link)
            return std::nullopt;
        row = m_linkByID.value(link->ID().value_or(QString()), -1);
        if (row < 0)
            return std::nullopt;
        tag = *link;
    } else {
        if (const std::optional<QString> marked = LibxmlTree::attributeIfPresent(node, linkRowAttribute)) {
            bool isNumber = false;
            row = marked->toLongLong(&isNumber);
            if (!isNumber || row >= m_links.size())
                row = -1;
        } else if (m_xpaths) {
            row = m_linkByXPath.value(m_xpaths->of(node), -1);
        }
        if (row < 0)
            return std::nullopt;
        const QVariantMap& link = m_links.at(row);
        tag = LinkMergeTag::withID(std::nullopt, QJsonValue(true), link.value(QStringLiteral("URL")).toString(),
                                   link.value(QStringLiteral("Kind")).toInt());
    }
    tag->setUrlString(m_links.at(row).value(QStringLiteral("URL")).toString());
    tag->setID(UUIDShort::UUIDShortString());
    return tag;
}

void HTMLToText::textOfANode(const xmlNode* node)
{
    textOfChildren(node);
    const std::optional<LinkMergeTag> tag = linkTagOfNode(node);
    if (!tag)
        return;
    if (m_linkCreated)
        m_linkCreated(*tag);
    QChar separator = u' ';
    if (!node->next || isEndLineNode(node->next)) {
        const xmlNode* previous = previousNode(node);
        if (!previous || isTextNode(previous))
            separator = u'\n';
    }
    // After a link that ended its own line (a block inside it), the tag needs no blank
    // in front.
    const bool lineEnded = m_result.size() > m_cellStart && m_result.back() == u'\n';
    write((lineEnded ? QString() : QString(separator)) + QStringLiteral("(") + tag->tagString() + QStringLiteral(")") +
          separator);
}

void HTMLToText::write(QStringView text)
{
    m_result += text;
    m_breaks += text.count(u'\n');
}

void HTMLToText::startLine()
{
    // A block first in a list item goes on the marker's line.
    if (m_result.size() == m_markerEnd)
        return;
    qsizetype end = m_result.size();
    while (end > m_cellStart && isHorizontalSpace(m_result[end - 1]))
        --end;
    m_result.truncate(end);
    if (end > m_cellStart && m_result.back() != u'\n')
        write(u"\n");
}

void HTMLToText::textOfTableNode(const xmlNode* node)
{
    const bool wasEmpty = m_result.size() == m_cellStart;
    // A row ends its line; a cell is set apart from the one before it by a space, or by a
    // line when either of them spans lines. Blank cells give nothing.
    // Header cells are read like data cells, so that a row's heading stays beside its
    // values.
    const auto convertRow = [this](const xmlNode* row) {
        bool previousSpansLines = false;
        bool rowHasText = false;
        for (const xmlNode* cell = row->children; cell; cell = cell->next) {
            if (!named(cell, "td") && !named(cell, "th"))
                continue;
            // A space first parts the cell from the one before it; it becomes a line
            // break when either spans lines, and goes with a blank cell.
            qsizetype separator = -1;
            if (rowHasText) {
                qsizetype end = m_result.size();
                while (end > m_cellStart && isHorizontalSpace(m_result[end - 1]))
                    --end;
                m_result.truncate(end);
                if (m_result.back() != u'\n') {
                    separator = m_result.size();
                    write(u" ");
                }
            }
            const qsizetype outerCellStart = m_cellStart;
            const qsizetype start = m_result.size();
            const qsizetype breaksBefore = m_breaks;
            m_cellStart = start;
            textOfNode(cell);
            m_cellStart = outerCellStart;
            // Only the cell's leading and trailing white space is read, so that nested
            // tables stay linear.
            qsizetype end = m_result.size();
            qsizetype trailingBreaks = 0;
            while (end > start && m_result[end - 1].isSpace())
                trailingBreaks += m_result[--end] == u'\n';
            if (end == start) {
                m_result.truncate(separator >= 0 ? separator : start);
                m_breaks = breaksBefore;
                continue;
            }
            qsizetype leadingBreaks = 0;
            for (qsizetype i = start; i < end && m_result[i].isSpace(); ++i)
                leadingBreaks += m_result[i] == u'\n';
            const bool spansLines = m_breaks - breaksBefore - leadingBreaks - trailingBreaks > 0;
            if (separator >= 0 && (spansLines || previousSpansLines)) {
                m_result[separator] = u'\n';
                ++m_breaks;
            }
            previousSpansLines = spansLines;
            rowHasText = true;
        }
        if (rowHasText)
            startLine();
    };
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (named(child, "tr")) {
            convertRow(child);
        } else if (named(child, "tbody") || named(child, "thead") || named(child, "tfoot")) {
            for (const xmlNode* row = child->children; row; row = row->next) {
                if (named(row, "tr"))
                    convertRow(row);
            }
        } else if (named(child, "caption")) {
            // The table's title, a line of its own.
            textOfNode(child);
        }
    }
    // A table first in the body still stands for its line.
    if (wasEmpty && m_result.size() == m_cellStart)
        write(u"\n");
}
