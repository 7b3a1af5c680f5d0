#pragma once

#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/CalendarMenuView.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

class DatePickerButtonDelegate
{
public:
    virtual ~DatePickerButtonDelegate() = default;
    // "FirstDate" (00:00:00), "SecondDate" (23:59:59) and "DateRangePredefinedEnum"
    // (the range number; 0 for a custom range or when no range row was selected).
    virtual void selectedDates(const QVariantMap& dates) = 0;
};

// The button's cell: the configurable cell with a small downward triangle 10 points from
// the right edge, grey, or white on a dark button.
class DatePickerButtonCell : public CustomButtonCell
{
public:
    DatePickerButtonCell();
    bool blackButton() const { return m_blackButton; }
    // Also turns the hover and pressed looks dark on a dark button, where the light ones
    // would hide the white title.
    void setBlackButton(bool black);
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;

private:
    bool m_blackButton = false;
};

// The button with which a screen chooses a period: shows the applied period as its
// title, opens the range menu under itself, fits its width to the title and reports
// each applied range to its delegate.
class DatePickerButton : public PointingHandCursorButton, public CalendarMenuViewDelegate, public DateRangeDates
{
    Q_OBJECT

public:
    // `dates`: the account's date manager (null: the default zone and formats).
    explicit DatePickerButton(std::shared_ptr<const DateManager> dates, QWidget* parent = nullptr);
    ~DatePickerButton() override;

    DatePickerButtonCell* pickerCell() const;
    // The look for a dark bar: white title and triangle. The title is made again in the
    // new look at once.
    void setBlackButton(bool black);
    // Computes the range of `preselection` and reports it at once.
    void initPreselection();
    void actionOpenMenu();
    void menuIsClosing() override;
    void apply() override;

    CalendarMenuView* calendarMenuView() const { return m_calendarMenuView; }
    QPoint originPoint() const { return m_originPoint; }
    DatePickerButtonDelegate* delegate() const { return m_delegate; }
    void setDelegate(DatePickerButtonDelegate* delegate) { m_delegate = delegate; }
    QVariant preselection() const { return m_preselection; }
    void setPreselection(const QVariant& number) { m_preselection = number; }
    // 0 keeps the left edge, 2 the right edge, anything else the centre.
    qint64 autoresizing() const { return m_autoresizing; }
    void setAutoresizing(qint64 autoresizing) { m_autoresizing = autoresizing; }

    // The title: one date, or "first - second", by the session's picker format.
    AttributedString titleForDates() const;
    // The width that shows the whole title and the triangle.
    int fittedWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initScrollMenu();
    void closeWhenMoved();

    QPointer<CalendarMenuView> m_calendarMenuView;
    QPoint m_originPoint;
    DatePickerButtonDelegate* m_delegate = nullptr;
    QVariant m_preselection;
    qint64 m_autoresizing = 0;
};
