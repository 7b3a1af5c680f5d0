#pragma once

#include "ui/kit/CustomColoredView.h"

// The strip along the bottom of a popin that holds its buttons, which are pinned to its
// right edge.
class PopinButtonStrip : public CustomColoredView
{
    Q_OBJECT

public:
    explicit PopinButtonStrip(QWidget* parent = nullptr);

    // Moves the strip to the bottom of its parent, as wide as the parent; the buttons
    // move with the strip's right edge.
    void fitToBottomOfParent();

protected:
    void paintEvent(QPaintEvent* event) override;
};
