#pragma once

#include "ui/kit/ButtonCell.h"

#include <QRectF>

// Cells of the press-and-hold ValidatorButton: three image slices, and while the button
// counts down a red three-slice bar as wide as the countdown has advanced.

// Small and grey, pressed slices while highlighted, a 14-point bold Arial title; the red
// bar lies inside the frame inset by 2. On another control only the grey slices show.
class VB_SmallGrey : public ButtonCell
{
public:
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    // Always Arial bold 14.
    void setFont();
    // The red bar for the frame, or an empty rectangle when no countdown runs.
    QRectF progressRect(const QRectF& frame) const;
};

// Large and orange, pressed slices only while the countdown runs; the red bar spans the
// full height; the image sits 30 points further right.
class VB_BigOrange : public ButtonCell
{
public:
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView) override;
    QRectF progressRect(const QRectF& frame) const;
};
