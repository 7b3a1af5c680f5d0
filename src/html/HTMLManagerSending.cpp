/*
 * Turns the builder's HTML into the HTML that is mailed, and offers smaller text-to-text steps
 * beside that. On the main path, builderHtmlForSending computes the sheet from the untouched text,
 * has CleanUpHTMLBlocksmith parse, repair and strip the document, then parses the result again to
 * put the sheet in and writes the doctype in front. The repair steps change one shared libxml2
 * tree in place and find their targets by id, class and wizardid, so they have to run before the
 * steps that strip these.
 */
#include "HTMLManagerSending.h"

#include "HTMLManagerMobileCss.h"
#include "HTMLutilsDocument.h"
#include "Html5Document.h"
#include "HtmlResources.h"
#include "LibxmlTree.h"
#include "StyleDeclarations.h"
#include "TagBuilder.h"

#include "core/Log.h"

#include <QSet>

#include <algorithm>

using namespace LibxmlTree;

namespace HTMLManager {

namespace {

const char* const kMarker = "tarvonel-float-subject";

QString attributeEscaped(const QString& value)
{
    QString out = value;
    // The ampersand goes first; replaced later, it would escape again the ampersands of the
    // entities just written.
    out.replace(u'&', QLatin1String("&amp;"));
    out.replace(u'<', QLatin1String("&lt;"));
    out.replace(u'"', QLatin1String("&quot;"));
    return out;
}

bool hasAncestorIn(const xmlNode* node, const QSet<const xmlNode*>& nodes)
{
    for (const xmlNode* up = node->parent; up; up = up->parent) {
        if (nodes.contains(up))
            return true;
    }
    return false;
}

// Removes each node with its content; a node inside another one of the list goes with it.
void removeAll(const QList<xmlNode*>& nodes)
{
    // The nodes to remove are picked before the first removal, while the parent links still hold.
    // A node can be listed twice, as when two images share one editImage span, and is removed
    // once.
    QSet<const xmlNode*> set;
    for (xmlNode* node : nodes)
        set.insert(node);
    QList<xmlNode*> outermost;
    for (xmlNode* node : nodes) {
        if (!hasAncestorIn(node, set) && !outermost.contains(node))
            outermost.append(node);
    }
    for (xmlNode* node : outermost)
        removeNode(node);
}

// The float resource filled with the alignment, holding a copy of the subject where
// its markup goes. The subject is copied as a node, never re-read from text, so that
// nothing in its attributes can turn into markup. Nothing when the resource cannot be
// used.
xmlNode* floatingReplacement(xmlDoc* doc, const QString& align, xmlNode* subject)
{
    const std::optional<QString> format =
        HtmlResources::text(QStringLiteral("FloatImageForSend"), QStringLiteral("html"));
    if (!format)
        return nullptr;
    QString markup = *format;
    const qsizetype first = markup.indexOf(QLatin1String("%@"));
    if (first < 0)
        return nullptr;
    // The alignment comes from the document and goes into XML text, so it is escaped to keep the
    // markup parseable. The search for the second slot starts behind it, so a slot mark inside the
    // alignment is not taken for the resource's own.
    const QString alignText = attributeEscaped(align);
    markup.replace(first, 2, alignText);
    const qsizetype second = markup.indexOf(QLatin1String("%@"), first + alignText.size());
    if (second < 0)
        return nullptr;
    markup.replace(second, 2, QStringLiteral("<%1/>").arg(QLatin1String(kMarker)));

    const DocPtr wrapperDoc = parseXml(markup);
    if (!wrapperDoc)
        return nullptr;
    // wrapperDoc frees its tree on return, so the wrapper is copied into the target document. It
    // is linked nowhere until the caller inserts it, which is why it is freed by hand when no
    // marker is found.
    xmlNode* wrapper = copyInto(doc, xmlDocGetRootElement(wrapperDoc.get()));
    if (!wrapper)
        return nullptr;
    const QList<xmlNode*> markers = descendants(wrapper, kMarker);
    if (markers.isEmpty()) {
        xmlFreeNode(wrapper);
        return nullptr;
    }
    xmlNode* copy = copyInto(doc, subject);
    // xmlReplaceNode unlinks the marker without freeing it, so the next line does that.
    xmlReplaceNode(markers.first(), copy);
    xmlFreeNode(markers.first());
    return wrapper;
}

// Strips the editor's attributes from images, takes images out of their editImage span and puts
// floating ones into the float wrapper. The selection holds pointers into the tree, so replaced
// nodes are only marked in the loop and removed together after it.
void cleanImages(xmlDoc* doc)
{
    QList<xmlNode*> marked;
    for (xmlNode* image : select(doc, "//img")) {
        const QString align = attribute(image, "align");
        // Read before the attributes go, since class and align decide the case. Stripping comes
        // before the copying below, so the copies are stripped too.
        const bool floating = !attribute(image, "class").isEmpty() && !align.isEmpty();
        for (const char* name : {"sourcetype", "class", "qvsrc", "align"})
            removeAttribute(image, name);

        // An image directly inside a link moves with its link; copied alone it would lose the
        // address.
        xmlNode* subject = isElement(image->parent, "a") ? image->parent : image;
        xmlNode* parent = subject->parent;
        const bool wrapped = isElement(parent, "span") && attribute(parent, "class") == u"editImage";
        if (!wrapped && !floating)
            continue;
        xmlNode* replacement = floating ? floatingReplacement(doc, align, subject) : nullptr;
        if (!replacement)
            replacement = copyInto(doc, subject);
        xmlNode* replaced = wrapped ? parent : subject;
        xmlAddPrevSibling(replaced, replacement);
        marked.append(replaced);
    }
    removeAll(marked);
}

// Has to follow cleanImages: by then the images have no class left, so they keep the ids that the
// mobile image rules select.
void cleanEditorAttributes(xmlDoc* doc)
{
    static const QSet<QString> keptClasses = {
        QStringLiteral("table_niveau1"), QStringLiteral("table_niveau2"), QStringLiteral("contenuModule"),
        QStringLiteral("table_x1"),      QStringLiteral("table_x2"),      QStringLiteral("table_x2_25"),
        QStringLiteral("table_x2_75"),   QStringLiteral("table_x3"),      QStringLiteral("table_x4"),
        QStringLiteral("editBouton"),    QStringLiteral("editImage")};
    const QList<xmlNode*> elements =
        select(doc, "//*[@wizardid or @id or @name or @buttontype or @onclick]"
                    " | /*/*[@custombackgroundcolor or @custombordercolor or @customcolor]");
    for (xmlNode* element : elements) {
        removeAttribute(element, "wizardid");
        // The whole class attribute is compared. An element of class table_x2 keeps its id and
        // loses the class, one of class module loses both, one of class module hiddenmodule loses
        // the id but keeps the class, and one without a class keeps its id. The mobile sheet
        // relies on the ids that stay and on the two hidden-module classes.
        const QString className = attribute(element, "class");
        if (!className.isEmpty() && !keptClasses.contains(className))
            removeAttribute(element, "id");
        if (!className.isEmpty() && className != u"module hiddenmodule" && className != u"module mobilehiddenmodule")
            removeAttribute(element, "class");
        for (const char* name :
             {"name", "buttontype", "onclick", "custombackgroundcolor", "custombordercolor", "customcolor"})
            removeAttribute(element, name);
    }
}

void cleanBody(xmlDoc* doc)
{
    xmlNode* body = selectFirst(doc, "//body");
    if (!body)
        return;
    removeAttribute(body, "scroll");
    removeAttribute(body, "custombackgroundcolor");
    QString style;
    for (const StyleDeclarations::Part& part : StyleDeclarations::read(attribute(body, "style"))) {
        const QString key = part.key();
        if (!key.isEmpty() && key != u"BACKGROUND-COLOR")
            style += part.text + u';';
    }
    // With nothing but a background colour in the style, the attribute goes altogether instead of
    // staying empty.
    if (style.isEmpty())
        removeAttribute(body, "style");
    else
        setAttribute(body, "style", style);
}

void addCompatibilityMeta(xmlDoc* doc)
{
    // The new element is placed after the first meta; a document without one is left as it is.
    xmlNode* meta = selectFirst(doc, "//meta");
    if (!meta)
        return;
    xmlNode* compatible = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("meta"), nullptr);
    setAttribute(compatible, "http-equiv", QStringLiteral("X-UA-Compatible"));
    setAttribute(compatible, "content", QStringLiteral("IE=edge"));
    xmlAddNextSibling(meta, compatible);
}

// The leading digit, 1 to 4, picks the resource: 1col-I gives TableMigrationCol1. Any other
// beginning gives an empty name, on which migrateCell leaves the cell alone.
QString skeletonResourceFor(const QString& wizardId)
{
    const QString code = wizardId.toLower();
    for (int columns = 1; columns <= 4; ++columns) {
        if (code.startsWith(QStringLiteral("%1col").arg(columns)))
            return QStringLiteral("TableMigrationCol%1").arg(columns);
    }
    return QString();
}

// The module element above a content cell: the first ancestor whose class contains
// "module", or nothing when a body element comes first.
xmlNode* moduleOf(xmlNode* cell)
{
    // The match is case-sensitive, so an enclosing cell of class contenuModule is not taken for
    // the module.
    for (xmlNode* node = cell->parent; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if (attribute(node, "class").contains(QLatin1String("module")))
            return node;
        if (isElement(node, "body"))
            return nullptr;
    }
    return nullptr;
}

// Whether the cell's content was replaced by the skeleton.
bool migrateCell(xmlDoc* doc, xmlNode* cell)
{
    // The checks that can fail come before the first change to the cell, so a false result means
    // that it is untouched.
    xmlNode* module = moduleOf(cell);
    if (!module || attribute(module, "wizardid").isEmpty())
        return false;
    const QString resource = skeletonResourceFor(attribute(module, "wizardid"));
    if (resource.isEmpty())
        return false;
    const std::optional<QString> skeletonText = HtmlResources::text(resource, QStringLiteral("html"));
    const DocPtr skeletonDoc = skeletonText ? parseXml(*skeletonText) : nullptr;
    if (!skeletonDoc)
        return false; // the cell keeps its content as it is
    xmlNode* skeleton = copyInto(doc, xmlDocGetRootElement(skeletonDoc.get()));
    if (!skeleton)
        return false;

    QList<xmlNode*> fullCells;
    if (isElement(skeleton, "td") && attribute(skeleton, "class") == u"full")
        fullCells.append(skeleton);
    for (xmlNode* td : descendants(skeleton, "td")) {
        if (attribute(td, "class") == u"full")
            fullCells.append(td);
    }
    QList<xmlNode*> tables;
    for (xmlNode* child = cell->children; child; child = child->next) {
        if (isElement(child, "table"))
            tables.append(child);
    }
    // The first table goes into the first slot, the second into the second, until either list
    // ends. Copies are used because the originals are removed in the next step.
    for (qsizetype k = 0; k < fullCells.size() && k < tables.size(); ++k)
        xmlAddChild(fullCells[k], copyInto(doc, tables[k]));

    // The next sibling is read before the child is removed. Only elements go, text between them
    // stays, and the skeleton is added afterwards because this loop would remove it too.
    for (xmlNode* child = cell->children; child;) {
        xmlNode* next = child->next;
        if (child->type == XML_ELEMENT_NODE)
            removeNode(child);
        child = next;
    }
    xmlAddChild(cell, skeleton);
    return true;
}

bool isDescendantOf(const xmlNode* node, const xmlNode* ancestor)
{
    for (const xmlNode* up = node->parent; up; up = up->parent) {
        if (up == ancestor)
            return true;
    }
    return false;
}

} // namespace

