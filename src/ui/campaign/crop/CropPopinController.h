#pragma once

#include "ui/screen/popins/PopinContentController.h"

#include <QImage>

#include <functional>

class ImageVisualizer;
class Navigator;
class PointingHandCursorButton;

// The crop popin: the image in the crop view, fitted to it; apply hands the image cut to
// the selection (the whole image without one) to the callback and closes; cancel closes
// without calling it.
class CropPopinController : public PopinContentController
{
    Q_OBJECT

public:
    using DidEditImage = std::function<void(const QImage& cropped)>;

    CropPopinController(const QString& title, const QImage& image, DidEditImage didEditImageBlock);

    // A popin with the title "UcCampImageProcessing_Title", made on the main thread.
    static std::shared_ptr<CropPopinController> withImage(const QImage& image, DidEditImage didEditImageBlock);

    // Shows the popin over the main window (the opener of the navigator's CropImage
    // destination).
    static std::shared_ptr<CropPopinController> open(Navigator& navigator, const QImage& image,
                                                     DidEditImage didEditImageBlock);

    ImageVisualizer* vizualiser() const { return m_vizualiser; }
    PointingHandCursorButton* applyButton() const { return m_applyButton; }
    PointingHandCursorButton* cancelButton() const { return m_cancelButton; }

    void crop();
    void cancel();

protected:
    QWidget* loadView() override;
    void setUpAfterLoad() override;

private:
    QImage m_cropimage;
    DidEditImage m_didEditImageBlock;
    ImageVisualizer* m_vizualiser = nullptr;
    PointingHandCursorButton* m_applyButton = nullptr;
    PointingHandCursorButton* m_cancelButton = nullptr;
};

// What an editor hands the navigator's CropImage destination: the image and what to do
// with the cropped one.
struct CropImageRequest
{
    QImage image;
    CropPopinController::DidEditImage didEditImage;
};
