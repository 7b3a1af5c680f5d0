#pragma once

#include <QColor>
#include <QWidget>

// The filled part of a length bar: a vertical gradient from startColor at the top edge
// to endColor at the bottom edge, with corners rounded by 2 points.
class ProgressBarContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBarContentView(QWidget* parent = nullptr);

    QColor startColor() const { return m_startColor; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return m_endColor; }
    void setEndColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_startColor;
    QColor m_endColor;
};
