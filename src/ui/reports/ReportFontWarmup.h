#pragma once

#include <QFont>
#include <QList>
#include <QString>

// Draws texts once, off screen, so that a later paint with their fonts finds the fonts
// opened and their glyphs drawn. The first use of a font size or weight otherwise
// matches and opens the font, then draws each glyph, in the middle of that paint.
namespace ReportFontWarmup {

// A text as a label shows it: its font, and whether the text is rich (HTML) as the
// label reads it.
struct Sample
{
    QFont font;
    QString text;
    bool rich = false;
};

void prepare(const QList<Sample>& samples);

} // namespace ReportFontWarmup
