/*
 * Builds the interface's fonts, each through one helper that registers the family substitutions
 * first and then applies size and kerning. The public functions differ in the family they ask for
 * and in the weight or slant they add. Qt uses a substitute when the asked family is not
 * installed, so callers keep using the original names.
 */
#include "ui/kit/KitFonts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace KitFonts {

namespace {

QFont sized(const QString& family, qreal size)
{
    // Registering here means that callers need no set-up call of their own.
    installSubstitutions();
    QFont font(family);
    // Qt accepts only pixel sizes above zero, hence the floor of 1. Sizes are rounded to whole
    // pixels: 11.5 becomes 12 and 0.3 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setKerning(true);
    return font;
}

} // namespace

void installSubstitutions()
{
    static std::once_flag once;
    // call_once lets several threads ask for their first font together without registering the
    // lists twice.
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Courier"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QFont::insertSubstitutions(QStringLiteral("Karbon"),
                                   {QStringLiteral("Open Sans"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Segoe Print"),
                                   {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    });
}

QFont arial(qreal size, Trait trait)
{
    QFont font = sized(QStringLiteral("Arial"), size);
    font.setBold(trait == Trait::Bold);
    font.setItalic(trait == Trait::Italic);
    return font;
}

QFont karbon(qreal size, bool bold)
{
    QFont font = sized(QStringLiteral("Karbon"), size);
    font.setBold(bold);
    return font;
}

QFont fontNamed(const QString& name, qreal size)
{
    // The substitution is registered for the family "Segoe Print", so the bold face's full name is
    // split into that family and a weight.
    if (name == QLatin1String("Segoe Print Bold")) {
        QFont font = sized(QStringLiteral("Segoe Print"), size);
        font.setBold(true);
        return font;
    }
    return sized(name, size);
}

QFont systemFont(qreal size)
{
    return arial(size);
}

} // namespace KitFonts
