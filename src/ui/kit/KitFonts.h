#pragma once

#include <QFont>
#include <QString>

// The font families the interface asks for, and the fonts Debian ships that stand in
// for them: "Arial" is Liberation Sans (same metrics), "Courier" and "Courier New" are
// Liberation Mono (same metrics), "Karbon" is Open Sans and "Segoe Print" (with its
// bold face "Segoe Print Bold") is Comic Neue. Sizes are the screen's points, which
// are Qt's device-independent pixels, so that the layouts keep their proportions.
namespace KitFonts {

enum class Trait
{
    None,
    Bold,
    Italic
};

// Registers the stand-ins under the asked names; done once, before the first font.
void installSubstitutions();

QFont arial(qreal size, Trait trait = Trait::None);
QFont karbon(qreal size, bool bold = false);
// A font by its full name ("Segoe Print Bold", "Courier New", "Arial"); a name the kit
// does not map is taken as a family name.
QFont fontNamed(const QString& name, qreal size);
// The font of texts that carry none (titles of plain buttons).
QFont systemFont(qreal size);

} // namespace KitFonts
