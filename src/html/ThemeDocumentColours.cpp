/*
 * Recolours an HTML message through the inline styles of its elements, for eleven kinds of colour
 * numbered 0 to 10. A kind selects a set of elements, one style property and one marker attribute
 * that says whether the colour was personalised. applyColor writes styles and respects the markers
 * unless told to erase; applyCustom writes the markers and leaves the styles alone, so a caller
 * that personalises a colour needs both. HtmlThemeColourDocument owns the parsed tree these
 * functions work on, together with a stack of earlier copies for undo.
 */
#include "ThemeDocumentColours.h"

#include "LibxmlTree.h"
#include "core/Log.h"

#include <QStringList>

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

namespace ThemeDocumentColours {

namespace {

constexpr const char* kBackground = "customBackgroundColor";
constexpr const char* kBorder = "customBorderColor";
constexpr const char* kColor = "customColor";

// What a kind writes. Kinds that share elements are told apart by their marker: 5, 6 and 10 all
// select the buttons, but use the background, border and text markers, so each can be personalised
// alone.
struct KindTarget
{
    const char* property;
    const char* marker;
};

// Style property and marker of each kind.
constexpr KindTarget kTargets[11] = {{"background-color", kBackground},
                                     {"background-color", kBackground},
                                     {"border-color", kBorder},
                                     {"background-color", kBackground},
                                     {"border-color", kBorder},
                                     {"background-color", kBackground},
                                     {"border-color", kBorder},
                                     {"color", kColor},
                                     {"color", kColor},
                                     {"color", kColor},
                                     {"color", kColor}};

// Must pass before kTargets is indexed, since the table has exactly 11 entries. A wrong kind is
// logged and the callers then do nothing.
bool validKind(int kind)
{
    if (kind >= 0 && kind < 11)
        return true;
    QV_LOG_DEBUG("wrong index in ModuleTheme : %1", kind);
    return false;
}

// Returns a list because a document may repeat an id. The id is put between single quotes in the
// XPath, so it must not hold an apostrophe.
QList<xmlNode*> byId(xmlDoc* doc, const char* id)
{
    return LibxmlTree::select(doc, QStringLiteral("//*[@id='%1']").arg(QLatin1String(id)).toUtf8().constData());
}

QList<xmlNode*> byClass(xmlDoc* doc, const char* className)
{
    // The spaces around both sides make this a whole-word match: "editBouton" is found in the
    // class "big editBouton" but not in "editBoutonLarge".
    return LibxmlTree::select(doc, QStringLiteral("//*[contains(concat(' ', normalize-space(@class), ' '), ' %1 ')]")
                                       .arg(QLatin1String(className))
                                       .toUtf8()
                                       .constData());
}

bool insideButton(const xmlNode* node)
{
    // Starts at the parent, so the node's own class plays no part, and ends at the document node,
    // which is not an element.
    for (const xmlNode* parent = node->parent; parent && parent->type == XML_ELEMENT_NODE; parent = parent->parent) {
        if (LibxmlTree::attribute(parent, "class") == QLatin1String("editBouton"))
            return true;
    }
    return false;
}

// The links under an element, in document order.
QList<xmlNode*> themeLinksInside(xmlNode* element)
{
    QList<xmlNode*> links;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrcasecmp(child->name, reinterpret_cast<const xmlChar*>("a")) == 0)
            links.append(child);
        // Goes down into links as well as other elements. A link is added before its descendants,
        // which gives document order.
        links += themeLinksInside(child);
    }
    return links;
}

// The elements a kind colours; for kind 0 the container first, then the bodies.
QList<xmlNode*> colouredElements(xmlDoc* doc, int kind)
{
    switch (kind) {
    case 0:
        return byId(doc, "tdConteneur") + LibxmlTree::select(doc, "//body");
    case 1:
    case 2:
        return byId(doc, "content_global");
    case 3:
    case 4:
        return byClass(doc, "contenuModule");
    case 5:
    case 6:
    case 10:
        return byClass(doc, "editBouton");
    case 7:
        return LibxmlTree::select(doc, "//a");
    case 8:
        return byClass(doc, "editContenu");
    // Stands for kind 9 alone, as callers have passed validKind before.
    default:
        return byId(doc, "consultWebCopie") + byId(doc, "unsubscribe");
    }
}

