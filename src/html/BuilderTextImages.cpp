/*
 * Builds, measures and edits img elements through a libxml2 tree: the text is parsed, the matching
 * nodes are changed in place and the body is serialised again. Each call works on a document of
 * its own, so no state is carried from one call to the next. The returned html comes from the
 * serialiser even when no image matched, so it can differ from the input although found is 0.
 */
#include "BuilderTextImages.h"

#include "HTMLutilsDocument.h"
#include "LibxmlTree.h"

namespace BuilderTextImages {

namespace {

// The new element belongs to doc but has no parent yet, so the caller has to add it to the tree.
// Attributes keep the order of the list.
xmlNode* newElement(xmlDoc* doc, const char* name, const Attributes& attributes)
{
    xmlNode* element = xmlNewDocNode(doc, nullptr, BAD_CAST name, nullptr);
    for (const auto& [attribute, value] : attributes)
        xmlNewProp(element, BAD_CAST attribute.toUtf8().constData(), BAD_CAST value.toUtf8().constData());
    return element;
}

QString bodyHtml(xmlDoc* doc, const QString& given)
{
    xmlNode* body = LibxmlTree::body(doc);
    return body ? LibxmlTree::innerHtml(body) : given;
}

} // namespace

QString newImageElement(const QString& id, const Attributes& attributes, const std::optional<Link>& link)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral("<html><body></body></html>"));
    xmlNode* body = LibxmlTree::body(doc.get());
    if (!body)
        return {};
    Attributes all{{QStringLiteral("class"), QStringLiteral("img_float")}, {QStringLiteral("id"), id}};
    all.append(attributes);
    xmlNode* img = newElement(doc.get(), "img", all);
    xmlNode* top = img;
    if (link) {
        top = newElement(doc.get(), "a",
                         {{QStringLiteral("onclick"), QStringLiteral("false")},
                          {QStringLiteral("qvtag"), link->qvtag},
                          {QStringLiteral("href"), link->href}});
        xmlAddChild(top, img);
    }
    xmlAddChild(body, top);
    return LibxmlTree::htmlText(top);
}

// Digits are added from the left: "180px" gives 1, 18, 180 and stops at the p, and "12.5px" gives
// 12.
int lengthValue(const QString& length)
{
    qint64 number = 0;
    for (const QChar c : length) {
        if (!c.isDigit())
            break;
        number = number * 10 + c.digitValue();
        // Stopping past a million keeps the result at 10000009 or less, so the cast to int holds
        // for a text of any length.
        if (number > 1000000)
            break;
    }
    return static_cast<int>(number);
}

std::optional<int> imageWidth(const QString& html, const QString& id)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> images = LibxmlTree::elementsWithId(doc.get(), "img", id);
    if (images.isEmpty())
        return std::nullopt;
    return lengthValue(LibxmlTree::attribute(images.first(), "width"));
}

Crop cropImages(const QString& html, const QString& id, const QSize& edited, const QString& rand)
{
    Crop crop;
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> images = LibxmlTree::elementsWithId(doc.get(), "img", id);
    for (xmlNode* img : images) {
        const int width = lengthValue(LibxmlTree::attribute(img, "width"));
        // An edited image of 400 by 300 at width 200 gives 300 / 400 * 200 = 150, with fractions
        // cut off. An edited width of 0 would divide by zero, so it gives height 0.
        const int height =
            edited.width() > 0 ? static_cast<int>(static_cast<double>(edited.height()) / edited.width() * width) : 0;
        LibxmlTree::setAttribute(img, "height", QString::number(height));
        const QString src = HTMLutils::removeRand(LibxmlTree::attribute(img, "src"));
        LibxmlTree::setAttribute(img, "src", QStringLiteral("%1?rand=%2").arg(src, rand));
        crop.size = QSize(width, height);
    }
    crop.rewrite.found = static_cast<int>(images.size());
    crop.rewrite.html = bodyHtml(doc.get(), html);
    return crop;
}

Rewrite removeImages(const QString& html, const QString& id)
{
    Rewrite rewrite;
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> images = LibxmlTree::elementsWithId(doc.get(), "img", id);
    for (xmlNode* img : images) {
        // The parent is examined at each turn, after the earlier removals. When two matching
        // pictures are alone in one link, the first goes by itself and the second, now alone,
        // takes the link with it.
        xmlNode* parent = img->parent;
        // A map's link holds its picture alone: it goes with it.
        const bool lonelyLink = LibxmlTree::isElement(parent, "a") && parent->children == img && img->next == nullptr;
        LibxmlTree::removeNode(lonelyLink ? parent : img);
    }
    rewrite.found = static_cast<int>(images.size());
    rewrite.html = bodyHtml(doc.get(), html);
    return rewrite;
}

} // namespace BuilderTextImages
