/*
 * Draws the cards of the campaign picker and turns mouse events on them into signals. paint and
 * editorEvent take the button rectangles from the same static functions, so what is drawn and what
 * reacts to a click stay aligned. They share m_hovered: a move stores the row and asks for a
 * repaint, paint draws the layer on that row, and a release on a button clears it before the
 * signal goes out.
 */
#include "CampaignPicker.h"

#include "core/Strings.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int ThumbWidth = 155;
constexpr int ThumbHeight = 230;

QRect thumbnailRect(const QRect& card)
{
    // Centred across the card, 8 below its top: a 175 wide card leaves (175 - 155) / 2 = 10 on
    // each side. The name goes in the space left under it.
    return QRect(card.left() + (card.width() - ThumbWidth) / 2, card.top() + 8, ThumbWidth, ThumbHeight);
}

void drawButton(QPainter* painter, const QRect& rect, const QString& text, bool orange)
{
    // Leaves the painter's pen, brush and font changed; paint restores them at its end.
    painter->setPen(Qt::NoPen);
    painter->setBrush(orange ? QColor(240, 120, 0) : QColor(255, 255, 255));
    painter->drawRoundedRect(rect, 3, 3);
    QFont font = painter->font();
    font.setPixelSize(12);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(orange ? Qt::white : QColor(70, 70, 70));
    painter->drawText(rect, Qt::AlignCenter, text);
}

} // namespace

QPixmap CampaignPickerDelegate::blankPage()
{
    // The outline of a message: a banner, a title, lines of text and a button.
    QPixmap page(ThumbWidth, ThumbHeight);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(214, 214, 214));
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the page; on the bare
    // rectangle its right and bottom edges would be cut off.
    painter.drawRect(QRectF(page.rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 236, 236));
    painter.drawRect(QRectF(14, 16, 127, 46));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRoundedRect(QRectF(14, 76, 90, 8), 3, 3);
    painter.setBrush(QColor(226, 226, 226));
    // Lines start at y = 96, 110 and so on to 166; the third and the sixth are 80 wide instead of
    // 127, like the ends of two paragraphs.
    for (int line = 0; line < 6; ++line)
        painter.drawRoundedRect(QRectF(14, 96 + line * 14, line % 3 == 2 ? 80 : 127, 5), 2, 2);
    painter.setBrush(QColor(255, 204, 160));
    painter.drawRoundedRect(QRectF(47, 190, 61, 18), 4, 4);
    return page;
}

QRect CampaignPickerDelegate::selectButtonRect(const QRect& card)
{
    const QRect thumb = thumbnailRect(card);
    // For a card at (0, 0) the thumbnail's centre is at y = 122, so this button covers y 82 to 111
    // and the preview button 132 to 161: they never overlap, and editorEvent can test them in
    // either order.
    return QRect(thumb.left() + 20, thumb.center().y() - 40, thumb.width() - 40, 30);
}

QRect CampaignPickerDelegate::previewButtonRect(const QRect& card)
{
    const QRect thumb = thumbnailRect(card);
    return QRect(thumb.left() + 20, thumb.center().y() + 10, thumb.width() - 40, 30);
}

void CampaignPickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The view paints its cards with one painter, so a pen, brush or font left changed here would
    // show on the next card.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect;
    const QRect thumb = thumbnailRect(card);
    // An index without data for this role also gives a null pixmap, and so the blank page.
    const QPixmap thumbnail = index.data(ThumbnailRole).value<QPixmap>();
    if (thumbnail.isNull()) {
        painter->drawPixmap(thumb, blankPage());
        QFont font = painter->font();
        font.setPixelSize(11);
        painter->setFont(font);
        painter->setPen(QColor(150, 150, 150));
        const QRect caption(thumb.left() + 8, thumb.bottom() - 46, thumb.width() - 16, 40);
        // Nearly opaque white, so the caption stays readable over the page's drawn button.
        painter->fillRect(caption, QColor(255, 255, 255, 235));
        painter->drawText(caption, Qt::AlignCenter | Qt::TextWordWrap,
                          Strings::text(QStringLiteral("UcNewCamp_CampaignWithoutMsg")));
    } else {
        painter->drawPixmap(thumb, thumbnail.scaled(thumb.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        painter->setPen(QColor(214, 214, 214));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QFont font = painter->font();
    font.setPixelSize(12);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(98, 98, 98));
    const QRect nameRect(card.left() + 6, thumb.bottom() + 8, card.width() - 12, card.bottom() - thumb.bottom() - 10);
    const QString name = index.data(Qt::DisplayRole).toString();
    // Cut in the middle: campaigns of one day differ by their ends ("… (2)").
    painter->drawText(nameRect, Qt::AlignHCenter | Qt::AlignTop,
                      QFontMetrics(font).elidedText(name, Qt::ElideMiddle, nameRect.width()));
    // Drawn after the thumbnail, which the layer must cover; the name below stays clear.
    if (index.row() == m_hovered) {
        painter->fillRect(thumb, QColor::fromRgbF(0.39f, 0.39f, 0.39f, 0.6f));
        drawButton(painter, selectButtonRect(card), Strings::text(QStringLiteral("UcNewCamp_Select")), true);
        drawButton(painter, previewButtonRect(card), Strings::text(QStringLiteral("UcCampHeader_Preview")), false);
    }
    painter->restore();
}

QSize CampaignPickerDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(CardWidth, CardHeight);
}

bool CampaignPickerDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    if (event->type() == QEvent::MouseMove) {
        // Repaints only when the row changes, and then the whole viewport, since the card left and
        // the card entered both change. The view has to be the delegate's parent, or no repaint is
        // asked for.
        if (m_hovered != index.row()) {
            m_hovered = index.row();
            if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
                view->viewport()->update();
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const bool select = selectButtonRect(option.rect).contains(at);
    const bool preview = previewButtonRect(option.rect).contains(at);
    // A release elsewhere on the card is left to the view.
    if (!select && !preview)
        return false;
    // The layer hides after a press until the pointer comes back.
    m_hovered = -1;
    // With -1 stored, the next move counts as a change even on the same card, which brings the
    // layer back.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
        view->viewport()->update();
    if (select)
        emit selectCamp(index.row());
    else
        emit previewCamp(index.row());
    return true;
}