QString html401StrictDoctype()
{
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
}

// What goes is the element two levels above an empty block, with all it holds. Each block is
// looked up only when its turn comes: if both sit in the same surroundings, the second is then no
// longer found, and no pointer to it is left over.
void deleteHeaderFooterIfEmpty(_xmlDoc* doc)
{
    for (const char* xpath : {"//div[@id='consultWebCopie']", "//div[@id='unsubscribe']"}) {
        xmlNode* block = selectFirst(doc, xpath);
        if (!block)
            continue;
        // Compared as the editor writes it: a no-break space is "&nbsp;".
        QString inner = innerHtml(block);
        // Trimming would drop no-break spaces. Spelled out, one alone still counts as empty, but
        // two in a row count as content.
        inner.replace(QChar(0x00A0), QLatin1String("&nbsp;"));
        inner = inner.trimmed();
        if (!inner.isEmpty() && inner != u"&nbsp;")
            continue;
        xmlNode* grandparent = block->parent ? block->parent->parent : nullptr;
        if (grandparent && grandparent->type == XML_ELEMENT_NODE)
            removeNode(grandparent);
    }
}

// The added declarations come last, so they override an ordinary padding or margin already there.
// A justified paragraph without a style ends up with "padding:0; margin:0;text-align:justify;" and
// a cleared align.
void changePElementsStyle(_xmlDoc* doc)
{
    for (xmlNode* paragraph : select(doc, "//p")) {
        QString style;
        const QString existing = attribute(paragraph, "style");
        if (!existing.isEmpty()) {
            for (const StyleDeclarations::Part& part : StyleDeclarations::read(existing))
                style += part.text + u';';
        }
        style += QLatin1String("padding:0; margin:0;");
        if (attribute(paragraph, "align").toLower() == u"justify") {
            setAttribute(paragraph, "align", QString());
            style += QLatin1String("text-align:justify;");
        }
        setAttribute(paragraph, "style", style);
    }
}

