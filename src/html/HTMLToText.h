#pragma once

#include "LinkMergeTag.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

struct _xmlDoc;
struct _xmlNode;
namespace LibxmlTree {
class ElementXPaths;
}

// The plain-text version of a message, its merge tags kept: a link's text is followed
// by its stored link tag in parentheses, a span whose `qvtag` holds a field tag gives
// that tag, lists give "* " and numbered lines, headings, paragraphs and breaks give
// line breaks; scripts, styles and other markup give nothing. White space between two
// inline runs (a link, bold text, a span, a source line break) gives one space, as a
// reader of the HTML sees it. Blocks (paragraphs, divisions, tables...) and table rows
// start and end their lines, and a cell is set apart from the one before it, so that
// no two words of different elements ever touch.
//
// Links are matched to the content's link rows (maps holding at least "ID", "URL",
// "Kind" and "XPath"): by the link identifier of the element's `qvtag`, else by the row
// index a caller marked the element with (`linkRowAttribute`, when the locations were
// recorded on another tree than this one), else by the element's location. The
// conversion is linear in the size of the document, however deeply its tables nest.
// One converter per thread.
class HTMLToText
{
public:
    using LinkCreated = std::function<void(const LinkMergeTag&)>;

    // Marks an anchor with the index of its row among the links given.
    static constexpr const char* linkRowAttribute = "data-tarvonel-link-row";

    static QString textFromHTML(const QString& html, const QList<QVariantMap>& links,
                                const LinkCreated& linkCreated = {});
    // The text of one node of a parsed document, as a table cell is converted.
    static QString textFromNode(const _xmlNode* node, const QList<QVariantMap>& links,
                                const LinkCreated& linkCreated = {});

    HTMLToText(const QString& html, const QList<QVariantMap>& links, const LinkCreated& linkCreated = {});
    ~HTMLToText();

    // The text of the document's body; empty without a body.
    QString convert();

private:
    HTMLToText(const QList<QVariantMap>& links, const LinkCreated& linkCreated);

    void textOfNode(const _xmlNode* node);
    void textOfChildren(const _xmlNode* node);
    void textOfANode(const _xmlNode* node);
    void textOfSpanNode(const _xmlNode* node);
    void textOfTitleNode(const _xmlNode* node);
    void textOfListNode(const _xmlNode* node, bool numbered);
    void textOfTableNode(const _xmlNode* node);
    void appendNewLine(const _xmlNode* node);
    // Ends the line being written, if any, without its trailing blanks.
    void startLine();
    // Appends to the result, counting its line breaks.
    void write(QStringView text);
    QString extractTextOfNode(const _xmlNode* node) const;
    // The link tag an anchor stands for, with the address of its row; none when the
    // anchor matches no row.
    std::optional<LinkMergeTag> linkTagOfNode(const _xmlNode* node);

    QString m_result;
    // Where the text of the cell being converted begins in m_result: a cell is
    // converted in place, as if by a converter of its own whose result starts there.
    qsizetype m_cellStart = 0;
    // Line breaks in m_result: whether a cell spans lines is known without reading it.
    qsizetype m_breaks = 0;
    // Where the last list marker written ends; -1 before any.
    qsizetype m_markerEnd = -1;
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> m_document{nullptr, nullptr};
    QList<QVariantMap> m_links;
    LinkCreated m_linkCreated;
    // First row for each link identifier and for each normalised location.
    QHash<QString, qsizetype> m_linkByID;
    QHash<QString, qsizetype> m_linkByXPath;
    // Locations are worked out only when some row has one.
    std::unique_ptr<LibxmlTree::ElementXPaths> m_xpaths;
};
