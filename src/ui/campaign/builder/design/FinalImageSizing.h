#pragma once

#include <QString>

#include <optional>

class ImageSpaceStore;

// The final picture of an image that does not float, after the document's widths were
// laid out again: its height in the document and, when the modified image is wider than
// its new box, a final file scaled to the box. Files only: safe off the GUI thread.
namespace FinalImageSizing {

struct Request
{
    QString id;
    QString src;
    // The image's box once laid out; a height of 0 when the page does not show the
    // picture (the proportions then give it).
    double boxWidth = 0;
    double boxHeight = 0;
};

struct Result
{
    QString id;
    // The new height attribute; none keeps the height.
    std::optional<int> height;
    // The new source of a file written again (the same name with a fresh reload
    // suffix, so that the page loads it again); none keeps it.
    std::optional<QString> src;
    // Whether the final file was written.
    bool rewritten = false;
};

// With `useOriginalSize` the scaled copy keeps the image's proportions; without, it takes
// the box's height. The final file is written only when its size changes.
Result resize(const ImageSpaceStore& store, const Request& request, bool useOriginalSize);

} // namespace FinalImageSizing
