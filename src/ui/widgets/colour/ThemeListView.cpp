/*
 * Turns stored rows into cell widgets inside a content widget that follows the viewport's width.
 * The setters only store data; reloadData() drops the old cells and builds new ones, whose signals
 * are passed on with their row number. A change of the viewport's width runs the same rebuild.
 */
#include "ThemeListView.h"

#include "ModuleThemeCell.h"

#include <QVBoxLayout>

ThemeListView::ThemeListView(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_layout(new QVBoxLayout(m_content))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays last and takes the spare height, so a short list keeps its rows packed at
    // the top.
    m_layout->addStretch();
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, QColor(244, 244, 244));
    m_content->setPalette(palette);
    setWidget(m_content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ThemeListView::reloadData()
{
    // A reload may come from a row's own click: the old rows go once their events are done.
    for (ModuleThemeCell* cell : std::as_const(m_cells)) {
        cell->hide();
        m_layout->removeWidget(cell);
        cell->deleteLater();
    }
    m_cells.clear();
    const int width = viewport()->width();
    for (int row = 0; row < m_rows.size(); ++row) {
        const Row& data = m_rows[row];
        auto* cell = new ModuleThemeCell(width, m_content);
        cell->setObjectName(QStringLiteral("ThemeRow%1").arg(row));
        cell->setFixedHeight(25);
        cell->setIsLast(row == m_rows.size() - 1);
        const bool selected = row == m_selectedIndex;
        if (data.buttonTheme)
            cell->syncWithButtonTheme(data.name, data.colours, data.deletable, selected);
        else
            cell->syncWithTheme(data.name, data.colours, selected);
        // The row is captured by value and stays right because cells are never reordered, only
        // rebuilt together.
        connect(cell, &ModuleThemeCell::clicked, this, [this, row] { emit rowClicked(row); });
        connect(cell, &ModuleThemeCell::deleteRequested, this, [this, row] { emit deleteRequested(row); });
        m_layout->insertWidget(row, cell);
        cell->show();
        m_cells.append(cell);
    }
}

ModuleThemeCell* ThemeListView::cellAt(int row) const
{
    // Gives a null pointer for a row outside the list.
    return m_cells.value(row);
}

void ThemeListView::deselectAll()
{
    for (ModuleThemeCell* cell : std::as_const(m_cells)) {
        if (cell->isSelected()) {
            cell->deselect();
            // One stop is enough: a reload selects at most the one row equal to the selected
            // index.
            return;
        }
    }
}

void ThemeListView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The cells' parts are placed by the row's width.
    if (!m_cells.isEmpty() && m_cells.first()->width() != viewport()->width())
        reloadData();
}
