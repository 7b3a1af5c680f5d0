#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;

// A filter control and its clear button side by side: after the filter view changed size,
// the view widens to hold both and the button follows the filter view's right edge.
class DestiResultFilterControlView : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QWidget* filterView() const { return m_filterView; }
    void setFilterView(QWidget* view) { m_filterView = view; }
    QAbstractButton* cleanFilterButton() const { return m_cleanFilterButton; }
    void setCleanFilterButton(QAbstractButton* button) { m_cleanFilterButton = button; }

    void viewDidResize();

private:
    QPointer<QWidget> m_filterView;
    QPointer<QAbstractButton> m_cleanFilterButton;
};