void deleteUnusedBorder(_xmlDoc* doc)
{
    static const QSet<QString> borders = {QStringLiteral("BORDER-TOP"), QStringLiteral("BORDER-RIGHT"),
                                          QStringLiteral("BORDER-BOTTOM"), QStringLiteral("BORDER-LEFT"),
                                          QStringLiteral("BORDER")};
    for (xmlNode* cell : select(doc, "//td[@class='contenuModule']")) {
        const QString existing = attribute(cell, "style");
        if (existing.isEmpty())
            continue;
        QString style;
        for (const StyleDeclarations::Part& part : StyleDeclarations::read(existing)) {
            if (part.text.isEmpty())
                continue;
            // The spaces are part of the test: a value such as "#cccccc 0px solid" is dropped,
            // while "#cccccc 10px solid" stays.
            if (borders.contains(part.key()) && part.value.contains(QLatin1String(" 0px ")))
                continue;
            style += part.text + u';';
        }
        setAttribute(cell, "style", style);
    }
}

// Fits the line height of the module's colone cell to a low first image, since a taller line would
// stretch the cell around it. It runs before migrateHtmlStructure, whose copied tables then carry
// the new style along.
void changeLineHeightOfImageModule(_xmlDoc* doc)
{
    const QList<xmlNode*> images = select(doc, "//img");
    for (xmlNode* module : select(doc, "//div[@wizardid='1col-I']")) {
        xmlNode* image = nullptr;
        for (xmlNode* candidate : images) {
            if (hisChild(module, candidate)) {
                image = candidate;
                break;
            }
        }
        if (!image)
            continue;
        const qint64 height = StyleDeclarations::integerValue(attribute(image, "height"));
        // A height of 18 still gets the rule, 19 does not; an image of 5 gives "line-height:5px".
        if (height > 18)
            continue;
        xmlNode* cell = nullptr;
        for (xmlNode* td : descendants(module, "td")) {
            if (attribute(td, "class") == u"colone") {
                cell = td;
                break;
            }
        }
        if (!cell)
            continue;
        const QString existing = attribute(cell, "style");
        const QString separator = existing.isEmpty()        ? QString()
                                  : existing.endsWith(u';') ? QStringLiteral(" ")
                                                            : QStringLiteral("; ");
        setAttribute(cell, "style", existing + separator + QStringLiteral("line-height:%1px").arg(height));
    }
}

