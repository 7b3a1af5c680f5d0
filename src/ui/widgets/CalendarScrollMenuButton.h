#pragma once

#include "ui/kit/ButtonCell.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/CalendarDatePicker.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QVariant>

#include <memory>

class DateManager;

class CalendarScrollMenuButton;
class StyledLabel;
#include "ui/widgets/WindowClickCatcher.h"

class CalendarScrollMenuButtonDelegate
{
public:
    virtual ~CalendarScrollMenuButtonDelegate() = default;
    // A row was pressed or selected by program.
    virtual void mouseDownInButton(CalendarScrollMenuButton* row) = 0;
};

// A row's flat band: its background colour and its title moved 5 points right; drawn
// highlighted (the press, or the list's preselection) it turns orange with a white title
// and keeps those colours until the row's default look is restored.
class CalendarScrollMenuButtonCell : public ButtonCell
{
public:
    CalendarScrollMenuButtonCell();

    QColor backgroundSelectionColor() const { return m_backgroundSelectionColor; }
    QColor fontSelectionMenuColor() const { return m_fontSelectionMenuColor; }
    bool forcedHighlight() const { return m_forcedHighlight; }
    void setForcedHighlight(bool highlighted) { m_forcedHighlight = highlighted; }

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;

private:
    QColor m_backgroundSelectionColor;
    QColor m_fontSelectionMenuColor;
    bool m_forcedHighlight = false;
};

// One row of the date-range list: a full-width flat button with the title of one range
// and its number. The custom-range row (number 0) carries two date buttons separated by
// a dash; each opens the month calendar under itself, and the picked day becomes the
// range's first or second date (a calendar day of the user's zone, kept at noon).
class CalendarScrollMenuButton : public PointingHandCursorButton, public CalendarDatePickerViewControllerDelegate
{
    Q_OBJECT

public:
    // `dates`: the account's date manager (null: the default zone and formats).
    CalendarScrollMenuButton(const QRectF& frame, std::shared_ptr<const DateManager> dates, QWidget* parent = nullptr);
    ~CalendarScrollMenuButton() override;

    CalendarScrollMenuButtonCell* rowCell() const;

    void personalizedButtons();
    void updatePersonalizedButtons();
    void close();
    void setDefaultDesign();
    void mouseEntered();
    void mouseExited();
    void setSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    // Selects the row without a click and tells the delegate.
    void mouseDown();
    void selectedDate(const QDateTime& date) override;

    bool inside() const { return m_inside; }
    QColor mouseHoverColor() const { return m_mouseHoverColor; }
    QColor defaultBackgroundColor() const { return m_backgroundColor; }
    QColor fontMenuColor() const { return m_fontMenuColor; }
    Button* firstDateButton() const { return m_firstDateButton; }
    Button* secondDateButton() const { return m_secondDateButton; }
    StyledLabel* dateTextField() const { return m_dateTextField; }
    CalendarDatePickerViewController* calendar() const { return m_calendar; }
    Button* openDateButton() const { return m_openDateButton; }
    CalendarScrollMenuButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(CalendarScrollMenuButtonDelegate* delegate) { m_delegate = delegate; }
    QVariant buttonKey() const { return m_buttonKey; }
    void setButtonKey(const QVariant& key) { m_buttonKey = key; }
    QDateTime firstDate() const { return m_firstDate; }
    void setFirstDate(const QDateTime& date) { m_firstDate = date; }
    QDateTime secondDate() const { return m_secondDate; }
    void setSecondDate(const QDateTime& date) { m_secondDate = date; }

public slots:
    void ActionSelectDate(Button* sender);
    void ActionCloseCalendar();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isCustomRow() const { return m_firstDateButton != nullptr; }
    Button* makeDateButton(const QRectF& frame, const QDateTime& date);
    void showDateControls(bool shown, int dashStyle);

    QColor m_mouseHoverColor;
    QColor m_backgroundColor;
    QColor m_fontMenuColor;
    Button* m_firstDateButton = nullptr;
    Button* m_secondDateButton = nullptr;
    StyledLabel* m_dateTextField = nullptr;
    QPointer<CalendarDatePickerViewController> m_calendar;
    QPointer<WindowClickCatcher> m_closeCalendarButton;
    Button* m_openDateButton = nullptr;
    bool m_inside = false;
    bool m_isSelected = false;
    CalendarScrollMenuButtonDelegate* m_delegate = nullptr;
    QVariant m_buttonKey;
    QDateTime m_firstDate;
    QDateTime m_secondDate;
    std::shared_ptr<const DateManager> m_dates;
};

// The account's formatting of a custom-range date ("dd/MM/yyyy"); null: the default one.
QString customRangeDateText(const QDateTime& date, const DateManager* dates);
