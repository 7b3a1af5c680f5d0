#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

// The images added to a builder text, on the editor's markup: the element of a new
// image, and the images of one "id" rewritten or removed. As for the links of a text,
// the markup is parsed leniently as HTML and elements are found by comparing their "id",
// never through a query built from page text.
namespace BuilderTextImages {

using Attributes = QList<std::pair<QString, QString>>;

// What a change hands back to the editor: the inner HTML of the parsed body (the text as
// given when there is no body), and how many img elements had the id.
struct Rewrite
{
    QString html;
    int found = 0;
};

// The img element of a new floating image as HTML text: "class" "img_float", "id", then
// the attributes in their order. With a link (its `qvtag` and address), the img is the
// only child of an a element carrying "onclick" "false", `qvtag` and "href" in that
// order.
struct Link
{
    QString qvtag;
    QString href;
};
QString newImageElement(const QString& id, const Attributes& attributes, const std::optional<Link>& link = {});

// The whole-pixel number written before the first "p" of a length ("180px" and "180"
// both give 180); 0 when it does not start with a digit.
int lengthValue(const QString& length);

// The "width" of the first img with that id, read as a length; none when no img has it.
std::optional<int> imageWidth(const QString& html, const QString& id);

// A crop: every img with that id keeps its width and takes the height of the edited
// image's proportions at that width, and a new "?rand=" value after its file name, so
// that the editor reads the file again. `size` is the last img's new size.
struct Crop
{
    Rewrite rewrite;
    QSize size;
};
Crop cropImages(const QString& html, const QString& id, const QSize& edited, const QString& rand);

// Removes every img with that id (with its link when the link holds nothing else).
Rewrite removeImages(const QString& html, const QString& id);

} // namespace BuilderTextImages