// Images count only while they have a class, so this has to run before cleanImages. Those with
// "float" in the class are left out.
void migrateHtmlStyle(_xmlDoc* doc)
{
    for (xmlNode* image : select(doc, "//img")) {
        const QString className = attribute(image, "class");
        if (className.isEmpty() || className.contains(QLatin1String("float")))
            continue;
        const QString style = attribute(image, "style");
        if (style.isEmpty()) {
            setAttribute(image, "style", QStringLiteral("display: block"));
            continue;
        }
        if (!style.contains(QLatin1String("display"))) {
            setAttribute(image, "style",
                         style + (style.endsWith(u';') ? QStringLiteral(" ") : QStringLiteral("; ")) +
                             QStringLiteral("display: block"));
            continue;
        }
        const QList<StyleDeclarations::Part> parts = StyleDeclarations::read(style);
        const bool isBlock = std::any_of(parts.begin(), parts.end(), [](const StyleDeclarations::Part& part) {
            return part.key() == u"DISPLAY" && part.value.trimmed().toUpper() == u"BLOCK";
        });
        if (isBlock)
            continue;
        QString rebuilt;
        for (const StyleDeclarations::Part& part : parts)
            rebuilt += part.key() == u"DISPLAY" ? QStringLiteral("display: block;") : part.text + u';';
        setAttribute(image, "style", rebuilt);
    }
}

