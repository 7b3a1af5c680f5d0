#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// The cards of the campaign picker: a campaign's thumbnail (or the page of a campaign
// without message, with its caption) and its name; under the pointer, a grey layer
// with the select and preview buttons. A press on one of them is reported with the
// card's row; the layer then hides until the pointer comes back.
class CampaignPickerDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // A card's role holding its thumbnail, null for a campaign without one.
    static constexpr int ThumbnailRole = Qt::UserRole + 1;
    static constexpr int CardWidth = 175;
    static constexpr int CardHeight = 286;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The row whose layer shows; -1 for none.
    int hoveredRow() const { return m_hovered; }
    void setHoveredRow(int row) { m_hovered = row; }

    // Where the buttons lie in a card's rectangle.
    static QRect selectButtonRect(const QRect& card);
    static QRect previewButtonRect(const QRect& card);
    // The picture shown for a campaign without thumbnail.
    static QPixmap blankPage();

signals:
    void selectCamp(int row);
    void previewCamp(int row);

private:
    int m_hovered = -1;
};
