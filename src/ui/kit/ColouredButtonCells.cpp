/*
 * Paints the coloured text buttons and lays out the cells that centre an image and a title as one
 * group. Two bases share the work: one measures the image and title afresh at each drawing, the
 * other shifts them by stored margins. The coloured cells add a bezel chosen from the pressed,
 * hover, focus and enabled states. Their bezel code also recolours the button's title, so the
 * bezel has to be drawn before the title for a new colour to show in the same pass. Properties set
 * by name are tried on the most derived cell first and then passed up to its base.
 */
#include "ui/kit/ColouredButtonCells.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/Button.h"
#include "ui/kit/ButtonLooks.h"
#include "ui/kit/InnerShadow.h"
#include "ui/kit/KeyedProperties.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/KitPainting.h"

#include <QPainter>

#include <cmath>

namespace {

using ButtonLooks::bezelPath;
using ButtonLooks::fillWhiteBody;
using ButtonLooks::stroke;
using ButtonLooks::withAlpha;

const QColor kWhiteBorder(176, 175, 175);
const QColor kCentredWhiteBorder(178, 177, 177);
const QColor kOrangeBorder(216, 102, 19);
const QColor kFocusBorder(98, 98, 98);
QColor orangePressed()
{
    return QColor::fromRgbF(1.0f, 0.281f, 0.0f);
}
QColor orangeNormal()
{
    return QColor::fromRgbF(1.0f, 0.334f, 0.0f);
}
const QColor kFocusStart(240, 128, 25);
const QColor kFocusEnd(233, 82, 27);

// The font lives in the button's attributed title, not in the cell: the title is read, changed and
// stored back. A cell that has no button yet drops the font, so call this after the cell is
// attached.
void setTitleFont(ButtonCell& cell, const QFont& font)
{
    Button* button = cell.controlView();
    if (!button)
        return;
    AttributedString title = button->attributedTitle();
    title.setFont(font);
    button->setAttributedTitle(title);
}

// The soft shadow under the big orange body: black at 10 %, 2 points lower.
void fillDropShadow(QPainter& painter, const QPainterPath& body)
{
    painter.fillPath(body.translated(0, 2), QColor(0, 0, 0, 26));
}

} // namespace

// Centred image-and-title layout

QRectF CenteredImageTitleCell::drawingRectForBounds(const QRectF& bounds)
{
    const QRectF d = bounds;
    const QImage picture = image();
    // A missing image or an empty title counts as zero width, so the part that remains is centred
    // alone.
    const qreal iw = picture.isNull() ? 0 : picture.deviceIndependentSize().width();
    const AttributedString title = attributedTitle();
    const qreal tw = title.length() > 0 ? title.size().width() : 0;
    // offset() is left out of the total, so it shifts the whole group without widening it. With a
    // frame 200 wide at x 0, a 16-point image, a 60-point title and a title offset of 8, the total
    // is 84: the image starts at 58, the title at 82, and it ends at 142, leaving 58 on both
    // sides.
    const qreal total = iw + imageOffset().x() + titleOffset().x() + tw;
    const qreal x0 = d.width() / 2 - total / 2 + offset().x();
    // Widget y grows downwards, so the offsets are subtracted to make positive values move up. The
    // title's x is chained to the image rectangle, but its y starts again from the frame, so an
    // image offset moves the title sideways and never vertically.
    m_imageRect = QRectF(x0 + imageOffset().x(), d.y() - offset().y() - imageOffset().y(), iw, d.height());
    m_titleRect =
        QRectF(m_imageRect.x() + iw + titleOffset().x(), d.y() - offset().y() - titleOffset().y(), tw, d.height());
    return d;
}

void CenteredImageTitleCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // Called for its side effect: it refreshes both rectangles used below, which would otherwise
    // still describe the image, title and frame of the previous drawing.
    drawingRectForBounds(frame);
    const QImage picture = image();
    if (!picture.isNull())
        drawImage(painter, picture, KitPainting::centredImageRect(picture, m_imageRect), controlView);
    const AttributedString title = attributedTitle();
    if (title.length() > 0) {
        QRectF rect = m_titleRect;
        // Gives the title a little more than its measured width: 60.2 becomes 62.
        rect.setWidth(std::ceil(rect.width()) + 1);
        drawTitle(painter, title, rect, controlView);
    }
}

