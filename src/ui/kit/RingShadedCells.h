#pragma once

#include "ui/kit/ButtonCell.h"

#include <QColor>
#include <optional>

class QPainterPath;

// Cells that shade their bezel with concentric rounded rings, each one point further in
// and in its own grey, for a soft raised or sunken look.
namespace RingShading {
// Fills the frame inset by `position`, rounded by 4, with a gradient from `start` to
// `end` at `angle` degrees (0: left to right, 90: top to bottom).
void drawRing(QPainter& painter, const QRectF& frame, qreal position, const QColor& start, const QColor& end,
              qreal angle);
} // namespace RingShading

// The dark image button of the main window's top bar: a grey-36 rim around a grey 120 to
// 64 gradient; pressed, a dark inner glow from grey 36 at the edge to grey 100 eight
// points in. Image only; a title, if any, is dark grey in the normal look.
class GreyButtonCell : public ButtonCell
{
public:
    GreyButtonCell();
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
};

// A toggle cell whose sunken, shaded bezel shows only while it is on (and not noShadow).
// Its title is drawn `textVerticalOffset` lower, or 2 points higher without one.
class ShadowCell : public ButtonCell
{
public:
    ShadowCell();

    bool noShadow() const { return m_noShadow; }
    void setNoShadow(bool noShadow) { m_noShadow = noShadow; }
    std::optional<float> textVerticalOffset() const { return m_textVerticalOffset; }
    void setTextVerticalOffset(std::optional<float> offset) { m_textVerticalOffset = offset; }

    void drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    QRectF drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                     QWidget* controlView) override;

private:
    bool m_noShadow = false;
    std::optional<float> m_textVerticalOffset;
};
