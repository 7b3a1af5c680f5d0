/*
 * Links a ThemeListView to the button themes read from a file. m_themes keeps the order of the
 * rows handed to the list, so a row number in a signal indexes the theme directly. A click stores
 * the index, refreshes the list and tells the delegate; a delete request only goes to the
 * delegate.
 */
#include "ButtonThemeTableController.h"

#include "ThemeListView.h"

ButtonThemeTableController::ButtonThemeTableController(ThemeListView* table, const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_filePath(filePath)
{
    initThemes();
    connect(m_table, &ThemeListView::rowClicked, this, &ButtonThemeTableController::chooseThemeAtIndex);
    connect(m_table, &ThemeListView::deleteRequested, this, [this](int row) {
        if (m_delegate && row >= 0 && row < m_themes.size())
            m_delegate->didDeleteButtonTheme(m_themes[row]);
    });
}

void ButtonThemeTableController::initThemes()
{
    m_themes = ButtonTheme::allButtonThemes(m_filePath);
    QList<ThemeListView::Row> rows;
    for (const ButtonTheme& theme : std::as_const(m_themes))
        rows.append({theme.displayName(), theme.colorsArray, true, theme.deletable});
    m_table->setRows(rows);
}

void ButtonThemeTableController::reloadData()
{
    m_table->setSelectedIndex(m_selectedThemeIndex);
    m_table->reloadData();
}

void ButtonThemeTableController::chooseThemeAtIndex(int index)
{
    if (index < 0 || index >= m_themes.size())
        return;
    // Stored first, because reloadData passes m_selectedThemeIndex to the list.
    m_selectedThemeIndex = index;
    reloadData();
    if (m_delegate)
        m_delegate->didSelectButtonTheme(m_themes[index]);
}

void ButtonThemeTableController::deselectAll()
{
    m_table->deselectAll();
}
