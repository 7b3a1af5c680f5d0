#pragma once

// Helpers of the HTML rewriting tests: reading results back into a tree, the golden
// files under tests/html/data, and the check that a produced text parses as HTML the
// way it was meant.

#include "html/Html5Document.h"
#include "html/LibxmlTree.h"

#include <QFile>
#include <QStringList>

#include <libxml/parser.h>

#include <gtest/gtest.h>

namespace HtmlTreeChecks {

inline QString dataPath(const QString& name)
{
    return QStringLiteral(TARVONEL_HTML_TEST_DATA "/") + name;
}

inline QString readData(const QString& name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// With TARVONEL_UPDATE_GOLDEN=1 in the environment, the golden file is (re)written
// from the actual text instead of compared.
inline void expectGolden(const QString& actual, const QString& goldenName)
{
    if (qEnvironmentVariableIntValue("TARVONEL_UPDATE_GOLDEN") == 1) {
        QFile file(dataPath(goldenName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.toUtf8());
        return;
    }
    const QString expected = readData(goldenName);
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << goldenName.toStdString();
    EXPECT_EQ(actual.toStdString(), expected.toStdString()) << "golden " << goldenName.toStdString();
}

// A result read back by libxml2's HTML parser, for XPath assertions.
struct Parsed
{
    LibxmlTree::DocPtr doc;

    explicit Parsed(const QString& html)
        : doc(LibxmlTree::parseHtml(html))
    {
    }

    int count(const char* xpath) const { return int(LibxmlTree::select(doc.get(), xpath).size()); }
    QList<xmlNode*> all(const char* xpath) const { return LibxmlTree::select(doc.get(), xpath); }
    xmlNode* first(const char* xpath) const { return LibxmlTree::selectFirst(doc.get(), xpath); }
    std::optional<QString> attribute(const char* xpath, const char* name) const
    {
        xmlNode* node = first(xpath);
        return node ? LibxmlTree::attributeIfPresent(node, name) : std::nullopt;
    }
    QString text(const char* xpath) const
    {
        xmlNode* node = first(xpath);
        if (!node)
            return QString();
        xmlChar* content = xmlNodeGetContent(node);
        const QString result = LibxmlTree::text(content);
        xmlFree(content);
        return result;
    }
};

namespace detail {

inline void xmlElementNames(const xmlNode* node, QStringList& names)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            if (LibxmlTree::text(node->name).toLower() != u"tbody")
                names.append(LibxmlTree::text(node->name).toLower());
            xmlElementNames(node->children, names);
        }
    }
}

inline void html5ElementNames(const Html5Node* node, QStringList& names)
{
    for (qsizetype i = 0; i < node->childCount(); ++i) {
        const Html5Node* child = node->child(i);
        if (!child->isElement())
            continue;
        // HTML5 parsing adds tbody to rows written directly in a table.
        if (child->name() != u"tbody")
            names.append(child->name());
        html5ElementNames(child, names);
    }
}

inline void ignoreErrors(void*, const char*, ...)
{
}

} // namespace detail

// The text (after an optional document type declaration) is well-formed XML, and an
// HTML5 parser builds the same elements from it, in the same order, as the XML reading
// does: no self-closed element opened by accident, no markup lost or moved.
inline void expectParsesAsHtml(const QString& text)
{
    QString body = text;
    if (body.startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive))
        body = body.mid(body.indexOf(u'>') + 1);
    const QByteArray utf8 = body.toUtf8();
    xmlSetGenericErrorFunc(nullptr, detail::ignoreErrors);
    LibxmlTree::DocPtr xml(xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlSetGenericErrorFunc(nullptr, nullptr);
    ASSERT_TRUE(xml) << "not well-formed: " << text.left(300).toStdString();

    QStringList xmlNames;
    detail::xmlElementNames(xmlDocGetRootElement(xml.get()), xmlNames);
    const auto html5 = Html5Document::parse(text);
    ASSERT_TRUE(html5);
    QStringList html5Names;
    detail::html5ElementNames(html5->document(), html5Names);
    EXPECT_EQ(html5Names, xmlNames);
}

} // namespace HtmlTreeChecks
