#pragma once

#include <QImage>
#include <QString>

// The breadcrumb's icons ("home", "iconSave15", "user2", "bc" for the sections' menu):
// the image file of that name when the program has one, else a small glyph drawn here;
// a name with neither has no icon (a null image), never an empty square.
namespace BreadcrumbIcons {

QImage imageNamed(const QString& name);
// A section's own picture (lists, templates, campaigns, reports, blacklists,
// extensions, numbered as the sections' menu numbers them), 16 points square.
QImage sectionImage(int section);
// The image tinted with one colour, its alpha kept.
QImage tinted(const QImage& image, const QColor& color);

} // namespace BreadcrumbIcons
