#include "ui/kit/WhiteTextFieldCell.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/AttributedString.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/TarvonelTextfield.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const TarvonelTextfield* plainField(const QLineEdit* control)
{
    return qobject_cast<const TarvonelTextfield*>(control);
}

} // namespace

WhiteTextFieldCell::WhiteTextFieldCell()
{
    initData();
}

void WhiteTextFieldCell::initData()
{
    setDownRightOffset(1);
    setTextRightOffset(0);
    setTextDownOffset(0);
    setTextWidthOffset(0);
    setCornerRadius(2);
    setBorderWidth(2);
    setUseShadow(true);
    setUseBorder(true);
    setBgColor(QColor(255, 254, 254));
    setBorderColor(ColorSystem::borderGreyColor());
    setBorderDisabledColor(ColorSystem::borderDisabledGreyColor());
    setBorderSelectedColor(ColorSystem::borderSelectedGreyColor());
    setCornerBottomRight(true);
    setCornerTopRight(true);
}

QPainterPath WhiteTextFieldCell::bodyPath(const QRectF& frame) const
{
    const qreal inset = borderWidth() / 2;
    const QRectF r = frame.adjusted(inset, inset, -inset, -inset);
    const qreal radius = cornerRadius();
    QPainterPath path;
    if (cornerBottomRight() && cornerTopRight()) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // Built corner by corner; in the field's flipped coordinates the "bottom" corner
    // of the flags is the one at the smallest y.
    path.moveTo(r.left() + radius, r.top());
    if (cornerBottomRight()) {
        path.lineTo(r.right() - radius, r.top());
        path.cubicTo(r.topRight(), r.topRight(), QPointF(r.right(), r.top() + radius));
    } else {
        path.lineTo(r.topRight());
    }
    if (cornerTopRight()) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.cubicTo(r.bottomRight(), r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
    } else {
        path.lineTo(r.bottomRight());
    }
    path.lineTo(r.left() + radius, r.bottom());
    path.cubicTo(r.bottomLeft(), r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    path.lineTo(r.left(), r.top() + radius);
    path.cubicTo(r.topLeft(), r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.closeSubpath();
    return path;
}

QColor WhiteTextFieldCell::errorColor()
{
    return QColor(255, 0, 0);
}
QColor WhiteTextFieldCell::warningColor()
{
    return QColor(255, 128, 0);
}

bool WhiteTextFieldCell::isTextFieldInFocus(const QWidget* control)
{
    return control && control->hasFocus();
}

QRectF WhiteTextFieldCell::drawingRectForBounds(const QRectF& bounds) const
{
    const QRectF base = baseDrawingRectForBounds(bounds);
    return centredRect(base, cellSizeForBounds(bounds).height());
}

QRectF WhiteTextFieldCell::titleRectForBounds(const QRectF& bounds) const
{
    QRectF rect = drawingRectForBounds(bounds);
    if (!placesTitle())
        return rect;
    const QImage icon = leftIcon();
    if (!icon.isNull()) {
        const qreal width = icon.deviceIndependentSize().width();
        rect.setLeft(rect.left() + width);
        rect.translate(0, iconTitleDrop());
    }
    rect.translate(textRightOffset(), -textDownOffset());
    rect.setWidth(rect.width() + textWidthOffset());
    return rect;
}

bool WhiteTextFieldCell::showsErrorFrame() const
{
    const TarvonelTextfield* field = plainField(controlView());
    return field && field->isError() && field->errorCursorIfShouldWaitForFirstEdition().value_or(true);
}

QImage WhiteTextFieldCell::leftIcon() const
{
    const TarvonelTextfield* field = plainField(controlView());
    return field ? field->displayedLeftIcon() : QImage();
}

bool WhiteTextFieldCell::placesTitle() const
{
    return plainField(controlView()) != nullptr;
}

WhiteTextFieldCell::Message WhiteTextFieldCell::message() const
{
    const TarvonelTextfield* field = plainField(controlView());
    if (!field)
        return {};
    if (field->isError() && field->errorCursorIfShouldWaitForFirstEdition() == true && !field->errorMessage().isEmpty())
        return {field->errorMessage(), errorColor()};
    if (!field->warningMessage().isEmpty())
        return {field->warningMessage(), warningColor()};
    return {};
}

QColor WhiteTextFieldCell::currentBorderColor() const
{
    const QLineEdit* control = controlView();
    if (showsErrorFrame())
        return errorColor();
    if (isTextFieldInFocus(control))
        return borderSelectedColor();
    return !control || control->isEnabled() ? borderColor() : borderDisabledColor();
}

void WhiteTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& frame, QLineEdit*)
{
    const QPainterPath body = bodyPath(frame);
    const auto strokeBorder = [&] {
        if (!useBorder())
            return;
        painter.save();
        painter.setPen(QPen(currentBorderColor(), borderWidth()));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(body);
        painter.restore();
    };
    // The border first: the fill then covers its inner half.
    if (!strokesOverFill())
        strokeBorder();
    painter.fillPath(body, bgColor());

    if (useShadow()) {
        // A grey line along the top edge that fades into the body within 4 points.
        const QRectF bounds = body.boundingRect();
        QLinearGradient shade(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.top() + 4);
        shade.setColorAt(0, QColor(216, 216, 216));
        shade.setColorAt(1, bgColor());
        painter.save();
        painter.setClipPath(body, Qt::IntersectClip);
        painter.fillRect(bounds, shade);
        painter.restore();
    }
    if (strokesOverFill())
        strokeBorder();

    const QImage icon = leftIcon();
    if (!icon.isNull()) {
        // Centred in a square of the field's height at its left end.
        const QSizeF size = icon.deviceIndependentSize();
        const float half = float(frame.height() * 0.5);
        painter.drawImage(QRectF(half - size.width() / 2, half - size.height() / 2, size.width(), size.height()), icon);
    }
}

void WhiteTextFieldCell::drawOverTextWithFrame(QPainter& painter, const QRectF& frame, QLineEdit*)
{
    const Message shown = message();
    if (shown.text.isEmpty())
        return;
    TextAttributes attributes;
    attributes.font = KitFonts::arial(11);
    attributes.foregroundColor = shown.color;
    ParagraphStyle paragraph;
    paragraph.alignment = TextAlignment::Right;
    paragraph.lineBreakMode = LineBreakMode::Clipping;
    attributes.paragraphStyle = paragraph;
    const QRectF title = titleRectForBounds(frame);
    AttributedString(shown.text, attributes).draw(painter, title.translated(0, downRightOffset()));
}
