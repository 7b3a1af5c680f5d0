/*
 * Draws radio buttons, check boxes and image buttons by overriding the steps of ButtonCell. The
 * switch cells lay out an image chosen by switchImage from the on and enabled state, with the
 * title after it, while the margin and image cells keep the inherited layout and shift the
 * rectangles they are given. The setValueForKey overrides try the class's own table of keys first
 * and then fall back to ButtonCell. Offsets are applied at drawing time, so changing one shows at
 * the next paint.
 */
#include "ui/kit/ChoiceButtonCells.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KeyedProperties.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/KitPainting.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSwitchTitleGap = 4;

QColor focusGrey()
{
    return QColor::fromRgbF(0.3843137f, 0.3843137f, 0.3843137f);
}

} // namespace

// Switch layout

void SwitchButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // Measured from switchImage, not from the button's image, so the title starts beside the
    // picture the cell really draws.
    const QImage picture = switchImage();
    const qreal imageWidth = picture.isNull() ? 0 : picture.deviceIndependentSize().width();
    // The rectangle has the full height of the frame; centring the picture in it is left to
    // drawImage.
    drawImage(painter, picture, QRectF(frame.left(), frame.top(), imageWidth, frame.height()), controlView);
    const AttributedString title = attributedTitle();
    if (title.length() > 0) {
        // With a frame from 0 to 100 and an 18 wide image, the title runs from 22 to 100. Without
        // an image it starts at 4.
        const qreal left = frame.left() + imageWidth + kSwitchTitleGap;
        drawTitle(painter, title, QRectF(left, frame.top(), frame.right() - left, frame.height()), controlView);
    }
}

// Radio button

RadioButtonCell::RadioButtonCell()
{
    setDownOffset(2);
    setRightOffset(0);
    setFontStyle(240);
    setImageHorizontalMargin(0);
}

bool RadioButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<RadioButtonCell>;
    // Built at the first call and shared by all radio cells, so the table holds setters and not
    // values; the cell to change is passed to apply.
    static const Keys keys{
        {QStringLiteral("downOffset"), Keys::stored(&RadioButtonCell::setDownOffset)},
        {QStringLiteral("rightOffset"), Keys::stored(&RadioButtonCell::setRightOffset)},
        {QStringLiteral("fontStyle"), Keys::stored(&RadioButtonCell::setFontStyle)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&RadioButtonCell::setImageHorizontalMargin)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

QImage RadioButtonCell::switchImage() const
{
    const QImage picture = KitImages::imageNamed(isOn() ? QStringLiteral("radioChecked") : QStringLiteral("radio"));
    return isEnabled() ? picture : ImageColor::colorizedWithColor(picture, QColor(255, 255, 255, 128));
}

void RadioButtonCell::drawImage(QPainter& painter, const QImage&, const QRectF& frame, QWidget*)
{
    // The passed image is ignored. The picture already carries the disabled look, and
    // ButtonCell::drawImage is not called, so it is not dimmed a second time.
    const QImage picture = switchImage();
    const QRectF moved = frame.translated(imageHorizontalMargin(), 0);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(KitPainting::centredImageRect(picture, moved), picture);
    painter.restore();
}

QRectF RadioButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame, QWidget*)
{
    // Only the characters of the title are taken over: its own font and colours give way to the
    // text style.
    AttributedString styled = FontManager::styledText(title.string(), fontStyle());
    if (!isEnabled()) {
        QColor grey = ColorSystem::greyColor();
        grey.setAlphaF(0.5f);
        FontManager::colorize(styled, grey);
    }
    // The title carries its own disabled colour: drawn as it is.
    painter.save();
    // Coordinates grow downwards, so a positive downOffset moves the title up: the default of 2
    // draws it 2 higher.
    const QRectF moved = frame.translated(rightOffset(), -downOffset());
    const qreal height = styled.heightForWidth(moved.width());
    const QRectF rect(moved.left(), moved.top() + (moved.height() - height) / 2, moved.width(), height);
    styled.draw(painter, rect);
    painter.restore();
    return rect;
}

// Check box

CheckBoxButtonCell::CheckBoxButtonCell()
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    setFocusOn(false);
    setFocusRingCornerRadius(4);
    setFocusRingColor(focusGrey());
    // The four images are looked up once and kept, unlike the radio button's, which are asked for
    // by name whenever it draws. Replacing one goes through its setter, as the table of keys has
    // no entry for images.
    setImageCheck(KitImages::imageNamed(QStringLiteral("checkboxChecked")));
    setImageUncheck(KitImages::imageNamed(QStringLiteral("checkbox")));
    setImageCheckDisable(KitImages::imageNamed(QStringLiteral("checkboxCheckedDisable")));
    setImageUncheckDisable(KitImages::imageNamed(QStringLiteral("checkboxDisable")));
}

