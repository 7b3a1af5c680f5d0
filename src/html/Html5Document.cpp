/*
 * Parses HTML with Gumbo into a tree of its own nodes, lets callers search and change that tree,
 * and writes it back as HTML. Parsing copies names, attributes and texts out of Gumbo's output and
 * then frees it, so the nodes do not depend on the source text. Each parent owns its children
 * through unique pointers, while a child holds a plain pointer to its parent. Conversion also
 * raises a flag when it meets a CDATA section or an irregular comment. Writing walks the tree
 * recursively and escapes text according to where it stands.
 */
#include "Html5Document.h"

#include "CssSelector.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <gumbo.h>

// ---- nodes ----------------------------------------------------------------------

std::optional<QString> Html5Node::attribute(const QString& name) const
{
    // Names are compared exactly, so the caller must use the case in which the name is stored. A
    // present but empty attribute gives an empty text, a missing one gives nothing.
    for (const auto& [key, value] : m_attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// Replaces the value in place, which keeps the attribute's position in the written HTML; a new
// name goes to the end.
void Html5Node::setAttribute(const QString& name, const QString& value)
{
    for (auto& attribute : m_attributes) {
        if (attribute.first == name) {
            attribute.second = value;
            return;
        }
    }
    m_attributes.append({name, value});
}

void Html5Node::removeAttribute(const QString& name)
{
    m_attributes.removeIf([&](const auto& attribute) { return attribute.first == name; });
}

bool Html5Node::hasClass(const QString& className) const
{
    const std::optional<QString> classes = attribute(QStringLiteral("class"));
    if (!classes)
        return false;
    // HTML whitespace only: space, tab, line feed, form feed, carriage return.
    static const QRegularExpression separators(QStringLiteral("[ \\t\\n\\f\\r]+"));
    // Whole class names are compared: "FieldTagOld" does not match "FieldTag".
    return classes->split(separators, Qt::SkipEmptyParts).contains(className);
}

// Searches the siblings one by one, and the answer holds just until the parent's children change.
// -1 means that the node has no parent.
qsizetype Html5Node::indexInParent() const
{
    if (!m_parent)
        return -1;
    for (qsizetype i = 0; i < m_parent->childCount(); ++i) {
        if (m_parent->child(i) == this)
            return i;
    }
    return -1;
}

Html5Node* Html5Node::appendChild(std::unique_ptr<Html5Node> child)
{
    return insertChild(childCount(), std::move(child));
}

// Takes ownership of the child, which must not be null, and returns a plain pointer for further
// use. An index out of range is moved to the nearest end: with three children, 9 appends and -1
// puts the child first.
Html5Node* Html5Node::insertChild(qsizetype index, std::unique_ptr<Html5Node> child)
{
    index = std::clamp<qsizetype>(index, 0, childCount());
    child->m_parent = this;
    // Read before the move, since the unique pointer is empty afterwards.
    Html5Node* raw = child.get();
    m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

Html5Node* Html5Node::insertText(qsizetype index, const QString& text)
{
    auto node = std::make_unique<Html5Node>(Type::Text);
    node->setText(text);
    return insertChild(index, std::move(node));
}

// Deletes the node together with its subtree, so pointers to it or to its descendants must not be
// used afterwards. A node without a parent is left alone, because its owner is someone else.
void Html5Node::remove()
{
    if (!m_parent)
        return;
    auto& siblings = m_parent->m_children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            siblings.erase(it); // destroys this node
            // Leaves at once: the object no longer exists, and erasing has made the iterator
            // invalid.
            return;
        }
    }
}

// The counterpart of remove() that keeps the node alive: ownership passes to the caller and the
// parent pointer is cleared. The index must lie between 0 and childCount() - 1.
std::unique_ptr<Html5Node> Html5Node::takeChild(qsizetype index)
{
    std::unique_ptr<Html5Node> child = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    return child;
}

// ---- reading --------------------------------------------------------------------

namespace {

// Turns a null pointer into a null text, so optional strings of the parser need no check of their
// own.
QString fromUtf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QString elementName(const GumboNode* node)
{
    const GumboElement& element = node->v.element;
    GumboStringPiece original = element.original_tag;
    // Narrows the piece from the whole tag as written to the name alone; "<My-Tag a=1>" leaves
    // "My-Tag". It works on a local copy, so the parser's node stays unchanged.
    gumbo_tag_from_original_text(&original);
    // SVG keeps the camel case of its element names ("linearGradient").
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG && original.data) {
        if (const char* svgName = gumbo_normalize_svg_tagname(&original))
            return QString::fromUtf8(svgName);
    }
    // Known tags have a fixed lower-case name. This also names elements the parser added itself,
    // which have no original text to read.
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QString::fromUtf8(gumbo_normalized_tagname(element.tag));
    // An unknown element is named from the source text, in lower case: "My-Tag" becomes "my-tag".
    return QString::fromUtf8(original.data, qsizetype(original.length)).toLower();
}

// Declared ahead because the two conversion functions call each other, one level of the tree at a
// time.
void convertChildren(const GumboVector& children, Html5Node* parent, bool& readOtherwise);

// A comment as every reader reads it: "<!--", then text that ends at the first "-->".
bool isPlainComment(const GumboStringPiece& written)
{
    const QByteArrayView text(written.data, qsizetype(written.length));
    // Seven is the length of "<!---->", the shortest comment with separate start and end marks.
    // Without this limit "<!-->" would pass, its start and end sharing the same dashes.
    return text.size() >= 7 && text.startsWith("<!--") && text.endsWith("-->") && !text.endsWith("--!>");
}

// Copies one parser node with its subtree. The flag is shared by the whole recursion and is only
// ever raised, so one finding deep in the tree reaches the caller.
std::unique_ptr<Html5Node> convert(const GumboNode* node, bool& readOtherwise)
{
    switch (node->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        auto element = std::make_unique<Html5Node>(Html5Node::Type::Element);
        element->setName(elementName(node));
        const GumboVector& attributes = node->v.element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
            element->setAttribute(fromUtf8(attribute->name), fromUtf8(attribute->value));
        }
        convertChildren(node->v.element.children, element.get(), readOtherwise);
        return element;
    }
    case GUMBO_NODE_CDATA:
        // The content is kept as an ordinary text node, so the CDATA marks are lost when the tree
        // is written; the flag records that there was such a section.
        readOtherwise = true;
        [[fallthrough]];
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE: {
        auto text = std::make_unique<Html5Node>(Html5Node::Type::Text);
        text->setText(fromUtf8(node->v.text.text));
        return text;
    }
    case GUMBO_NODE_COMMENT: {
        if (!isPlainComment(node->v.text.original_text))
            readOtherwise = true;
        auto comment = std::make_unique<Html5Node>(Html5Node::Type::Comment);
        comment->setText(fromUtf8(node->v.text.text));
        return comment;
    }
    // A document node has no counterpart below the root. The null result makes the caller leave it
    // out.
    case GUMBO_NODE_DOCUMENT:
        break;
    }
    return nullptr;
}

