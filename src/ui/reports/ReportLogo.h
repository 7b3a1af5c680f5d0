#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QScreen;

// The logo of an exported report: read from an image file and fitted to the report's
// banner, then measured for the service in millimetres of the main screen.
namespace ReportLogo {

// The size a chosen image is brought to: 100 high when width / height is below 3,
// else 300 wide (the other side in proportion).
QSize chosenSize(const QSize& size);
// The size the report gives the logo: 300 wide when width / height, in whole numbers,
// is above 2, else 100 high.
QSize reportSize(const QSize& size);
// The image of the file brought to chosenSize and re-encoded under 3 megabytes; a
// null image when the file holds no readable image.
QImage loadLogo(const QString& path);
// The screen's dots per inch along its width, from its size in points and its
// physical width; 72 when the screen does not know its physical size.
double dotsPerInch(const QScreen* screen);
// A single-precision number as the service reads it ("79.375").
QString floatText(float value);

} // namespace ReportLogo