bool CheckBoxButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<CheckBoxButtonCell>;
    static const Keys keys{
        {QStringLiteral("focusOn"), Keys::stored(&CheckBoxButtonCell::setFocusOn)},
        {QStringLiteral("imageDownOffset"), Keys::stored(&CheckBoxButtonCell::setImageDownOffset)},
        {QStringLiteral("titleDownOffset"), Keys::stored(&CheckBoxButtonCell::setTitleDownOffset)},
        {QStringLiteral("titleLeftOffset"), Keys::stored(&CheckBoxButtonCell::setTitleLeftOffset)},
        {QStringLiteral("focusRingCornerRadius"), Keys::stored(&CheckBoxButtonCell::setFocusRingCornerRadius)},
        {QStringLiteral("focusRingColor"), Keys::stored(&CheckBoxButtonCell::setFocusRingColor)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

QImage CheckBoxButtonCell::switchImage() const
{
    if (isOn())
        return isEnabled() ? imageCheck() : imageCheckDisable();
    return isEnabled() ? imageUncheck() : imageUncheckDisable();
}

void CheckBoxButtonCell::drawImage(QPainter& painter, const QImage&, const QRectF& frame, QWidget* controlView)
{
    const QImage picture = switchImage();
    const QRectF imageRect = KitPainting::centredImageRect(picture, frame);
    if (focusOn()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath background;
        background.addRoundedRect(imageRect, focusRingCornerRadius(), focusRingCornerRadius());
        // A filled shape behind the picture, not an outline: it shows around the picture and
        // through its transparent parts. It takes the centred rectangle before imageDownOffset, so
        // the offset moves the picture and leaves the background in place.
        painter.fillPath(background, focusRingColor());
        painter.restore();
    }
    // A positive offset moves the picture up. The shifted rectangle is kept for imageFrame and
    // reloadImage, so both depend on an earlier draw.
    m_imageFrame = imageRect.translated(0, -imageDownOffset());
    m_imageControlView = controlView;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(m_imageFrame, picture);
    painter.restore();
}

// The passed title is ignored. Fixed shifts of 2 add to the offsets, and positive values move
// right and up: titleLeftOffset 3 and titleDownOffset 1 draw the title 5 to the right and 3
// higher.
QRectF CheckBoxButtonCell::drawTitle(QPainter& painter, const AttributedString&, const QRectF& frame,
                                     QWidget* controlView)
{
    // Enabled or not, the cell's own title: never the greyed copy.
    return ButtonCell::drawTitle(painter, attributedTitle(),
                                 frame.translated(2 + titleLeftOffset(), -2 - titleDownOffset()), controlView);
}

void CheckBoxButtonCell::reloadImage(QPainter& painter)
{
    // Takes back the offset that drawImage is about to apply again; without this the picture would
    // climb at each reload. With an offset of 2, a picture stored at 8 is passed on at 10 and
    // drawn at 8 once more.
    QRectF frame = m_imageFrame.translated(0, imageDownOffset());
    drawImage(painter, image(), frame, m_imageControlView);
}

void CheckBoxButtonCell::resize()
{
    Button* button = controlView();
    if (!button)
        return;
    const AttributedString title = attributedTitle();
    const qreal titleWidth = title.length() > 0 ? title.size().width() : 0;
    const qreal imageWidth = image().isNull() ? 0 : image().deviceIndependentSize().width();
    // Read before the size changes, so that the left edge can be put back afterwards.
    const qreal x0 = button->frame().x();
    // The sum is rounded up as a whole: a title of 50.3 and an image of 16 give 86.3 and a width
    // of 87.
    button->setFrameSize(QSizeF(std::ceil(titleWidth + imageWidth + 20), button->height()));
    button->setFrameOrigin(QPointF(x0, button->y()));
}

// Margins

bool MarginButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<MarginButtonCell>;
    static const Keys keys{
        {QStringLiteral("imageVerticalMargin"), Keys::stored(&MarginButtonCell::setImageVerticalMargin)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&MarginButtonCell::setImageHorizontalMargin)},
        {QStringLiteral("textHorizontalMargin"), Keys::stored(&MarginButtonCell::setTextHorizontalMargin)},
        {QStringLiteral("textVerticalMargin"), Keys::stored(&MarginButtonCell::setTextVerticalMargin)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

void MarginButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    // Only the rectangle changes; smoothing and the disabled dimming stay with ButtonCell. A
    // positive vertical margin raises the image, whereas textVerticalMargin lowers the title.
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin(), -imageVerticalMargin()),
                          controlView);
}

QRectF MarginButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                   QWidget* controlView)
{
    // The image's margin carries the title along, and further than the image: an image margin of 6
    // and a text margin of 4 move the image by 6 and the title by 4 + 9 = 13.
    return ButtonCell::drawTitle(
        painter, title, frame.translated(textHorizontalMargin() + 1.5 * imageHorizontalMargin(), textVerticalMargin()),
        controlView);
}

// Image button

ImageButtonCell::ImageButtonCell()
{
    // While this is true the inherited dimming of a disabled image stays on.
    setKeepColorForDisable(true);
}

bool ImageButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    using Keys = KeyedProperties<ImageButtonCell>;
    static const Keys keys{
        {QStringLiteral("keepColorForDisable"), Keys::stored(&ImageButtonCell::setKeepColorForDisable)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&ImageButtonCell::setImageHorizontalMargin)},
        {QStringLiteral("imageVerticalMargin"), Keys::stored(&ImageButtonCell::setImageVerticalMargin)},
    };
    return keys.apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

void ImageButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    const QRectF moved = frame.translated(imageHorizontalMargin(), -imageVerticalMargin());
    // Has to come before ButtonCell::drawImage, which reads the flag, so that this paint is
    // already undimmed. Nothing in this class sets the flag back, even when the button is enabled
    // again.
    if (!keepColorForDisable() && !isEnabled())
        setImageDimsWhenDisabled(false);
    // The ring follows the moved rectangle and is painted first, so the image covers it where they
    // overlap. The inherited layout calls drawImage only for a button with an image, so a title
    // alone gets no ring.
    if (showsFirstResponder()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(focusGrey(), 1.2));
        painter.setBrush(Qt::NoBrush);
        // The inset of 1.5 keeps the whole pen inside the rectangle: half of its 1.2 width reaches
        // out 0.6 and leaves 0.9 free.
        painter.drawRoundedRect(moved.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        painter.restore();
    }
    ButtonCell::drawImage(painter, image, moved, controlView);
}
