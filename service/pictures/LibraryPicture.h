#pragma once

#include <QByteArray>
#include <QString>

// The pictures of the stand-in's photo library: a JPEG drawn from the file name, the
// same bytes for the same name.
namespace LibraryPicture {

QByteArray jpeg(const QString& fileName);

} // namespace LibraryPicture
