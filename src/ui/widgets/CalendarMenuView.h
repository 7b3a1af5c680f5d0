#pragma once

#include "ui/kit/AttributedString.h"
#include "ui/widgets/CalendarScrollMenuButton.h"
#include "ui/widgets/DateRangeDates.h"

#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>

#include <optional>

class PointingHandCursorButton;
#include "ui/widgets/WindowClickCatcher.h"

// The scrolling list of the date-range menu: one row per range, 34 points high with 8
// points above the first and below the last; keeps the selection and computes the
// bounds of the selected range.
class CalendarMenuScrollView : public QScrollArea, public CalendarScrollMenuButtonDelegate, public DateRangeDates
{
    Q_OBJECT

public:
    explicit CalendarMenuScrollView(std::shared_ptr<const DateManager> dates, QWidget* parent = nullptr);

    // Rebuilds the rows, in the order of the keys (the map's own order without them).
    void setMenuTitles(const QMap<int, AttributedString>& titles, const std::optional<QList<int>>& orderedKeys);
    void initPreselection(int number);
    // The key of the first selected row; null when none is selected.
    QVariant preselection() const;
    QVariant selectedKey() const { return preselection(); }
    CalendarScrollMenuButton* selectedButton() const;
    int indexFirstSelection() const;
    CalendarScrollMenuButton* buttonWithKey(int key) const;
    void open();
    void close();
    void scrollToFirstSelection();
    // The selected range's bounds; nothing changes without a selected row.
    void apply();
    void mouseDownInButton(CalendarScrollMenuButton* row) override;

    const QList<CalendarScrollMenuButton*>& buttons() const { return m_buttons; }
    QWidget* contentView() const { return m_contentView; }
    float heightCell() const { return m_heightCell; }
    int maxWidth() const { return m_maxWidth; }
    int listHeight() const { return m_listHeight; }

public slots:
    void ActionButton(CalendarScrollMenuButton* row);

private:
    QWidget* m_contentView = nullptr;
    QMap<int, AttributedString> m_titles;
    QList<CalendarScrollMenuButton*> m_buttons;
    float m_heightCell = 34;
    int m_maxWidth = 0;
    int m_listHeight = 0;
};

class CalendarMenuViewDelegate
{
public:
    virtual ~CalendarMenuViewDelegate() = default;
    virtual void menuIsClosing() = 0;
    virtual void apply() = 0;
};

// The date-range menu laid into the button's window: the list above a 50-point band with
// the orange apply button. It hangs under its button, ends at the button's right edge
// near the window's right edge and, when the window's bottom is too near, stands on
// that edge with a shorter list that scrolls. A click outside closes it without applying.
class CalendarMenuView : public QWidget, public DateRangeDates
{
    Q_OBJECT

public:
    explicit CalendarMenuView(std::shared_ptr<const DateManager> dates, QWidget* parent = nullptr);
    ~CalendarMenuView() override;

    void setMenuTitles(const QMap<int, AttributedString>& titles, const std::optional<QList<int>>& orderedKeys);
    void openMenuArroundNSButton(QWidget* button);
    void initPreselection(int number);
    QVariant preselection() const { return m_calendarMenuScrollView->preselection(); }
    QVariant selectedKey() const { return m_calendarMenuScrollView->selectedKey(); }
    bool isOpen() const { return m_closeMenuButton != nullptr; }
    void close();

    CalendarMenuScrollView* calendarMenuScrollView() const { return m_calendarMenuScrollView; }
    PointingHandCursorButton* applyButton() const { return m_applyButton; }
    WindowClickCatcher* closeMenuButton() const { return m_closeMenuButton; }
    CalendarMenuViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(CalendarMenuViewDelegate* delegate) { m_delegate = delegate; }

public slots:
    void ActionApply();
    void ActionCloseMenu();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void handDatesToList();

    QPointer<WindowClickCatcher> m_closeMenuButton;
    CalendarMenuScrollView* m_calendarMenuScrollView = nullptr;
    PointingHandCursorButton* m_applyButton = nullptr;
    QWidget* m_border = nullptr;
    CalendarMenuViewDelegate* m_delegate = nullptr;
};
