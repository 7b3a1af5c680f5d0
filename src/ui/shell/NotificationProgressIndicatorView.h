#pragma once

#include <QColor>
#include <QWidget>

// A drawn progress bar: a light track and the filled part in the background colour.
class NotificationProgressIndicatorView : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationProgressIndicatorView(QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    float progress() const { return m_progress; }
    // A value that is not a number is drawn as 0, an infinite one as full; kept in [0, 1].
    void setProgress(float progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backgroundColor = QColor(242, 127, 1);
    float m_progress = 0.0f;
};
