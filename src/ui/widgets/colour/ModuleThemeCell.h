#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class ColorView;
class QLabel;
class QToolButton;

// One row of a theme list, 25 points high: the theme's name at the left, its colour
// swatches at the right, a delete button for the themes the user may delete, a grey
// background when selected, a lighter one under the pointer when not, and a line along
// the bottom but on the last row.
class ModuleThemeCell : public QWidget
{
    Q_OBJECT

public:
    explicit ModuleThemeCell(int width, QWidget* parent = nullptr);

    // A button theme: three swatches (background, border, text) and the delete button
    // when deletable.
    void syncWithButtonTheme(const QString& name, const QList<QColor>& colours, bool deletable, bool selected);
    // A colour theme: four swatches in their order, no delete button.
    void syncWithTheme(const QString& name, const QList<QColor>& colours, bool selected);

    void deselect();
    bool isSelected() const { return m_isSelected; }
    void setIsSelected(bool selected) { m_isSelected = selected; }
    // Read when syncing, so set before.
    bool isLast() const { return m_isLast; }
    void setIsLast(bool last) { m_isLast = last; }

    QToolButton* deleteButton() const { return m_deleteButton; }
    bool hoverShown() const;
    bool bottomLineShown() const;
    bool selectedBackgroundShown() const;

signals:
    void clicked();
    void deleteRequested();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void syncCommon(const QString& name, bool selected);

    ColorView* m_selectedBackground;
    ColorView* m_hoverBackground;
    QToolButton* m_deleteButton;
    QList<ColorView*> m_colours;
    QLabel* m_name;
    ColorView* m_bottomLine;
    bool m_isLast = false;
    bool m_isSelected = false;
};