bool CenteredImageTitleCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<CenteredImageTitleCell>;
    // Built on the first call and then shared by all cells of this class; the cell to change is
    // passed in at each apply.
    static const Keys keys{
        {QStringLiteral("offset"), Keys::stored(&CenteredImageTitleCell::setOffset)},
        {QStringLiteral("imageOffset"), Keys::stored(&CenteredImageTitleCell::setImageOffset)},
        {QStringLiteral("titleOffset"), Keys::stored(&CenteredImageTitleCell::setTitleOffset)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

// Offsets shared by the white and orange cells

OffsetTitleButtonCell::OffsetTitleButtonCell()
{
    // The pressed look comes from the subclasses' bezel code, which reads isHighlighted() itself.
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    setDownOffset(2);
}

bool OffsetTitleButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<OffsetTitleButtonCell>;
    static const Keys keys{
        {QStringLiteral("downOffset"), Keys::stored(&OffsetTitleButtonCell::setDownOffset)},
        {QStringLiteral("leftOffset"), Keys::stored(&OffsetTitleButtonCell::setLeftOffset)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&OffsetTitleButtonCell::setImageHorizontalMargin)},
        {QStringLiteral("imageVerticalMargin"), Keys::stored(&OffsetTitleButtonCell::setImageVerticalMargin)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

void OffsetTitleButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    // A positive vertical margin lifts the image: 3 draws it 3 points higher.
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin(), -imageVerticalMargin()),
                          controlView);
}

// White

WhiteButtonCell::WhiteButtonCell()
{
    setCornerRadius(2);
}

void WhiteButtonCell::setFont(const std::optional<QFont>& font)
{
    setTitleFont(*this, font.value_or(KitFonts::arial(13, KitFonts::Trait::Bold)));
}

bool WhiteButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<WhiteButtonCell>;
    static const Keys keys{
        {QStringLiteral("leaveLayoutColor"), Keys::stored(&WhiteButtonCell::setLeaveLayoutColor)},
        {QStringLiteral("cornerRadius"), Keys::stored(&WhiteButtonCell::setCornerRadius)},
    };
    return keys.apply(*this, key, value) || OffsetTitleButtonCell::setValueForKey(key, value);
}

void WhiteButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // A press counts even on a disabled cell, while hovering counts only on an enabled one.
    const bool active = isHighlighted() || (m_mouseInside && isEnabled());
    const qreal a = isEnabled() ? 1 : 0.5;
    // While active the title is left alone and keeps the colour stored by the last resting
    // drawing.
    if (!active)
        recolourTitle(withAlpha(ColorSystem::darkGreyColor(), a));
    ButtonLooks::LightBezel look;
    look.active = active;
    look.alpha = a;
    if (isHighlighted()) {
        look.pressedShadow = QColor::fromRgbF(0.09f, 0.094f, 0.094f, 0.16f);
        look.pressedShadowBlur = 6;
    }
    look.border = kWhiteBorder;
    look.hairlineWhenResting = true;
    ButtonLooks::drawLightBezel(painter, bezelPath(frame, cornerRadius()), look);
}

QRectF WhiteButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                  QWidget* controlView)
{
    // The title moves half as far again as the image: a horizontal margin of 4 shifts the image by
    // 4 and the title by 6, which widens the gap between them by 2.
    return ButtonCell::drawTitle(
        painter, title, frame.translated(leftOffset() + 1.5 * imageHorizontalMargin(), -downOffset()), controlView);
}

// Centred white

CenteredWhiteButtonCell::CenteredWhiteButtonCell()
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
}

void CenteredWhiteButtonCell::setFont(const std::optional<QFont>& font)
{
    setTitleFont(*this, font.value_or(KitFonts::arial(14, KitFonts::Trait::Bold)));
}

bool CenteredWhiteButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("leaveLayoutColor")) {
        setLeaveLayoutColor(value.toBool());
        return true;
    }
    return CenteredImageTitleCell::setValueForKey(key, value);
}

void CenteredWhiteButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // Set again at every drawing, so other values given to these two since the last one do not
    // last.
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    // Enabled is not tested here, so a disabled cell under the pointer takes the active look, at
    // half opacity.
    const bool active = isHighlighted() || m_mouseInside;
    const qreal a = isEnabled() ? 1 : 0.5;
    // Covers the full rectangle, so the corners outside the rounded bezel come out white instead
    // of showing what lies behind.
    painter.fillRect(frame, Qt::white);
    if (!active)
        recolourTitle(withAlpha(ColorSystem::darkGreyColor(), a));
    ButtonLooks::LightBezel look;
    look.active = active;
    look.alpha = a;
    if (isHighlighted()) {
        look.pressedShadow = QColor(0, 0, 0, 26);
        look.pressedShadowBlur = 8;
    }
    look.border = kCentredWhiteBorder;
    ButtonLooks::drawLightBezel(painter, bezelPath(frame, 2), look);
}

