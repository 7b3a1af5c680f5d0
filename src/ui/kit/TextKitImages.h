#pragma once

#include <QImage>
#include <QString>

// The images of the text kit (help bubbles, token chips, locked fields, header arrows):
// the image file of the name when there is one (KitImages), otherwise the kit's own
// drawing of "info-round", "close", "lockTextField", "iconArrowDown10" and
// "iconArrowTop10"; a null image for any other name without a file.
namespace TextKitImages {

QImage imageNamed(const QString& name);

} // namespace TextKitImages
