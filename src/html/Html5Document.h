#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A node of an HTML5 document: the document itself, an element, text or a comment.
// Element and attribute names are in lower case (foreign elements keep the case the
// HTML5 rules give them).
class Html5Node
{
public:
    enum class Type
    {
        Document,
        Element,
        Text,
        Comment
    };

    explicit Html5Node(Type type)
        : m_type(type)
    {
    }

    Type type() const { return m_type; }
    bool isElement() const { return m_type == Type::Element; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Text and comment content.
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    std::optional<QString> attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    const QList<QPair<QString, QString>>& attributes() const { return m_attributes; }
    // Whether the whitespace-separated `class` list holds the name (case-sensitive).
    bool hasClass(const QString& className) const;

    Html5Node* parent() const { return m_parent; }
    qsizetype childCount() const { return qsizetype(m_children.size()); }
    Html5Node* child(qsizetype index) const { return m_children[size_t(index)].get(); }
    qsizetype indexInParent() const;

    Html5Node* appendChild(std::unique_ptr<Html5Node> child);
    Html5Node* insertChild(qsizetype index, std::unique_ptr<Html5Node> child);
    Html5Node* insertText(qsizetype index, const QString& text);
    // Removes the node, with its content, from its parent; the node is destroyed.
    void remove();
    // Detaches the child at the index and hands it over.
    std::unique_ptr<Html5Node> takeChild(qsizetype index);

private:
    Type m_type;
    QString m_name;
    QString m_text;
    QList<QPair<QString, QString>> m_attributes;
    Html5Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Html5Node>> m_children;
};

// A document read by the HTML5 parsing rules (through gumbo), editable, and written
// back with the HTML5 serialisation rules.
class Html5Document
{
public:
    static std::unique_ptr<Html5Document> parse(const QString& html);

    Html5Node* document() const { return m_document.get(); }
    // The elements matching a CSS selector (see CssSelector), in document order.
    QList<Html5Node*> select(const QString& selector) const;
    // The document's children serialised: the document type declaration, when the
    // text had one, and the html element.
    QString innerHtml() const;

    static QString outerHtml(const Html5Node* node);

    // Where in `html` an element written there becomes the first element of the head
    // that the HTML5 rules build: right after the head's start tag when the parser took
    // one (a "<head>" inside a comment or an attribute value is none), else before the
    // token that made the parser open the head.
    static qsizetype headContentStart(const QString& html);

    QString doctypeName;
    QString doctypePublicId;
    QString doctypeSystemId;
    bool hasDoctype = false;
    // The text held forms that readers other than an HTML5 one read otherwise: CDATA
    // sections, and comments not written "<!--...-->" (processing instructions,
    // declarations, "</ x>", comments closed early by "<!-->" or by "--!>"). Another
    // reader can take their content for markup; written back, they are ordinary
    // comments and text.
    bool holdsFormsReadOtherwise = false;

private:
    std::unique_ptr<Html5Node> m_document = std::make_unique<Html5Node>(Html5Node::Type::Document);
};
