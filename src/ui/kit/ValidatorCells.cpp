/*
 * Draws two looks of the hold button from three-part images, with a red bar on top that grows with
 * the countdown. The cells reach the button through their control view and read its state at each
 * drawing, keeping none themselves. progressRect turns the progress into the bar's rectangle, or
 * an empty one when the button is not validating, and the bar is skipped when it has no width.
 */
#include "ui/kit/ValidatorCells.h"

#include "ui/kit/KitFonts.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/ValidatorButton.h"

namespace {

void drawSlices(QPainter& painter, const QRectF& rect, const QString& left, const QString& middle, const QString& right)
{
    KitPainting::drawThreePartImage(painter, rect, KitImages::imageNamed(left), KitImages::imageNamed(middle),
                                    KitImages::imageNamed(right));
}

void drawRedBar(QPainter& painter, const QRectF& rect)
{
    if (rect.width() > 0)
        drawSlices(painter, rect, QStringLiteral("redvalleft.png"), QStringLiteral("redvalmiddle.png"),
                   QStringLiteral("redvalright.png"));
}

const ValidatorButton* validator(const ButtonCell& cell)
{
    // Null when there is no control view or it is another kind of button, so callers must test the
    // result.
    return qobject_cast<const ValidatorButton*>(cell.controlView());
}

} // namespace

QRectF VB_SmallGrey::progressRect(const QRectF& frame) const
{
    const ValidatorButton* button = validator(*this);
    if (!button || !button->isValidating())
        return QRectF();
    // Stays 2 points inside the frame on every side: a frame of 104 by 24 at the origin with
    // progress 0.5 gives a bar of 50 by 20 at (2, 2).
    return QRectF(frame.x() + 2, frame.y() + 2, button->progress() * (frame.width() - 4), frame.height() - 4);
}

void VB_SmallGrey::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    if (isHighlighted())
        drawSlices(painter, frame, QStringLiteral("bwleftpressed.png"), QStringLiteral("bwmiddlepressed.png"),
                   QStringLiteral("bwrightpressed.png"));
    else
        drawSlices(painter, frame, QStringLiteral("bwleft.png"), QStringLiteral("bwmiddle.png"),
                   QStringLiteral("bwright.png"));
    // Drawn after the background so that it lies on top. The background follows the highlight and
    // the bar follows the button's validating state, so the bar can appear over either set of
    // images.
    drawRedBar(painter, progressRect(frame));
}

void VB_SmallGrey::setFont()
{
    if (Button* button = controlView()) {
        // The font is changed on a local copy, so it reaches the button when the title is set
        // back.
        AttributedString title = button->attributedTitle();
        title.setFont(KitFonts::arial(14, KitFonts::Trait::Bold));
        button->setAttributedTitle(title);
    }
}

QRectF VB_BigOrange::progressRect(const QRectF& frame) const
{
    // Only ever the cell of a validator button; on another control no countdown shows.
    const ValidatorButton* button = validator(*this);
    if (!button || !button->isValidating())
        return QRectF();
    // Without an inset, unlike the small grey cell: a frame 200 wide at progress 0.25 gives a bar
    // 50 wide over the full height.
    return QRectF(frame.x(), frame.y(), button->progress() * frame.width(), frame.height());
}

void VB_BigOrange::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    const ValidatorButton* button = validator(*this);
    // The validating state, not the highlight, picks the pressed images here. A press sets that
    // state even when the delegate refuses the countdown; progress is then 0 and no bar is drawn.
    if (button && button->isValidating()) {
        drawSlices(painter, frame, QStringLiteral("bigOrangePressedLeft.png"),
                   QStringLiteral("bigOrangePressedMiddle.png"), QStringLiteral("bigOrangePressedRight.png"));
        drawRedBar(painter, progressRect(frame));
    } else {
        drawSlices(painter, frame, QStringLiteral("bigOrangeLeft.png"), QStringLiteral("bigOrangeCenter.png"),
                   QStringLiteral("bigOrangeRight.png"));
    }
}

void VB_BigOrange::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    ButtonCell::drawImage(painter, image, frame.translated(30, 0), controlView);
}
