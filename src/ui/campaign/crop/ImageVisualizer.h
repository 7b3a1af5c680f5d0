#pragma once

#include "graphics/ImageCropSelection.h"

#include <QImage>
#include <QWidget>

#include <functional>

// The crop view: the image at a zoom ratio, centred on a checkerboard; the user draws a
// selection, moves it and resizes it by its handles; croppedImage is the image cut to the
// selection at its own resolution. Geometry is kept with the origin at the lower left:
// the pointer's positions are turned once, on arrival.
class ImageVisualizer : public QWidget
{
    Q_OBJECT

public:
    explicit ImageVisualizer(QWidget* parent = nullptr);

    void setCurrentImage(const QImage& image);
    const QImage& currentImage() const { return m_currentImage; }
    // Shows the image at the ratio; the selection is hidden (not dropped).
    void resizeWithRatio(double ratio);
    double ratio() const { return m_ratio; }
    bool rectExists() const { return m_selection.rectExists(); }
    void setRectExists(bool exists);
    const ImageCropSelection& selection() const { return m_selection; }

    // The image cut to the selection; the whole image without a selection of at least
    // one point each way.
    QImage croppedImage() const;

    // Told whether a usable selection is there (rectDidAppear / rectDidDisappear).
    void setSelectionListener(std::function<void(bool usable)> listener) { m_listener = std::move(listener); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF lowerLeft(const QPointF& point) const;
    void apply(ImageCropSelection::Cursor cursor);
    void delegation();

    QImage m_currentImage;
    double m_ratio = 1.0;
    ImageCropSelection m_selection;
    std::function<void(bool)> m_listener;
};