// The elements whose marker tells whether the kind is personalised.
QList<xmlNode*> markedElements(xmlDoc* doc, int kind)
{
    // Kind 0 also colours the bodies and kind 9 also the unsubscribe element, but for both the
    // first-named element alone tells the state.
    if (kind == 0)
        return byId(doc, "tdConteneur");
    if (kind == 9)
        return byId(doc, "consultWebCopie");
    return colouredElements(doc, kind);
}

// Markers are read and written whatever the case of their name: a document parsed again
// as HTML has them in lower case.
std::optional<QString> marker(const xmlNode* node, const char* name)
{
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        // Reads the value by the spelling found in the tree, which may differ in case from `name`.
        if (xmlStrcasecmp(attribute->name, reinterpret_cast<const xmlChar*>(name)) == 0)
            return LibxmlTree::attribute(node, reinterpret_cast<const char*>(attribute->name));
    }
    return std::nullopt;
}

void setMarker(xmlNode* node, const char* name, const QString& value)
{
    // Removes the marker in every spelling before writing it once, so no older "customcolor" can
    // be found ahead of the new "customColor".
    while (const auto present = marker(node, name)) {
        for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            if (xmlStrcasecmp(attribute->name, reinterpret_cast<const xmlChar*>(name)) == 0) {
                xmlRemoveProp(attribute);
                // xmlRemoveProp frees the attribute, so its `next` can't be read any more; the
                // outer loop starts again from the first attribute.
                break;
            }
        }
    }
    LibxmlTree::setAttribute(node, name, value);
}

// An absent marker counts as false, and the value is compared without regard to case.
bool markedTrue(const xmlNode* node, const char* name)
{
    return marker(node, name).value_or(QString()).toLower() == QLatin1String("true");
}

void setStyle(xmlNode* node, const char* property, const QString& colour)
{
    const QString style = styleWithProperty(LibxmlTree::attribute(node, "style"), QLatin1String(property), colour);
    // An element left without declarations loses the attribute instead of keeping an empty one.
    if (style.isEmpty())
        LibxmlTree::removeAttribute(node, "style");
    else
        LibxmlTree::setAttribute(node, "style", style);
}

} // namespace

// Drops each declaration of the property and appends the new one last; an empty value just removes
// it. "color: red; border: 0" with "color" and "#fff" gives "border: 0; color: #fff;". Names are
// compared whole, so a "background" shorthand stays when "background-color" is set, and the later
// declaration wins over its colour.
QString styleWithProperty(const QString& style, const QString& property, const QString& value)
{
    QStringList kept;
    for (const QString& part : style.split(u';')) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.section(u':', 0, 0).trimmed().compare(property, Qt::CaseInsensitive) == 0)
            continue;
        kept.append(trimmed);
    }
    if (!value.isEmpty())
        kept.append(property + QStringLiteral(": ") + value);
    return kept.isEmpty() ? QString() : kept.join(QStringLiteral("; ")) + u';';
}

// Sets the colour of a kind, or removes it when `colour` is empty. With `erase`, personalised
// elements are painted too, but their markers keep their values.
void applyColor(xmlDoc* doc, const QString& colour, int kind, bool erase)
{
    if (!doc || !validKind(kind))
        return;
    const KindTarget target = kTargets[kind];
    if (kind == 9) {
        // Kind 9 is decided once for both of its elements, by the first web-copy element. If there
        // is none, the unsubscribe element is still coloured.
        const QList<xmlNode*> webCopy = byId(doc, "consultWebCopie");
        if (!erase && !webCopy.isEmpty() && markedTrue(webCopy.first(), target.marker))
            return;
        for (xmlNode* node : colouredElements(doc, 9))
            setStyle(node, target.property, colour);
        return;
    }
    for (xmlNode* node : colouredElements(doc, kind)) {
        // For the other kinds each element answers for itself, so one personalised module keeps
        // its colour while its neighbours change.
        if (!erase && markedTrue(node, target.marker))
            continue;
        // Links inside buttons take their colour from kind 10, so the general link colour must not
        // overwrite it.
        if (kind == 7 && insideButton(node))
            continue;
        setStyle(node, target.property, colour);
        // A button's caption is its link, whose own colour would win over the button's
        // (without a colour, the link keeps its own rather than the link blue).
        if (kind == 10 && !colour.isEmpty()) {
            for (xmlNode* link : themeLinksInside(node))
                setStyle(link, target.property, colour);
        }
    }
}

