#pragma once

#include <QImage>
#include <QString>

// The interface images, looked up by file name ("checkbox" or "checkbox.png"): first in
// a "resources/images" folder beside the program, then in the images built into it.
namespace KitImages {

// A null image when no such image exists.
QImage imageNamed(const QString& name);

} // namespace KitImages
