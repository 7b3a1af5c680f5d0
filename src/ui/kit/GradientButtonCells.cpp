/*
 * Draws a family of button cells by overriding the separate steps for bezel, image and title. The
 * bezel step picks its look from the cell's state, such as highlighted, on or mouse inside, and
 * leaves most of the painting to shared helpers. The image and title steps mostly shift the given
 * frame by the cell's margins and offsets and pass it to the base class. Several bezel steps also
 * write to the cell itself, so drawing is not free of side effects: highlight mask, background
 * style and title colour may change with a paint.
 */
#include "ui/kit/GradientButtonCells.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/Button.h"
#include "ui/kit/ButtonLooks.h"
#include "ui/kit/InnerShadow.h"
#include "ui/kit/KitFonts.h"
#include "ui/kit/KitPainting.h"

#include <QPainter>

using namespace ButtonLooks;

namespace {

const QColor kLightBorder(178, 177, 177);
const QColor kGroupBorder(141, 139, 139);

// The light looks of WhiteButtonCellWithoutFont and BigGreyButtonCell.
void drawLightBezel(QPainter& painter, const QRectF& frame, bool active, bool pressed, qreal alpha)
{
    LightBezel look;
    look.active = active;
    look.alpha = alpha;
    // The shadow fields are filled only for a pressed button; otherwise they keep the defaults of
    // LightBezel.
    if (pressed) {
        look.pressedShadow = QColor(0, 0, 0, 26);
        look.pressedShadowBlur = 8;
    }
    look.border = kLightBorder;
    // The qualified name selects the shared painter and not this function, which has the same
    // name.
    ButtonLooks::drawLightBezel(painter, bezelPath(frame, 2), look);
}

} // namespace

// Orange without font

void OrangeButtonCellWithoutFont::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    drawOrangeBezel(painter, frame, false);
}

void OrangeButtonCellWithoutFont::drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                                            QWidget* controlView)
{
    // A disabled button draws a dark grey version made for this call; the image passed in is const
    // and stays as it was.
    OrangeButtonCell::drawImage(painter, isEnabled() ? image : ImageColor::colorizedToDarkGrey(image), frame,
                                controlView);
}

QRectF OrangeButtonCellWithoutFont::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                              QWidget* controlView)
{
    // The title is const, so the colour goes onto a local copy. It replaces the title's own
    // colour: white when enabled, half-transparent dark grey when disabled.
    AttributedString coloured = title;
    coloured.setForegroundColor(isEnabled() ? QColor(Qt::white) : withAlpha(ColorSystem::darkGreyColor(), 0.5));
    return OrangeButtonCell::drawTitle(painter, coloured, frame, controlView);
}

// White without font

WhiteButtonCellWithoutFont::WhiteButtonCellWithoutFont()
{
    // Read by drawTitle, which subtracts it from y.
    setDownOffset(2);
}

void WhiteButtonCellWithoutFont::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // Set again at every paint, so a mask or background style chosen elsewhere lasts only until
    // the next drawing.
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    const bool active = isHighlighted() || m_mouseInside;
    // One factor for title and bezel, so that both fade together when the button is disabled.
    const qreal alpha = isEnabled() ? 1 : 0.5;
    // Only the idle state sets the title colour here.
    if (!active)
        recolourTitle(withAlpha(ColorSystem::darkGreyColor(), alpha));
    drawLightBezel(painter, frame, active, isHighlighted(), alpha);
}

void WhiteButtonCellWithoutFont::drawImage(QPainter& painter, const QImage& image, const QRectF& frame,
                                           QWidget* controlView)
{
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin(), -imageVerticalMargin()),
                          controlView);
}

QRectF WhiteButtonCellWithoutFont::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                             QWidget* controlView)
{
    // The title moves by one and a half image margins and the image by one, so the gap between
    // them grows with the margin: at margin 4 the image moves 4 and the title 6.
    return ButtonCell::drawTitle(painter, title, frame.translated(1.5 * imageHorizontalMargin(), -downOffset()),
                                 controlView);
}

// Big grey

BigGreyButtonCell::BigGreyButtonCell()
{
    // Width 0 means that no fixed size is set; drawImage then uses the frame it is given.
    setImageSize(QSizeF(0, 0));
}

void BigGreyButtonCell::setFont()
{
    // Without a button there is no title to change and the call does nothing. The title is edited
    // as a copy, so it has to be set back on the button.
    if (Button* button = controlView()) {
        AttributedString title = button->attributedTitle();
        title.setFont(KitFonts::arial(12, KitFonts::Trait::Bold));
        button->setAttributedTitle(title);
    }
}

void BigGreyButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    // Fills the full rectangle first, so the corners outside the rounded bezel come out white and
    // do not show what lies behind.
    painter.fillRect(frame, Qt::white);
    const bool active = isHighlighted() || m_mouseInside;
    if (!active)
        recolourTitle(ColorSystem::darkGreyColor());
    drawLightBezel(painter, frame, active, isHighlighted(), 1);
}

void BigGreyButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    QRectF r = frame;
    // The width alone decides: a size with width 0 is ignored even if it has a height.
    if (imageSize().width() != 0) {
        const QSizeF size = imageSize();
        r = QRectF(r.x() - (r.width() - size.width()) / 2, r.y() + (r.height() - size.height()) / 2, size.width(),
                   size.height());
    }
    r.translate(imageHorizontalMargin() + imageRightOffset(), -imageVerticalMargin() - imageDownOffset());
    ButtonCell::drawImage(painter, image, r, controlView);
}

QRectF BigGreyButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                    QWidget* controlView)
{
    // Adds the text margin to the image-based shift: with an image margin of 4 and a text margin
    // of 3 the title moves 9 in x.
    return ButtonCell::drawTitle(
        painter, title, frame.translated(1.5 * imageHorizontalMargin() + textHorizontalMargin(), -downOffset()),
        controlView);
}

// Black

BlackButtonCell::BlackButtonCell()
{
    // Both values are read back while drawing: the offset by drawTitle, the radius by
    // drawBezelWithFrame.
    setDownOffset(1);
    setCornerRadius(2);
}

void BlackButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    const QPainterPath path = bezelPath(frame, cornerRadius());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHighlighted()) {
        painter.fillRect(path.boundingRect(), QColor(130, 130, 130));
        InnerShadow::draw(painter, path, QColor(0, 0, 0, 26), QSizeF(0, 0), 10);
    } else {
        KitPainting::fillVertical(painter, path, QColor(115, 115, 115), QColor(96, 96, 96));
    }
    // The border comes last in both states, so neither fill nor shadow covers it.
    stroke(painter, path, QColor(70, 70, 70));
    painter.restore();
}

void BlackButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    // Images sit left of the title in these buttons: 4 points more room.
    const qreal extra = attributedTitle().length() > 0 ? 4 : 0;
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin() + extra, -imageVerticalMargin()),
                          controlView);
}

QRectF BlackButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                  QWidget* controlView)
{
    // At an image margin of 10 and a right offset of 2 the title moves 14 in x.
    return ButtonCell::drawTitle(
        painter, title, frame.translated(1.2 * imageHorizontalMargin() + rightOffset(), -downOffset()), controlView);
}

// Group halves

GroupButtonCell::GroupButtonCell()
{
    setHighlightsBy(NoCellMask);
}

// Outline of one half of a joined pair: the outer side has two rounded corners, the inner side is
// straight so that it can meet the other half.
QPainterPath GroupButtonCell::sidePath(const QRectF& frame) const
{
    // Half a pixel in on each side, so a thin line falls on whole pixels: a frame from 0 to 40
    // gives edges at 0.5 and 39.5.
    const QRectF r = frame.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = 2;
    QPainterPath path;
    if (isLeft()) {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + radius, r.top());
        // The control point is the sharp corner itself, which bends the line from 2 before the
        // corner to 2 after it.
        path.quadTo(r.topLeft(), QPointF(r.left(), r.top() + radius));
        path.lineTo(r.left(), r.bottom() - radius);
        path.quadTo(r.bottomLeft(), QPointF(r.left() + radius, r.bottom()));
        path.lineTo(r.right(), r.bottom());
    } else {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left(), r.bottom());
    }
    // Draws the straight inner edge back to the start; without it the stroke would leave that side
    // open.
    path.closeSubpath();
    return path;
}

void GroupButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The order of the tests matters: a button that is on looks pressed in even when it also has
    // the focus.
    if (isOn()) {
        const QPainterPath path = sidePath(frame);
        KitPainting::fillVertical(painter, path, QColor(224, 224, 224), QColor(224, 224, 224));
        // Drawn between fill and border, so that it darkens the surface but not the line around
        // it.
        InnerShadow::draw(painter, path, QColor(0, 0, 0, 77), QSizeF(0, 0), 10);
        stroke(painter, path, kGroupBorder, 1.2);
    } else if (showsFirstResponder()) {
        // The focused look takes bezelPath with radius 4 in place of the half outline.
        const QPainterPath path = bezelPath(frame, 4);
        KitPainting::fillVertical(painter, path, QColor(253, 253, 253), QColor(242, 242, 242));
        stroke(painter, path, kGroupBorder, 1.2);
    } else {
        const QPainterPath path = sidePath(frame);
        KitPainting::fillVertical(painter, path, QColor(252, 252, 252), QColor(229, 229, 229));
        stroke(painter, path, kGroupBorder, 1.2);
    }
    painter.restore();
}

void GroupButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    // A margin that is set wins, even a negative one. At margin 0 the image moves 4 if there is a
    // title and stays in place if there is none.
    const qreal dx = imageHorizontalMargin() != 0 ? imageHorizontalMargin() : (attributedTitle().length() > 0 ? 4 : 0);
    ButtonCell::drawImage(painter, image, frame.translated(dx, -imageVerticalMargin()), controlView);
}