void convertChildren(const GumboVector& children, Html5Node* parent, bool& readOtherwise)
{
    for (unsigned i = 0; i < children.length; ++i) {
        if (auto child = convert(static_cast<const GumboNode*>(children.data[i]), readOtherwise))
            parent->appendChild(std::move(child));
    }
}

// ---- writing --------------------------------------------------------------------

bool isVoidElement(const QString& name)
{
    // Elements written without an end tag. Children that such a node may hold in the tree are not
    // written either.
    static const QSet<QString> voids = {QStringLiteral("area"),    QStringLiteral("base"),  QStringLiteral("basefont"),
                                        QStringLiteral("bgsound"), QStringLiteral("br"),    QStringLiteral("col"),
                                        QStringLiteral("embed"),   QStringLiteral("frame"), QStringLiteral("hr"),
                                        QStringLiteral("img"),     QStringLiteral("input"), QStringLiteral("keygen"),
                                        QStringLiteral("link"),    QStringLiteral("meta"),  QStringLiteral("param"),
                                        QStringLiteral("source"),  QStringLiteral("track"), QStringLiteral("wbr")};
    return voids.contains(name);
}

// A parser does not decode references inside these elements, so escaping their text would change
// it: a script's "a < b" would come back as "a &lt; b".
bool isRawTextParent(const Html5Node* parent)
{
    static const QSet<QString> raw = {QStringLiteral("style"),    QStringLiteral("script"),  QStringLiteral("xmp"),
                                      QStringLiteral("iframe"),   QStringLiteral("noembed"), QStringLiteral("noframes"),
                                      QStringLiteral("plaintext")};
    return parent && parent->isElement() && raw.contains(parent->name());
}

