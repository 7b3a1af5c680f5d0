/*
 * Builds a fixed-size crop dialog in code and delivers its result at most once, through a
 * callback. loadView creates the widgets and setUpAfterLoad fills them, so the second relies on
 * the pointers stored by the first. Both buttons end in close(): crop() takes the callback out of
 * its member and calls it first, cancel() drops it uncalled.
 */
#include "CropPopinController.h"

#include "ImageVisualizer.h"

#include "core/Strings.h"
#include "ui/kit/Autoresizing.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinButtonStrip.h"
#include "ui/screen/popins/PopinButtons.h"

namespace {

constexpr int LayoutWidth = 640;
constexpr int LayoutHeight = 540;
constexpr int StripHeight = 60;

// Fits the button to its title, keeping its right edge.
void fitKeepingRight(PointingHandCursorButton* button)
{
    button->setGeometry(Autoresizing::buttonFrame(button->geometry(), button->attributedTitle().size().width(), 0,
                                                  QStringLiteral("keepRight")));
}

} // namespace

CropPopinController::CropPopinController(const QString& title, const QImage& image, DidEditImage didEditImageBlock)
    : PopinContentController(title)
    , m_cropimage(image)
    , m_didEditImageBlock(std::move(didEditImageBlock))
{
}

std::shared_ptr<CropPopinController> CropPopinController::withImage(const QImage& image, DidEditImage didEditImageBlock)
{
    return create<CropPopinController>(Strings::text(QStringLiteral("UcCampImageProcessing_Title")), image,
                                       std::move(didEditImageBlock));
}

std::shared_ptr<CropPopinController> CropPopinController::open(Navigator& navigator, const QImage& image,
                                                               DidEditImage didEditImageBlock)
{
    auto popin = withImage(image, std::move(didEditImageBlock));
    navigator.showPopin(popin);
    return popin;
}

QWidget* CropPopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("CropPopinController"));
    // A plain child widget does not paint its own background; without this the white of the
    // palette would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(LayoutWidth, LayoutHeight);
    m_vizualiser = new ImageVisualizer(view);
    // A margin of 20 on each side: 640 - 40 = 600 wide and 540 - 60 - 40 = 440 high, so the view
    // ends at 460, 20 above the strip.
    m_vizualiser->setGeometry(20, 20, LayoutWidth - 40, LayoutHeight - StripHeight - 40);
    auto* strip = new PopinButtonStrip(view);
    strip->setGeometry(0, LayoutHeight - StripHeight, LayoutWidth, StripHeight);
    m_cancelButton = PopinButtons::makeDismissButton(strip);
    m_cancelButton->setObjectName(QStringLiteral("cropCancel"));
    m_cancelButton->setGeometry(LayoutWidth - 230, 15, 100, 30);
    m_applyButton = PopinButtons::makeConfirmButton(strip);
    m_applyButton->setObjectName(QStringLiteral("cropApply"));
    m_applyButton->setGeometry(LayoutWidth - 120, 15, 100, 30);
    connect(m_applyButton, &QAbstractButton::clicked, this, &CropPopinController::crop);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &CropPopinController::cancel);
    return view;
}

void CropPopinController::setUpAfterLoad()
{
    m_applyButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampImageProcessing_Apply")), 2408));
    m_cancelButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampImageProcessing_Cancel")), 2404));
    fitKeepingRight(m_applyButton);
    fitKeepingRight(m_cancelButton);
    // Placed after both fits because it needs the final widths: with apply starting at 500 and
    // cancel 90 wide, cancel goes to 500 - 6 - 90 = 404.
    m_cancelButton->move(m_applyButton->x() - 6 - m_cancelButton->width(), m_applyButton->y());

    // The image goes in before the ratio, since resizeWithRatio works from the size of the image
    // already set.
    m_vizualiser->setCurrentImage(m_cropimage);
    // An empty image has no ratio: it is shown at its own size (nothing).
    m_vizualiser->resizeWithRatio(ImageCropGeometry::fitRatio(m_vizualiser->size(), m_cropimage.size()).value_or(1.0));
    m_applyButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
}

void CropPopinController::crop()
{
    // Keeps this object alive to the end of the method, even if the callback or close() releases
    // the last other owner.
    const std::shared_ptr<PopinContentController> keep = shared_from_this();
    // Emptied before the call, so that a crop() started from inside the callback finds nothing to
    // call a second time.
    DidEditImage done = std::exchange(m_didEditImageBlock, nullptr);
    if (done)
        done(m_vizualiser->croppedImage());
    close();
}

void CropPopinController::cancel()
{
    // Dropped before closing, so a later crop() would hand over no image.
    m_didEditImageBlock = nullptr;
    close();
}
