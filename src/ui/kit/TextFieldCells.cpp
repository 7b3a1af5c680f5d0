#include "ui/kit/TextFieldCells.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"

#include <QFontMetricsF>
#include <QLineEdit>

QRectF ClearTextFieldCell::drawingRectForBounds(const QRectF& bounds) const
{
    return centredRect(baseDrawingRectForBounds(bounds), cellSizeForBounds(bounds).height());
}

QRectF CenteredTextFieldCell::drawingRectForBounds(const QRectF& bounds) const
{
    return centredRect(baseDrawingRectForBounds(bounds), cellSizeForBounds(bounds).height());
}

QRectF CenteredTextFieldCell::titleRectForBounds(const QRectF& bounds) const
{
    QRectF rect = baseDrawingRectForBounds(bounds);
    const QFont font = controlView() ? controlView()->font() : QFont();
    const qreal textHeight = QFontMetricsF(font).height();
    rect.moveTop(bounds.y() + (bounds.height() - textHeight) * 0.5);
    return rect;
}

void NoHighlightedTextFieldCell::setBackgroundStyle(BackgroundStyle)
{
    TextFieldCell::setBackgroundStyle(BackgroundStyle::Light);
}

void NoHighlightedTextFieldCell::attachedTo(QLineEdit* field)
{
    field->setFont(KitFonts::arial(12));
    QPalette colours = field->palette();
    colours.setColor(QPalette::Text, ColorSystem::greyColor());
    field->setPalette(colours);
}
