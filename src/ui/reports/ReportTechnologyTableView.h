#pragma once

#include "ReportTechnologyFigures.h"

#include <QTableView>

class QAbstractTableModel;

// The table that crosses two profile dimensions: the value along the first, the value
// along the second, and the number of recipients with that pair with its share of
// every recipient counted, "12 (33.33%)" (cut, not rounded). Its three columns share
// the width equally, the count column taking what the division leaves; a click on a
// header sorts by that column, descending first, then the other way on the next click.
class ReportTechnologyTableView : public QTableView
{
    Q_OBJECT

public:
    enum Column
    {
        FirstDynamicColumn,
        SecondDynamicColumn,
        CountColumn,
        ColumnCount
    };

    explicit ReportTechnologyTableView(QWidget* parent = nullptr);
    ~ReportTechnologyTableView() override;

    // The rows and titles shown; the row order is the table's until the user sorts.
    const ReportTechnologyFigures::Table& content() const { return m_table; }
    void setContent(ReportTechnologyFigures::Table table);

    QString variable1() const { return m_table.variable1; }
    QString variable2() const { return m_table.variable2; }
    qint64 countTotal() const { return m_table.countTotal; }
    // The text of a cell and of a column's header, as shown.
    QString cellText(int row, int column) const;
    QString headerText(int column) const;

    void orderColumnAtIndex(int column, bool ascending);
    // Spreads the columns over the width.
    void didResize();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    void headerClicked(int column);

    ReportTechnologyFigures::Table m_table;
    Model* m_model = nullptr;
    int m_sortedColumn = -1;
    bool m_sortedAscending = false;
};
