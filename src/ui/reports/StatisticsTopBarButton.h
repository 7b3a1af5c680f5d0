#pragma once

#include <QAbstractButton>

// An on/off button of the statistics screens' dark top bar: dark grey, lighter with an
// orange bar along its bottom edge when on or pressed; its title turns white when on,
// pressed or under the pointer.
class StatisticsTopBarButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StatisticsTopBarButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool mouseInside() const { return m_mouseInside; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_mouseInside = false;
};