// Text and attribute values need different escapes. The text a<"b" is written a&lt;"b" between
// tags and a<&quot;b&quot; inside an attribute value. The ampersand and the no-break space are
// escaped in both places.
QString escapeText(const QString& text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case 0xA0:
            out += QStringLiteral("&nbsp;");
            break;
        case '"':
            out += inAttribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case '<':
            out += inAttribute ? QStringLiteral("<") : QStringLiteral("&lt;");
            break;
        case '>':
            out += inAttribute ? QStringLiteral(">") : QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

void write(const Html5Node* node, QString& out);

void writeChildren(const Html5Node* node, QString& out)
{
    for (qsizetype i = 0; i < node->childCount(); ++i)
        write(node->child(i), out);
}

// Appends to one shared string through the whole recursion instead of joining partial results.
void write(const Html5Node* node, QString& out)
{
    switch (node->type()) {
    case Html5Node::Type::Element: {
        out += u'<' + node->name();
        for (const auto& [name, value] : node->attributes())
            out += u' ' + name + QStringLiteral("=\"") + escapeText(value, true) + u'"';
        out += u'>';
        if (isVoidElement(node->name()))
            return;
        const QString& name = node->name();
        // A parser drops one line feed directly after these start tags. Text that begins with a
        // line feed therefore gets a second one, or its own would vanish at the next reading.
        if ((name == u"pre" || name == u"textarea" || name == u"listing") && node->childCount() > 0 &&
            node->child(0)->type() == Html5Node::Type::Text && node->child(0)->text().startsWith(u'\n'))
            out += u'\n';
        writeChildren(node, out);
        out += QStringLiteral("</") + node->name() + u'>';
        return;
    }
    case Html5Node::Type::Text:
        // The parent decides how text is written, so the same text node comes out differently once
        // it is moved into or out of a script.
        out += isRawTextParent(node->parent()) ? node->text() : escapeText(node->text(), false);
        return;
    case Html5Node::Type::Comment:
        out += QStringLiteral("<!--") + node->text() + QStringLiteral("-->");
        return;
    case Html5Node::Type::Document:
        writeChildren(node, out);
        return;
    }
}

} // namespace

std::unique_ptr<Html5Document> Html5Document::parse(const QString& html)
{
    // Kept in a variable for the whole function, because Gumbo's pieces for tags and comments
    // point into this buffer instead of holding copies.
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return nullptr;
    auto document = std::make_unique<Html5Document>();
    const GumboDocument& source = output->document->v.document;
    document->hasDoctype = source.has_doctype;
    document->doctypeName = fromUtf8(source.name);
    document->doctypePublicId = fromUtf8(source.public_identifier);
    document->doctypeSystemId = fromUtf8(source.system_identifier);
    // The conversion must finish before the output is destroyed, as it reads the parser's nodes
    // directly.
    convertChildren(source.children, document->m_document.get(), document->holdsFormsReadOtherwise);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return document;
}

// Gives the position just behind the head's start tag, counted in characters of the given text, as
// a place for inserting content. It is 0 when parsing fails or no head is found.
qsizetype Html5Document::headContentStart(const QString& html)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return 0;
    // For "<html><head><title>" the head tag stands at byte 6 and is 6 bytes long, which gives 12.
    qsizetype offset = 0;
    const GumboNode* root = output->root;
    for (unsigned i = 0; root && i < root->v.element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(root->v.element.children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT || child->v.element.tag != GUMBO_TAG_HEAD)
            continue;
        const GumboElement& head = child->v.element;
        // A head the parser made up starts where the token that made it stands.
        offset = head.original_tag.length > 0
                     ? qsizetype(head.original_tag.data - utf8.constData()) + qsizetype(head.original_tag.length)
                     : qsizetype(head.start_pos.offset);
        break;
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    // The offset counts UTF-8 bytes; the text counts UTF-16 units.
    return QString::fromUtf8(utf8.left(qBound<qsizetype>(0, offset, utf8.size()))).size();
}

// The pointers belong to the tree: they stay valid until their node or one of its ancestors is
// removed, or the document is destroyed.
QList<Html5Node*> Html5Document::select(const QString& selector) const
{
    return CssSelector(selector).selectIn(m_document.get());
}

QString Html5Document::innerHtml() const
{
    QString out;
    if (hasDoctype) {
        // The doctype is kept in fields and not as a node, so it is rebuilt here. A name "html"
        // without identifiers gives "<!DOCTYPE html>"; a system identifier follows the public one,
        // or stands behind SYSTEM when there is no public one.
        out += QStringLiteral("<!DOCTYPE ") + (doctypeName.isEmpty() ? QStringLiteral("html") : doctypeName);
        if (!doctypePublicId.isEmpty()) {
            out += QStringLiteral(" PUBLIC \"") + doctypePublicId + u'"';
            if (!doctypeSystemId.isEmpty())
                out += QStringLiteral(" \"") + doctypeSystemId + u'"';
        } else if (!doctypeSystemId.isEmpty()) {
            out += QStringLiteral(" SYSTEM \"") + doctypeSystemId + u'"';
        }
        out += u'>';
    }
    write(m_document.get(), out);
    return out;
}

// Writes the node itself with its subtree; a null node gives an empty text.
QString Html5Document::outerHtml(const Html5Node* node)
{
    QString out;
    if (node)
        write(node, out);
    return out;
}
