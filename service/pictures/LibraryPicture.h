#pragma once

#include <QByteArray>
#include <QString>

// The pictures of the stand-in: its photo library's JPEGs drawn from the file name (the
// same bytes for the same name) and its map pictures.
namespace LibraryPicture {

QByteArray jpeg(const QString& fileName);
// The stand-in's map picture: a PNG of that size, land and streets with one marker of the
// colour in the middle; empty for an empty size.
QByteArray mapPng(int width, int height, const QString& markerColor);
// The inbox-preview service's capture of a message in a mail client: a PNG, 600 wide.
QByteArray capturePng(const QString& fileName);

} // namespace LibraryPicture
