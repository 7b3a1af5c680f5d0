#pragma once

#include <QWidget>

// A group of choice cells (a radio matrix) that shows the pointing-hand cursor over its
// whole bounds while it is enabled.
class MatrixPointingHandCursorButton : public QWidget
{
    Q_OBJECT

public:
    explicit MatrixPointingHandCursorButton(QWidget* parent = nullptr);
    void resetCursorRects();

protected:
    void enterEvent(QEnterEvent* event) override;
    void changeEvent(QEvent* event) override;
};
