/*
 * Computes the narrow-screen style sheet by reading widths, paddings and borders out of the parsed
 * tree and taking them off the phone width step by step. getCssResponsive does the document-wide
 * part and fills the Widths figures; moduleRules goes on from there for each inner table of a
 * module, down to columns, images and buttons. The tree is only read, and the node pointers in the
 * lists stay owned by the document parsed in getCssResponsive. Module rules select by id, so an
 * element without one gets none.
 */
#include "HTMLManagerMobileCss.h"

#include "HtmlResources.h"
#include "LibxmlTree.h"
#include "StyleDeclarations.h"

#include <QSet>

#include <algorithm>

using namespace LibxmlTree;
using StyleDeclarations::Part;

namespace HTMLManager {

namespace {

// Beyond any page a mail client shows; keeps the figures of a broken document in range.
constexpr qint64 kMaxCssPixels = 100000;

// Marks the column table when moduleRules climbs from a floating image to the table that holds it.
// The XPath for column tables in moduleRules names the same six classes, so the two lists have to
// change together.
const QSet<QString>& columnTableClasses()
{
    static const QSet<QString> classes = {QStringLiteral("table_x1"),    QStringLiteral("table_x2"),
                                          QStringLiteral("table_x2_25"), QStringLiteral("table_x2_75"),
                                          QStringLiteral("table_x3"),    QStringLiteral("table_x4")};
    return classes;
}

QList<Part> declarationsOf(const xmlNode* node)
{
    return StyleDeclarations::read(attribute(node, "style"));
}

// Only the shorthand and the top side are looked at, here and in isPadding. Callers double the one
// figure they read, so it stands for the left and the right side.
bool isBorder(const Part& part)
{
    const QString key = part.key();
    return key == u"BORDER-TOP" || key == u"BORDER";
}

bool isPadding(const Part& part)
{
    const QString key = part.key();
    return key == u"PADDING-TOP" || key == u"PADDING";
}

// Cuts a document-wide selection down to one module, in the same order. Without it a module's
// rules would take in elements of its neighbours, since the XPath queries start at the document
// root.
QList<xmlNode*> inside(xmlNode* module, const QList<xmlNode*>& nodes)
{
    QList<xmlNode*> found;
    for (xmlNode* node : nodes) {
        if (isHisChild(module, node))
            found.append(node);
    }
    return found;
}

// " #a, #b, #c" for the listed elements that have an id.
QString selectorList(const QList<xmlNode*>& elements)
{
    QString list;
    for (const xmlNode* element : elements) {
        const QString id = attribute(element, "id");
        if (id.isEmpty())
            continue;
        list += (list.isEmpty() ? QString() : QStringLiteral(",")) + QStringLiteral(" #") + id;
    }
    return list;
}

// Pixel figures shared by the module rules: the phone width asked for, the width attribute of the
// main table, and what is left of the phone width inside the main cell. With 300 asked for, a
// padding of 10 and a border of 1, inner is 300 - 20 - 2 = 278.
struct Widths
{
    qint64 mobile = 0; // W
    qint64 desktop = 0; // G
    qint64 inner = 0; // I
};

// Narrows the width level by level, so the order of the blocks matters: inner less both borders is
// the module width, and that less both paddings is the column width. With inner 278, a border of 1
// and a padding of 10, the module gets 276 and the column 256.
QString moduleRules(xmlDoc* doc, xmlNode* module, xmlNode* innerTable, const Widths& widths)
{
    QString css;
    const QString innerId = attribute(innerTable, "id");
    if (!innerId.isEmpty())
        css += QStringLiteral(" #%1{ width:%2px!important; } ").arg(innerId).arg(widths.inner);

    qint64 moduleBorder = 0;
    // The break below leaves only the declarations of one cell, so with several cells the last one
    // that gives a pixel border decides. A cell's first border declaration ends its search even
    // without a px figure.
    for (xmlNode* cell : inside(module, select(doc, "//td[@class='contenuModule']"))) {
        for (const Part& part : declarationsOf(cell)) {
            if (!isBorder(part))
                continue;
            const QString value = part.value.trimmed();
            if (value.contains(QLatin1String("px")))
                moduleBorder = StyleDeclarations::pxValue(value);
            break;
        }
    }
    const qint64 moduleWidth = widths.inner - 2 * moduleBorder; // A1

    const QString tables = selectorList(inside(
        module,
        select(doc, "//table[@class='table_x1' or @class='table_x2' or @class='table_x2_25' or @class='table_x2_75'"
                    " or @class='table_x3' or @class='table_x4']")));
    if (!tables.isEmpty())
        css += tables + QStringLiteral("{ width:%1px!important;float:none!important; } ").arg(moduleWidth);

    qint64 columnPadding = 0;
    for (xmlNode* cell : inside(module, select(doc, "//td[@class='colone']"))) {
        for (const Part& part : declarationsOf(cell)) {
            if (isPadding(part)) {
                columnPadding = StyleDeclarations::unitValue(part.value.trimmed());
                break;
            }
        }
    }
    const qint64 columnWidth = moduleWidth - 2 * columnPadding; // A2

    const QString images =
        selectorList(inside(module, select(doc, "//img[@class='img_table_x1' or @class='img_table_x2' or "
                                                "@class='img_table_x3' or @class='img_table_x4']")));
    if (!images.isEmpty())
        css += images + QStringLiteral("{ max-width:%1px!important; height:auto!important; align:center!important} ")
                            .arg(columnWidth);

    // An image with an align attribute gets half the column, 128 of 256. Another keeps its share
    // of the desktop width: 200 in a column table of 600 with a padding of 10 gives 200 * 256 /
    // 580 = 88. With no column table above it, the main table is the measure: 200 * 300 / 600 =
    // 100.
    for (xmlNode* image : inside(
             module,
             select(doc, "//img[@class='img_table_x1_float' or @class='img_table_x2_float' or @class='img_float']"))) {
        const QString id = attribute(image, "id");
        if (id.isEmpty())
            continue;
        qint64 maxWidth = 0;
        if (!attribute(image, "align").isEmpty()) {
            maxWidth = columnWidth / 2;
        } else {
            const qint64 width = StyleDeclarations::integerValue(attribute(image, "width"));
            xmlNode* columnTable = image->parent;
            while (columnTable && !columnTableClasses().contains(attribute(columnTable, "class")))
                columnTable = columnTable->parent;
            const qint64 divisor =
                columnTable ? StyleDeclarations::integerValue(attribute(columnTable, "width")) - 2 * columnPadding
                            : widths.desktop;
            if (divisor <= 0)
                continue; // no usable width to scale by
            // Multiplied before dividing, since the integer division of a width by a larger one
            // would give 0.
            maxWidth = width * (columnTable ? columnWidth : widths.mobile) / divisor;
        }
        css += QStringLiteral(" #%1{ max-width:%2px!important; height:auto!important; } ").arg(id).arg(maxWidth);
    }

    QList<xmlNode*> wideButtons;
    for (xmlNode* button : inside(module, select(doc, "//td[@class='editBouton'] | //span[@class='editBouton']"))) {
        // Stays 0 without a MIN-WIDTH declaration. With a column of 256, a button with a minimum
        // of 300 gets the rule and one with 256 does not.
        qint64 minimumWidth = 0;
        for (const Part& part : declarationsOf(button)) {
            if (part.key() == u"MIN-WIDTH") {
                minimumWidth = StyleDeclarations::unitValue(part.value.trimmed());
                break;
            }
        }
        if (columnWidth < minimumWidth)
            wideButtons.append(button);
    }
    const QString buttons = selectorList(wideButtons);
    if (!buttons.isEmpty())
        css +=
            buttons +
            QStringLiteral(
                "{ max-width:%1px!important; min-width:%1px!important; width:%1px!important; height:auto!important; } ")
                .arg(columnWidth);
    return css;
}

// The header and footer links are written at 14 pixels ("FontSize:14px"); on a phone
// they drop to 12 like the rest of the text.
QString linkRules(xmlDoc* doc)
{
    QString css;
    // A class gets at most one rule. It is recorded only once a 14-pixel link is found, so a first
    // link of another size does not keep later ones from being looked at.
    QSet<QString> written;
    for (xmlNode* link : select(doc, "//a[@class='footer_link' or @class='header_link']")) {
        const QString className = attribute(link, "class").toLower();
        if (written.contains(className))
            continue;
        for (const Part& part : declarationsOf(link)) {
            if (part.key().remove(u'-') == u"FONTSIZE" && StyleDeclarations::pxValue(part.value.trimmed()) == 14) {
                css += QStringLiteral(" .%1 { font-size:12px!important; } ").arg(className);
                written.insert(className);
                break;
            }
        }
    }
    return css;
}

} // namespace

// Compares node addresses, not ids as hisChild does. The walk starts at the parent, so a node is
// not inside itself.
bool isHisChild(_xmlNode* candidate, _xmlNode* node)
{
    if (!candidate || !node || isElement(candidate, "body"))
        return false;
    for (xmlNode* up = node->parent; up; up = up->parent) {
        if (up == candidate)
            return true;
        if (isElement(up, "body"))
            return false;
    }
    return false;
}

std::optional<QString> getCssResponsive(const QString& html, qint64 mobileWidth, bool withDesktopRules)
{
    if (html.isEmpty())
        return std::nullopt;
    QString css;
    // Opens the media query that the last step closes. The early return below hands back no text
    // at all, so the block never leaves here unclosed.
    if (withDesktopRules) {
        css =
            HtmlResources::text(QStringLiteral("CssBlocksmithDesktop"), QStringLiteral("html")).value_or(QString()) +
            QStringLiteral(" @media only screen and (max-width:  479px), only screen and (max-device-width : 479px){");
    }
    const DocPtr doc = parseHtml(html);
    xmlNode* container = doc ? selectFirst(doc.get(), "//table[@id='conteneur']") : nullptr;
    xmlNode* mainTable = doc ? selectFirst(doc.get(), "//table[@id='table_global']") : nullptr;
    if (!container || !mainTable)
        return std::nullopt;

    Widths widths;
    widths.mobile = mobileWidth;
    widths.desktop = StyleDeclarations::integerValue(attribute(mainTable, "width"));

    QString containerWidth;
    for (const Part& part : declarationsOf(container)) {
        if (part.name.trimmed().toLower() == u"width")
            containerWidth = part.value.trimmed();
    }
    if (containerWidth.isEmpty() || containerWidth == u"100%")
        css += QStringLiteral(" #conteneur { width:100%!important; }");
    else
        css += QStringLiteral(" #conteneur { width:%1px!important; }").arg(mobileWidth);

    css += QStringLiteral(" .mobilehiddenmodule {display: none!important;} .hiddenmodule {display: block!important;"
                          " width:Auto !important; height:Auto !important;} #table_global{ width:%1px!important;} ")
               .arg(mobileWidth);

    qint64 padding = 0;
    qint64 border = 0;
    if (xmlNode* mainCell = selectFirst(doc.get(), "//td[@id='content_global']")) {
        for (const Part& part : declarationsOf(mainCell)) {
            const QString value = part.value.trimmed();
            // A document's figures are bounded before they are doubled: a huge one
            // would overflow.
            if (isPadding(part))
                padding = std::clamp<qint64>(StyleDeclarations::unitValue(value), 0, kMaxCssPixels);
            else if (isBorder(part) && value.contains(QLatin1String("px")))
                border = std::clamp<qint64>(StyleDeclarations::pxValue(value), 0, kMaxCssPixels);
        }
    }
    css += QStringLiteral(" .full { display: block!important; } ");
    widths.inner = mobileWidth - 2 * padding - 2 * border;

    // Selected once and filtered per module. A module without such a table gets no rules; one with
    // two goes through moduleRules twice, the second time with the other table's id.
    const QList<xmlNode*> innerTables = select(doc.get(), "//table[@class='table_niveau2']");
    for (xmlNode* module :
         select(doc.get(),
                "//div[@class='module' or @class='module hiddenmodule' or @class='module mobilehiddenmodule']")) {
        for (xmlNode* innerTable : inside(module, innerTables))
            css += moduleRules(doc.get(), module, innerTable, widths);
    }

    css += QStringLiteral(" .contenu { font-size:12px!important; } ");
    css += linkRules(doc.get());
    if (withDesktopRules)
        css += u'}';
    return css;
}

} // namespace HTMLManager
