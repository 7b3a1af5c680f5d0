#pragma once

#include <QImage>
#include <QString>

// The breadcrumb's icons ("home", "iconSave15", "user2", the section icons "bc_…"):
// the image file of that name when the program has one, else a small glyph drawn here
// so the short mode and the account button never show an empty square.
namespace BreadcrumbIcons {

QImage imageNamed(const QString& name);
// The image tinted with one colour, its alpha kept.
QImage tinted(const QImage& image, const QColor& color);

} // namespace BreadcrumbIcons
