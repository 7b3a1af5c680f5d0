#pragma once

#include <QColor>
#include <QList>
#include <QScrollArea>

class ModuleThemeCell;
class QVBoxLayout;

// A scrolling list of themes, one ModuleThemeCell of 25 points a row, on a light grey
// background. Rows are rebuilt at each reload; the selection is the selected index alone,
// so a reload draws that row selected again.
class ThemeListView : public QScrollArea
{
    Q_OBJECT

public:
    struct Row
    {
        QString name;
        QList<QColor> colours;
        // Button themes have three colours and may be deletable; colour themes have four.
        bool buttonTheme = false;
        bool deletable = false;
    };

    explicit ThemeListView(QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows) { m_rows = rows; }
    int rowCount() const { return int(m_rows.size()); }
    int selectedIndex() const { return m_selectedIndex; }
    // -1 for none; takes effect at the next reload.
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    void reloadData();
    // The cell of a row, as built by the last reload.
    ModuleThemeCell* cellAt(int row) const;
    // Deselects the first selected cell; the selected index is kept.
    void deselectAll();

signals:
    void rowClicked(int row);
    void deleteRequested(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
    QList<Row> m_rows;
    QList<ModuleThemeCell*> m_cells;
    int m_selectedIndex = -1;
};
