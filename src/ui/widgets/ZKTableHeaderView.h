#pragma once

#include "ui/widgets/ZKTableHeaderCell.h"

#include <QHeaderView>
#include <QList>

class Button;

// The header of the list tables: one ZKTableHeaderCell per column, drawn 28 points
// high. Header clicks never select or highlight anything; subclasses turn them into
// ordering requests.
class ZKTableHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit ZKTableHeaderView(QWidget* parent = nullptr);

    // The cell of a column (by model index); created with the column.
    ZKTableHeaderCell* headerCell(int logicalIndex);
    const ZKTableHeaderCell* headerCell(int logicalIndex) const;
    // Every column's cell anew, titled from the model (header cells hold the ordering,
    // so this clears it).
    void resetHeaderCells(const QString& titleFormat = QStringLiteral("%1"));

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
    // The cell of that column orders the table; every other given one stops doing so.
    bool orderColumn(int column, int firstOther, int lastOther);

private:
    void syncCells();

    QList<ZKTableHeaderCell> m_cells;
};

class QV_MasterTableHeaderViewDelegate
{
public:
    virtual ~QV_MasterTableHeaderViewDelegate() = default;
    virtual void orderAscendantColumn(int column) = 0;
    virtual void orderDescendantColumn(int column) = 0;
};

// The master table's header: a click on a sortable column makes it the ordering column
// (descending first, then flipping) and tells the delegate; resizing and dragging still
// work as usual.
class QV_MasterTableHeaderView : public ZKTableHeaderView
{
    Q_OBJECT

public:
    explicit QV_MasterTableHeaderView(QWidget* parent = nullptr);

    QV_MasterTableHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QV_MasterTableHeaderViewDelegate* delegate) { m_delegate = delegate; }
    void removeOrderArrow();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QV_MasterTableHeaderViewDelegate* m_delegate = nullptr;
};

class QV_SlaveTableHeaderViewDelegate
{
public:
    virtual ~QV_SlaveTableHeaderViewDelegate() = default;
    virtual void orderAscendantColumn(int column) = 0;
    virtual void orderDescendantColumn(int column) = 0;
    virtual void selectAll() = 0;
};

// The select-all button over a detail header's first column (also a section button of
// some screens, which keep their section with it).
class SelectAllButton;

// The detail table's header: the first column ("IndexRowColumn") holds the select-all
// button; inner sortable columns order the table by a click away from their edges;
// clicks on the first and last columns do nothing at all.
class QV_SlaveTableHeaderView : public ZKTableHeaderView
{
    Q_OBJECT

public:
    explicit QV_SlaveTableHeaderView(QWidget* parent = nullptr);

    QV_SlaveTableHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QV_SlaveTableHeaderViewDelegate* delegate) { m_delegate = delegate; }
    SelectAllButton* selectAllButton() const { return m_selectAllButton; }
    bool orderArrowRemoved() const { return m_orderArrowRemoved; }
    // Clears the inner columns' ordering; from then on no pointing-hand cursor.
    void removeOrderArrow();
    // Places the select-all button over the first column.
    void layoutSelectAllButton();
    void setModel(QAbstractItemModel* model) override;

public slots:
    void ActionSelectAll();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Without a row there is nothing to select: the button then takes no click.
    void followRows();

    QV_SlaveTableHeaderViewDelegate* m_delegate = nullptr;
    SelectAllButton* m_selectAllButton = nullptr;
    bool m_orderArrowRemoved = false;
};
