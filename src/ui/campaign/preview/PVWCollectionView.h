#pragma once

#include "PVWItem.h"
#include "ui/kit/SpinnerView.h"

#include <QCheckBox>
#include <QList>
#include <QPointer>
#include <QWidget>

// The view of one tile, 146 by 201: the client's placeholder until its capture ends,
// a turning spinner while it is awaited, the thumbnail once it is stored, the badge of
// a client that shows messages without images, and a check box with the client's name
// that says whether it takes part in the next run. A click on a finished tile asks for
// the slideshow.
class PVWCollectionViewItem : public QWidget
{
    Q_OBJECT

public:
    explicit PVWCollectionViewItem(PVWItemPtr item, QWidget* parent = nullptr);

    const PVWItemPtr& item() const { return m_item; }
    void refresh();

    QCheckBox* checkBox() const { return m_checkBox; }
    SpinnerView* spinner() const { return m_spinner; }
    // The picture shown: the placeholder or the thumbnail, null for none.
    QImage shownImage() const { return m_shown; }
    bool showsThumbnail() const { return m_showsThumbnail; }

signals:
    // A finished tile was clicked.
    void didAskPreviewOfItem(const PVWItemPtr& item);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stateChanged(bool checked);

    PVWItemPtr m_item;
    QPointer<QCheckBox> m_checkBox;
    QPointer<SpinnerView> m_spinner;
    QImage m_shown;
    bool m_showsThumbnail = false;
};

// A gallery of tiles of fixed size, as many in a row as its width holds, sorted by
// name (plain text order, case-sensitive) with the no-image twin after its client.
class PVWCollectionView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ItemWidth = 146;
    static constexpr int ItemHeight = 201;

    explicit PVWCollectionView(QWidget* parent = nullptr);

    static QList<PVWItemPtr> sorted(QList<PVWItemPtr> items);
    // The height that shows `count` tiles at this width: whole rows of 201, 0 for none.
    static int heightForCount(int width, int count);
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    void setContent(const QList<PVWItemPtr>& items);
    // Shows the tile of the item again.
    void refreshItem(const PVWItem* item);
    void refreshAll();
    const QList<PVWCollectionViewItem*>& tiles() const { return m_tiles; }

signals:
    void didAskPreviewOfItem(const PVWItemPtr& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QList<PVWCollectionViewItem*> m_tiles;
};
