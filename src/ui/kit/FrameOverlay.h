#pragma once

#include <QColor>
#include <QWidget>

// The thin rounded border of pop-ups, drawn over their content: a transparent view on
// top of its parent that lets every click through. Outside the rounded corners it paints
// the given corner colour (none: left clear).
class FrameOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit FrameOverlay(QWidget* parent, const QColor& cornerColor = QColor());
    // Covers the parent again and goes back on top.
    void cover();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_cornerColor;
};