void migrateHtmlStructure(_xmlDoc* doc)
{
    for (xmlNode* table : select(doc, "//table[@class='table_niveau2']"))
        setAttribute(table, "align", QStringLiteral("center"));

    QList<xmlNode*> cells = select(doc, "//td[@class='contenuModule']");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        xmlNode* cell = cells[i];
        // A cell that already holds a full slot is skipped, so a second run does not wrap it
        // again.
        if (innerHtml(cell).toLower().contains(QLatin1String("class=\"full\"")))
            continue;
        // Cells nested in this one are replaced by copies when it is migrated.
        QList<qsizetype> nested;
        // Collected from the end, so that removing by index does not shift the indexes still to
        // come, for example 5 and then 3. Collected before the migration, because afterwards the
        // old nodes are gone and their parents cannot be walked.
        for (qsizetype j = cells.size() - 1; j > i; --j) {
            if (isDescendantOf(cells[j], cell))
                nested.append(j);
        }
        if (migrateCell(doc, cell)) {
            for (qsizetype j : nested)
                cells.removeAt(j);
        }
    }
}

// Compares id values, not addresses as isHisChild does, so a module without an id contains
// nothing. The body ends the walk before its own id is looked at.
bool hisChild(_xmlNode* module, _xmlNode* node)
{
    const std::optional<QString> moduleId = attributeIfPresent(module, "id");
    if (!moduleId || !node)
        return false;
    for (xmlNode* up = node->parent; up && up->type == XML_ELEMENT_NODE; up = up->parent) {
        if (tagName(up) == u"body")
            return false;
        if (attributeIfPresent(up, "id") == moduleId)
            return true;
    }
    return false;
}

std::optional<QString> CleanUpHTMLBlocksmith(const QString& html)
{
    const DocPtr doc = parseHtml(html);
    if (!doc)
        return std::nullopt;
    deleteHeaderFooterIfEmpty(doc.get());
    changePElementsStyle(doc.get());
    deleteUnusedBorder(doc.get());
    changeLineHeightOfImageModule(doc.get());
    migrateHtmlStyle(doc.get());
    migrateHtmlStructure(doc.get());
    if (xmlNode* root = selectFirst(doc.get(), "//html"))
        removeAllAttributes(root);
    addCompatibilityMeta(doc.get());
    cleanBody(doc.get());
    cleanImages(doc.get());
    cleanEditorAttributes(doc.get());
    if (xmlNode* title = selectFirst(doc.get(), "//title"))
        removeNode(title);
    return HTMLutils::getHtmlFromDoc(reinterpret_cast<xmlNode*>(doc.get()));
}

