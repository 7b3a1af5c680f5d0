/*
 * Builds styled menu texts, keyed title lists and one-colour icons as test input, and works out
 * the whole-pixel width of a text with an allowance added.
 */
#pragma once

// Small helpers shared by the choice-list tests.
#include "graphics/ColorSystem.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/KitFonts.h"
#include "ui/widgets/MenuKeys.h"

#include <QImage>
#include <QStringList>

#include <cmath>

inline AttributedString menuText(const QString& value, qreal size = 13)
{
    TextAttributes attributes;
    attributes.font = KitFonts::arial(size);
    attributes.foregroundColor = ColorSystem::greyColor();
    return AttributedString(value, attributes);
}

// Titles "<prefix> 0", "<prefix> 1"… under the keys 0, 1…
inline KeyedValues<AttributedString> numberedTitles(int count, const QString& prefix = QStringLiteral("Liste"))
{
    KeyedValues<AttributedString> titles;
    for (int i = 0; i < count; ++i)
        titles.insert(i, menuText(QStringLiteral("%1 %2").arg(prefix).arg(i)));
    return titles;
}

inline QImage solidIcon(int width, int height, const QColor& color = Qt::black)
{
    // A new QImage holds uninitialised pixels, so the fill has to come before the image is used.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The sum is cut, not rounded: a text 40.6 wide with 10 extra gives 50.
inline int truncatedWidth(const AttributedString& text, qreal extra)
{
    return int(text.size().width() + extra);
}