// Orange

OrangeButtonCell::OrangeButtonCell()
{
    setRoundedRadius(2);
}

void OrangeButtonCell::setFont(const std::optional<QFont>&)
{
    setTitleFont(*this, KitFonts::arial(13, KitFonts::Trait::Bold));
}

bool OrangeButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<OrangeButtonCell>;
    static const Keys keys{
        {QStringLiteral("roundedRadius"), Keys::stored(&OrangeButtonCell::setRoundedRadius)},
    };
    return keys.apply(*this, key, value) || OffsetTitleButtonCell::setValueForKey(key, value);
}

void OrangeButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    drawOrangeBezel(painter, frame, true);
}

void OrangeButtonCell::drawOrangeBezel(QPainter& painter, const QRectF& frame, bool recolourTitles)
{
    // Hides the inherited method of the same name, so each call below obeys recolourTitles. The
    // call inside must stay qualified, since the bare name would mean this lambda.
    const auto recolourTitle = [&](const QColor& color) {
        if (recolourTitles)
            ButtonCell::recolourTitle(color);
    };
    const QPainterPath path = bezelPath(frame, roundedRadius());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The order decides between states that hold together: a press on an enabled cell beats focus,
    // and focus is looked at before hover and before the disabled look. The focus branch stores no
    // title colour, so the title keeps its earlier one.
    if (isHighlighted() && isEnabled()) {
        recolourTitle(Qt::white);
        painter.fillPath(path, orangePressed());
        InnerShadow::draw(painter, path, QColor(0, 0, 0, 77), QSizeF(0, 0), 10);
        stroke(painter, path, kOrangeBorder);
    } else if (showsFirstResponder()) {
        KitPainting::fillVertical(painter, path, kFocusStart, kFocusEnd);
        stroke(painter, path, kFocusBorder);
    } else if (isEnabled()) {
        recolourTitle(Qt::white);
        // Hover borrows the pressed colour; only the inner shadow tells a press from a hover.
        painter.fillPath(path, m_mouseInside ? orangePressed() : orangeNormal());
        stroke(painter, path, kOrangeBorder);
    } else {
        // Disabled drops the orange altogether: a half-opaque grey title on the white body, with
        // the white button's border.
        recolourTitle(withAlpha(ColorSystem::darkGreyColor(), 0.5));
        fillWhiteBody(painter, path, false, 0.5);
        stroke(painter, path, withAlpha(kWhiteBorder, 0.5));
    }
    painter.restore();
}

QRectF OrangeButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                   QWidget* controlView)
{
    // Unlike the white cell's title, this one ignores the image margin.
    return ButtonCell::drawTitle(painter, title, frame.translated(leftOffset(), -downOffset()), controlView);
}

// Big orange

BigOrangeButtonCell::BigOrangeButtonCell() = default;

void BigOrangeButtonCell::setFont(const std::optional<QFont>&)
{
    setTitleFont(*this, KitFonts::arial(14, KitFonts::Trait::Bold));
}

bool BigOrangeButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("imageSize")) {
        setImageSize(value.toSizeF());
        return true;
    }
    return CenteredImageTitleCell::setValueForKey(key, value);
}

void BigOrangeButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    // Leaves room for the shadow inside the frame. In a frame 30 high the body runs from 1 to 27,
    // and its shadow, 2 points lower, ends at 29.
    QRectF bodyRect = frame.adjusted(1, 1, -1, -1);
    bodyRect.setHeight(bodyRect.height() - 2);
    const QPainterPath body = KitPainting::roundedRect(bodyRect, 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The focused body has no shadow, so it uses nearly the whole frame height. It leaves the
    // title colour as it was.
    if (!isHighlighted() && showsFirstResponder()) {
        const QPainterPath focused = KitPainting::roundedRect(frame.adjusted(1.2, 1.2, -1.2, -1.2), 2);
        KitPainting::fillVertical(painter, focused, kFocusStart, kFocusEnd);
        stroke(painter, focused, kFocusBorder);
    } else {
        recolourTitle(Qt::white);
        // The shadow must come first: the opaque body then covers it except for the strip that
        // shows below.
        fillDropShadow(painter, body);
        painter.fillPath(body, Qt::white);
        painter.fillPath(body, isHighlighted() || m_mouseInside ? orangePressed() : orangeNormal());
        if (isHighlighted())
            InnerShadow::draw(painter, body, QColor(0, 0, 0, 77), QSizeF(0, 0), 10);
        stroke(painter, body, kOrangeBorder);
    }
    painter.restore();
}
