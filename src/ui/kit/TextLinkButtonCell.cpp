/*
 * Draws a text button whose image and title are moved by settable offsets, with a focus ring in
 * place of the bezel. The constructor sets the defaults, and a key table lets the same properties
 * be set by name. The image and title overrides shift the frame they are given and leave the
 * painting to ButtonCell.
 */
#include "ui/kit/TextLinkButtonCell.h"

#include "ui/kit/Button.h"
#include "ui/kit/KeyedProperties.h"

#include <QPainter>

namespace {

const KeyedProperties<TextLinkButtonCell>& keyedProperties()
{
    using Keys = KeyedProperties<TextLinkButtonCell>;
    static const Keys keys{
        {QStringLiteral("focusOn"), Keys::stored(&TextLinkButtonCell::setFocusOn)},
        {QStringLiteral("downOffset"), Keys::stored(&TextLinkButtonCell::setDownOffset)},
        {QStringLiteral("imageHorizontalMargin"), Keys::stored(&TextLinkButtonCell::setImageHorizontalMargin)},
    };
    return keys;
}

} // namespace

TextLinkButtonCell::TextLinkButtonCell()
{
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    setFocusOn(false);
    setDownOffset(2);
    setImageHorizontalMargin(0);
}

bool TextLinkButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    // The table is tried first; a key it does not take goes on to ButtonCell, whose answer is then
    // the result.
    return keyedProperties().apply(*this, key, value) || ButtonCell::setValueForKey(key, value);
}

void TextLinkButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    if (!showsFirstResponder() || !focusOn())
        return;
    // The ring sits closer to the sides when there is an image: in a frame 100 wide it is 99 wide
    // with one and 90 without.
    const qreal dx = image().isNull() ? 5 : 0.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(198, 198, 198), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(dx, 1.4, -dx, -1.4), 2, 2);
    painter.restore();
}

void TextLinkButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    QRectF r = frame.translated(imageHorizontalMargin(), 0);
    // Replaces the frame's own top by centring in the whole view: a view 30 high and an image
    // rectangle 16 high give a top of 7.
    if (controlView)
        r.moveTop(controlView->height() / 2.0 - r.height() / 2);
    ButtonCell::drawImage(painter, image, r, controlView);
}

QRectF TextLinkButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                     QWidget* controlView)
{
    // A positive downOffset moves the title up, as y grows downwards: with a margin of 4 and the
    // default offset of 2 it goes 6 right and 2 up.
    return ButtonCell::drawTitle(painter, title, frame.translated(1.5 * imageHorizontalMargin(), -downOffset()),
                                 controlView);
}