namespace {

// The html element as XML text, the CSS (when given) as the content of the first
// style element.
// `keepBlanks` for a document shown in an editor: its line breaks stay for the person
// who reads its code.
std::optional<QString> htmlElementWithCss(const QString& html, const std::optional<QString>& css,
                                          bool keepBlanks = false)
{
    const DocPtr doc = keepBlanks ? parseHtmlKeepingBlanks(html) : parseHtml(html);
    xmlNode* root = doc ? selectFirst(doc.get(), "//html") : nullptr;
    if (!root)
        return std::nullopt;
    // Without a sheet, or without a style element to hold it, the html element is returned with
    // its styles as they were.
    xmlNode* style = css ? selectFirst(doc.get(), "//style") : nullptr;
    if (style) {
        removeChildren(style);
        const QByteArray text = css->toUtf8();
        xmlAddChild(style,
                    xmlNewDocTextLen(doc.get(), reinterpret_cast<const xmlChar*>(text.constData()), int(text.size())));
    }
    return xmlText(root);
}

void warnMissingCss()
{
    QV_LOG_WARN("Unable to apply css to the html content because it is nil");
}

} // namespace

std::optional<QString> setCSS(const QString& html, const std::optional<QString>& css)
{
    if (!css) {
        warnMissingCss();
        return html;
    }
    return htmlElementWithCss(html, css, true);
}

std::optional<QString> builderHtmlForSending(const QString& templatedHtml, bool responsive)
{
    // Computed from the uncleaned text, because the cleaning strips classes that getCssResponsive
    // looks for. 300 is the phone width in pixels. A missing sheet is only logged, and the message
    // then keeps the styles it has.
    const std::optional<QString> css =
        responsive ? getCssResponsive(templatedHtml, 300, true)
                   : HtmlResources::text(QStringLiteral("CssBlocksmithDesktop"), QStringLiteral("html"));
    const std::optional<QString> cleaned = CleanUpHTMLBlocksmith(templatedHtml);
    if (!cleaned)
        return std::nullopt;
    // setCSS would hand back the cleaned text, declaration included, when there is no
    // sheet; the html element alone is what goes after the declaration written here.
    if (!css)
        warnMissingCss();
    const std::optional<QString> styled = htmlElementWithCss(*cleaned, css);
    if (!styled)
        return std::nullopt;
    return html401StrictDoctype() + *styled;
}

std::optional<QString> setCSSDesktop(const QString& html)
{
    return setCSS(html, HtmlResources::text(QStringLiteral("CssBlocksmithDesktop"), QStringLiteral("html")));
}

QString htmlWithCleanedFieldTagsInHtml(const QString& html)
{
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    // Text that cannot be parsed or has no chips is returned as given, not rewritten by the
    // parser.
    if (!document)
        return html;
    const QList<Html5Node*> chips = document->select(QStringLiteral(".FieldTag"));
    if (chips.isEmpty())
        return html;
    // A chip inside another one goes with it.
    QList<Html5Node*> outermost;
    for (Html5Node* chip : chips) {
        bool nested = false;
        for (const Html5Node* up = chip->parent(); up && !nested; up = up->parent())
            nested = chips.contains(const_cast<Html5Node*>(up));
        if (!nested)
            outermost.append(chip);
    }
    for (Html5Node* chip : outermost) {
        // Stays empty when the chip has no qvtag or no tag can be built from it, and the chip then
        // becomes "(())". A caption of Name gives "((Name))".
        QString caption;
        const QString qvtag = chip->attribute(QStringLiteral("qvtag")).value_or(QString());
        if (!qvtag.isEmpty()) {
            if (const TaggablePtr tag = TagBuilder::buildFromString(qvtag))
                caption = tag->caption().value_or(QString());
        }
        Html5Node* parent = chip->parent();
        // The text goes in at the chip's own index, in front of it, so it stands in the chip's
        // place once the chip is removed.
        const qsizetype index = chip->indexInParent();
        parent->insertText(index, QStringLiteral("((%1))").arg(caption));
        chip->remove();
    }
    return document->innerHtml();
}

} // namespace HTMLManager
