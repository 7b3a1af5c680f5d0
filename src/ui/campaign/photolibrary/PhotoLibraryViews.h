#pragma once

#include "photolibrary/PhotoLibraryElement.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>

class PhotoLibraryModel;

namespace PhotoLibraryRoles {
// The element of an outline row (a PhotoLibraryElement*), and of a grid item.
constexpr int Element = Qt::UserRole + 1;
} // namespace PhotoLibraryRoles

// One outline row: a folder icon (open or closed) for a folder that opens, the name
// (bold beside an icon, orange for the folder whose photos are shown), and for a row
// that does not open, its photo count beside a camera.
class PhotoLibraryCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The folders' outline: folders open and close on a plain click (the popin decides), no
// disclosure arrows, no selection highlight.
class PhotoLibraryOutline : public QTreeView
{
    Q_OBJECT

public:
    explicit PhotoLibraryOutline(QWidget* parent = nullptr);
};

// The photos shown, for the grid.
class PhotoLibraryGridModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PhotoLibraryGridModel(PhotoLibraryModel& model, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    PhotoLibraryElement::Ptr elementAt(int row) const;

private:
    void reset();

    PhotoLibraryModel& m_model;
    QHash<const PhotoLibraryElement*, int> m_rows;
};

// One thumbnail: the photo fitted in its tile, a spinner while it loads, a note when it
// cannot be had, and over a hovered tile the select button.
class PhotoLibraryGridItem : public QStyledItemDelegate
{
    Q_OBJECT

public:
    PhotoLibraryGridItem(PhotoLibraryModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PhotoLibraryModel& m_model;
};

// The grid of 200 × 200 thumbnails; a click on a tile chooses its photo.
class PhotoLibraryGrid : public QListView
{
    Q_OBJECT

public:
    PhotoLibraryGrid(PhotoLibraryModel& model, QWidget* parent = nullptr);

    PhotoLibraryGridModel* gridModel() const { return m_gridModel; }
    // The tile of the row, in the viewport.
    QRect tileRect(int row) const;

signals:
    void didSelectItem(const PhotoLibraryElement::Ptr& element);

private:
    PhotoLibraryGridModel* m_gridModel;
};
