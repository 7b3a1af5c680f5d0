#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QMenu;
class QPushButton;

// A row of controls that keeps each one's whole text: when the row is narrower than its
// controls, the buttons that may leave go, by their rank, into a menu behind a "More"
// button, as a desktop toolbar does when its window is narrow. Widgets added before
// addStretch() sit at the left, those after it at the right end.
class OverflowRow : public QWidget
{
    Q_OBJECT

public:
    explicit OverflowRow(QWidget* parent = nullptr);

    // A control of the row, taken as a child. `overflowRank` above 0: a button that may go
    // to the menu, the highest rank first; 0: always shown.
    void add(QWidget* widget, int overflowRank = 0);
    void addStretch();
    // Whether the owner shows the control (the row decides whether it fits).
    void setShown(QWidget* widget, bool shown);
    bool isShown(QWidget* widget) const;

    // The buttons in the menu now, in the row's order.
    QList<QAbstractButton*> overflowed() const;
    QPushButton* moreButton() const { return m_more; }
    void setSpacing(int spacing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item
    {
        QWidget* widget = nullptr;
        int rank = 0;
        bool right = false;
        bool shown = true;
    };
    static int widthOf(const QWidget* widget);
    void relayout();
    void fillMenu();

    QList<Item> m_items;
    QList<QAbstractButton*> m_overflowed;
    QPushButton* m_more = nullptr;
    QMenu* m_menu = nullptr;
    bool m_rightSide = false;
    int m_spacing = 6;
    bool m_laying = false;
};
