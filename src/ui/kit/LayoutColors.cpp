/*
 * Turns loosely typed attribute values into colours. A shared lookup handles real colours and the
 * common palette names, and the two public functions add their own extra names and the black
 * fallback.
 */
#include "ui/kit/LayoutColors.h"

#include "graphics/ColorSystem.h"

#include <optional>

namespace LayoutColors {

namespace {

// No value means "not known here", which differs from black, so imageColorFromValue can go on to
// try its extra names.
std::optional<QColor> commonColor(const QVariant& value, const QString& name)
{
    // A stored QColor is returned as it is, even an invalid one.
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    if (name == QLatin1String("grey"))
        return ColorSystem::greyColor();
    if (name == QLatin1String("darkGrey"))
        return ColorSystem::darkGreyColor();
    if (name == QLatin1String("lightGrey"))
        return ColorSystem::lightGreyColor();
    if (name == QLatin1String("orange"))
        return ColorSystem::orangeCorpColor();
    if (name == QLatin1String("white"))
        return QColor(Qt::white);
    return std::nullopt;
}

QString nameOf(const QVariant& value)
{
    // Values of other types give an empty name, matching no palette entry, instead of being
    // converted to text. Names are matched exactly, including case.
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

} // namespace

QColor colorFromValue(const QVariant& value)
{
    return commonColor(value, nameOf(value)).value_or(QColor(Qt::black));
}

QColor imageColorFromValue(const QVariant& value)
{
    const QString name = nameOf(value);
    if (const std::optional<QColor> color = commonColor(value, name))
        return *color;
    if (name == QLatin1String("blueStat"))
        return ColorSystem::blueStatColor();
    if (name == QLatin1String("lightBlueStat"))
        return ColorSystem::lightBlueStatColor();
    if (name == QLatin1String("highlightGreyColor"))
        return ColorSystem::highlightGreyColor();
    return QColor(Qt::black);
}

} // namespace LayoutColors
