#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The quick start's pictures: simplified sketches of the application's screens in the
// order a new user meets them, drawn with QPainter at the size they are shown, with
// their texts from the strings tables.
namespace QuickStartSlides {

// The picture of a slide name ("ImgQuickStart<n>.fr" in French, "ImgQuickStart<n>.zken"
// in English) at that size; a null image for any other name or an empty size.
QImage imageNamed(const QString& name, const QSize& size);

} // namespace QuickStartSlides