void applyCustom(xmlDoc* doc, bool custom, int kind)
{
    if (!doc || !validKind(kind))
        return;
    // Kind 9 marks the web-copy element alone, the one that applyColor and indexIsCustom read.
    const QList<xmlNode*> nodes = kind == 9 ? byId(doc, "consultWebCopie") : colouredElements(doc, kind);
    // Writes "false" instead of removing the marker; both read as not personalised.
    for (xmlNode* node : nodes)
        setMarker(node, kTargets[kind].marker, custom ? QStringLiteral("true") : QStringLiteral("false"));
}

bool indexIsCustom(xmlDoc* doc, int kind)
{
    if (!doc || !validKind(kind))
        return false;
    const QList<xmlNode*> nodes = markedElements(doc, kind);
    // One marked element is enough, and a kind without elements in the document is not custom.
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const xmlNode* node) { return markedTrue(node, kTargets[kind].marker); });
}

bool isDocumentCustomed(xmlDoc* doc)
{
    if (!doc)
        return false;
    // Stricter than markedTrue: the value must be "true" in lower case, which is what applyCustom
    // writes. The marker's name may still have any case.
    const auto exactlyTrue = [](const QList<xmlNode*>& nodes, std::initializer_list<const char*> markers) {
        for (const xmlNode* node : nodes) {
            for (const char* name : markers) {
                if (marker(node, name) == QStringLiteral("true"))
                    return true;
            }
        }
        return false;
    };
    return exactlyTrue(byId(doc, "tdConteneur"), {kBackground}) ||
           exactlyTrue(byId(doc, "content_global"), {kBackground, kBorder}) ||
           exactlyTrue(byClass(doc, "contenuModule"), {kBackground, kBorder}) ||
           exactlyTrue(byClass(doc, "editBouton"), {kBackground, kBorder, kColor}) ||
           exactlyTrue(byClass(doc, "editContenu"), {kColor}) || exactlyTrue(LibxmlTree::select(doc, "//a"), {kColor});
}

} // namespace ThemeDocumentColours

// Keeps the libxml2 tree type inside this source file. The pointer within may be null; the
// functions above then do nothing or answer false.
struct HtmlThemeColourDocument::Doc
{
    LibxmlTree::DocPtr doc;
};

HtmlThemeColourDocument::HtmlThemeColourDocument(const QString& html)
    : m_doc(std::make_unique<Doc>(Doc{LibxmlTree::parseHtml(html)}))
{
}

// Defined after Doc, because deleting a Doc needs its complete type.
HtmlThemeColourDocument::~HtmlThemeColourDocument() = default;

QString HtmlThemeColourDocument::html() const
{
    // Gives a null string when there is no tree.
    return m_doc->doc ? LibxmlTree::htmlDocumentText(m_doc->doc.get()) : QString();
}

void HtmlThemeColourDocument::applyColor(const QString& colour, int kind, bool erase)
{
    ThemeDocumentColours::applyColor(m_doc->doc.get(), colour, kind, erase);
}

void HtmlThemeColourDocument::applyCustom(bool custom, int kind)
{
    ThemeDocumentColours::applyCustom(m_doc->doc.get(), custom, kind);
}

bool HtmlThemeColourDocument::indexIsCustom(int kind) const
{
    return ThemeDocumentColours::indexIsCustom(m_doc->doc.get(), kind);
}

bool HtmlThemeColourDocument::isDocumentCustomed() const
{
    return ThemeDocumentColours::isDocumentCustomed(m_doc->doc.get());
}

// To be called before a change, since it stores the tree as it is now. The 1 given to xmlCopyDoc
// asks for a deep copy with children and attributes; without a tree, a null one is kept, so each
// step still has its entry.
void HtmlThemeColourDocument::keepForUndo()
{
    // A copy of the tree, not its text: read again, the markers' names would change case.
    m_kept.push_back(
        std::make_unique<Doc>(Doc{LibxmlTree::DocPtr(m_doc->doc ? xmlCopyDoc(m_doc->doc.get(), 1) : nullptr)}));
}

void HtmlThemeColourDocument::undoStep()
{
    // With nothing kept, the current tree stays.
    if (m_kept.empty())
        return;
    // Goes back to the latest copy and frees the current tree, so an undone step can't be redone.
    // Each copy serves once.
    m_doc = std::move(m_kept.back());
    m_kept.pop_back();
}
