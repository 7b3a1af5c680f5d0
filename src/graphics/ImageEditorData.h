#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

// The attributes of one image of a message, carried between the quick HTML editor, its
// image sheet and the photo library popin (which holds the record without reading it).
// Every text holds the form used in the message's HTML; none is a missing value. The
// object row is the campaign's row of this image: its type is the one of the area that
// uses the record (ImageEditorData in the campaign screens).
template <typename ObjectRow> struct BasicImageEditorData
{
    // The temporary identifier put on the img element (attribute "imgid").
    std::optional<QString> imgid;
    std::optional<QString> title;
    std::optional<QString> alt;
    // The href of the enclosing a element; none when the image is not inside a link.
    std::optional<QString> href;
    std::optional<QString> height;
    std::optional<QString> width;
    // The margins of the image's "style" attribute ("%dpx").
    std::optional<QString> marginTop;
    std::optional<QString> marginLeft;
    std::optional<QString> marginBottom;
    std::optional<QString> marginRight;
    // "left", "right" or none.
    std::optional<QString> align;
    // The path of the image's file.
    std::optional<QString> src;
    std::shared_ptr<ObjectRow> objectObject;
    // The image chosen in the photo library for this record; null until one is chosen.
    QImage photothequeFeeding;
};
