#pragma once

#include "ui/widgets/ZKTableHeaderView.h"
#include "ui/widgets/ZKTableView.h"

class QV_SlaveTableHeaderView;

// The detail table (contacts of a list, blacklist entries, recipients): highlights the
// row under the mouse (not while a scroll coasts), reloads only the band around the
// visible rows, can open the address editor of a new row shortly after adding it, and
// has a header with a select-all button whose requests come to the table itself.
class QV_SlaveTableView : public ZKTableView, public QV_SlaveTableHeaderViewDelegate
{
    Q_OBJECT

public:
    explicit QV_SlaveTableView(QWidget* parent = nullptr);

    QV_SlaveTableHeaderView* slaveHeader() const;
    // The row shown as under the mouse; −1 for none.
    int currentRowMouseOver() const { return m_currentRowMouseOver; }
    bool isScrolling() const { return m_isScrolling; }

    // Any thread. Reloads the rows from 100 before the first visible one to 100 after
    // the last; answers the band reloaded as [first, end).
    std::pair<int, int> reloadDataVisibleRows();
    // Any thread. Redraws the rows from 3 before to 4 after the visible ones.
    std::pair<int, int> redrawVivisbleCell();
    void reloadDataRowIndexes(const QList<int>& rows);
    // Opens the e-mail cell of that row for editing 0.3 s from now (when the table has
    // an "EmailColumn").
    void setEditableEmailRow(int row);
    void setEditableEmailRowNumber(int row);
    void removeOrderArrow();

    // Header requests; the defaults emit orderRequested and select every row.
    void orderAscendantColumn(int column) override;
    void orderDescendantColumn(int column) override;
    void selectAll() override;

signals:
    void orderRequested(int column, bool ascending);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setMouseOverRow(int row);
    void updateRow(int row);

    int m_currentRowMouseOver = -1;
    bool m_isScrolling = false;
};

// The master table: rows the user cannot select, vertical grid lines, ordering by header
// click, and a name column sized to the room the fixed columns leave.
class QV_MasterTableView : public ZKTableView
{
    Q_OBJECT

public:
    explicit QV_MasterTableView(QWidget* parent = nullptr);

    QV_MasterTableHeaderView* masterHeader() const;
    // New header cells titled "   <title>"; "NameColumn" takes the table width less the
    // storage, e-mails and last-modification columns; every other column is fixed.
    void customizeHeaders();
};
