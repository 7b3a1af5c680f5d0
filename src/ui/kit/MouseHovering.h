#pragma once

// Implemented by button cells that draw a hover look: the PointingHandCursorButton
// owning the cell tells it when the pointer enters (true), leaves or clicks (false).
class MouseHovering
{
public:
    virtual ~MouseHovering() = default;
    virtual void setMouseInside(bool inside) = 0;
};
