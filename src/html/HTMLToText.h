#pragma once

#include "LibxmlTree.h"
#include "LinkMergeTag.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The plain-text version of a message, its merge tags kept: a link's text is followed
// by its stored link tag in parentheses, a span whose `qvtag` holds a field tag gives
// that tag, lists give "* " and numbered lines, headings, paragraphs and breaks give
// line breaks; scripts, styles and other markup give nothing.
//
// Links are matched to the content's link rows (maps holding at least "ID", "URL",
// "Kind" and "XPath"): by the link identifier of the element's `qvtag`, or else by
// the element's location. The conversion is linear in the size of the document,
// however deeply its tables nest. One converter per thread.
class HTMLToText
{
public:
    using LinkCreated = std::function<void(const LinkMergeTag&)>;

    static QString textFromHTML(const QString& html, const QList<QVariantMap>& links,
        const LinkCreated& linkCreated = {});
    // The text of one node of a parsed document, as a table cell is converted.
    static QString textFromNode(const xmlNode* node, const QList<QVariantMap>& links,
        const LinkCreated& linkCreated = {});

    HTMLToText(const QString& html, const QList<QVariantMap>& links, const LinkCreated& linkCreated = {});

    // The text of the document's body; empty without a body.
    QString convert();

private:
    HTMLToText(const QList<QVariantMap>& links, const LinkCreated& linkCreated);

    void textOfNode(const xmlNode* node);
    void textOfChildren(const xmlNode* node);
    void textOfANode(const xmlNode* node);
    void textOfSpanNode(const xmlNode* node);
    void textOfTitleNode(const xmlNode* node);
    void textOfListNode(const xmlNode* node, bool numbered);
    void textOfTableNode(const xmlNode* node);
    void appendNewLine(const xmlNode* node);
    QString extractTextOfNode(const xmlNode* node) const;
    // The link tag an anchor stands for, with the address of its row; none when the
    // anchor matches no row.
    std::optional<LinkMergeTag> linkTagOfNode(const xmlNode* node);

    QString m_result;
    // Where the text of the cell being converted begins in m_result: a cell is
    // converted in place, as if by a converter of its own whose result starts there.
    qsizetype m_cellStart = 0;
    LibxmlTree::DocPtr m_document;
    QList<QVariantMap> m_links;
    LinkCreated m_linkCreated;
    // First row for each link identifier and for each normalised location.
    QHash<QString, qsizetype> m_linkByID;
    QHash<QString, qsizetype> m_linkByXPath;
};
