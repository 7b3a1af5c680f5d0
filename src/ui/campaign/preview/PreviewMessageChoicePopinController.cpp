/*
 * Builds a small window with two message thumbnails side by side and reports which one was picked.
 * loadView() makes both sides with one lambda; a click on a side sets m_isSelectedA, and
 * layoutChoice() then redraws both frames and labels from that flag alone. ok() hands the flag to
 * the callback given at construction, cancel() drops the callback, and both close the popin. The
 * controller must be owned by a shared pointer, because ok() calls shared_from_this().
 */
#include "PreviewMessageChoicePopinController.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/screen/popins/ChoicePopinText.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <utility>

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 400;
constexpr int kFrameWidth = 210;
constexpr int kFrameHeight = 280;
constexpr int kButtonHeight = 30;

// Fits a thumbnail into the 190 by 260 pixels left inside a frame, keeping its proportions: an
// image of 200 by 260 comes out at 190 by 247. A null image gives a null pixmap, so that side has
// no picture but can still be clicked.
QPixmap framed(const QImage& thumbnail)
{
    if (thumbnail.isNull())
        return {};
    return QPixmap::fromImage(
        thumbnail.scaled(QSize(kFrameWidth - 20, kFrameHeight - 20), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The width of the drawn title, cut to whole pixels, plus 20 of margin: a title 45.7 wide gives a
// button of 65.
int titleWidth(const PointingHandCursorButton* button)
{
    return int(ChoicePopinText::drawnWidth(button->attributedTitle())) + 20;
}

} // namespace

PreviewMessageChoicePopinController::PreviewMessageChoicePopinController(const QImage& thumbnailA,
                                                                         const QImage& thumbnailB, OkBlock ok)
    : PopinContentController(Strings::text(QStringLiteral("UcCampPreviewPopin_Title")))
    , m_thumbnailA(thumbnailA)
    , m_thumbnailB(thumbnailB)
    , m_okBlock(std::move(ok))
{
}

PreviewMessageChoicePopinController::~PreviewMessageChoicePopinController()
{
    QV_LOG_DEBUG("[%1|DEALLOC] Main Thread : %2", QStringLiteral("PreviewMessageChoicePopinController"),
                 int(QThread::currentThread() == thread()));
}

QWidget* PreviewMessageChoicePopinController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("PreviewMessageChoicePopinController"));
    view->resize(kWidth, kHeight);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    const auto makeSide = [view](int x, const QImage& thumbnail, const char* name, QPointer<QWidget>& frame,
                                 QPointer<QLabel>& label, QPointer<QPushButton>& button) {
        frame = new QWidget(view);
        frame->setObjectName(QStringLiteral("previewChoiceFrame%1").arg(QLatin1String(name)));
        frame->setGeometry(x, 20, kFrameWidth, kFrameHeight);
        button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("previewChoice%1").arg(QLatin1String(name)));
        // Set 2 pixels inside the frame on each side, so that the button does not cover the
        // frame's 2-pixel border, which marks the choice.
        button->setGeometry(2, 2, kFrameWidth - 4, kFrameHeight - 4);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(framed(thumbnail));
        button->setIconSize(QSize(kFrameWidth - 20, kFrameHeight - 20));
        label = new QLabel(view);
        label->setObjectName(QStringLiteral("previewChoiceLabel%1").arg(QLatin1String(name)));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(x, 20 + kFrameHeight + 8, kFrameWidth, 22);
    };
    makeSide(35, m_thumbnailA, "A", m_viewA, m_labelA, m_buttonA);
    // Mirrors side A: 520 - 35 - 210 puts B at 275, 30 pixels after A ends at 245.
    makeSide(kWidth - 35 - kFrameWidth, m_thumbnailB, "B", m_viewB, m_labelB, m_buttonB);
    connect(m_buttonA, &QPushButton::clicked, this, &PreviewMessageChoicePopinController::buttonAAction);
    connect(m_buttonB, &QPushButton::clicked, this, &PreviewMessageChoicePopinController::buttonBAction);

    const int buttonY = kHeight - 20 - kButtonHeight;
    m_ok = PopinButtons::makeConfirmButton(view);
    m_ok->setObjectName(QStringLiteral("previewChoiceOk"));
    m_ok->setAttributedTitle(FontManager::styledText(Strings::text(QStringLiteral("UcCampPreviewPopin_BtnOk")), 2511));
    // The row is laid out from the right edge, OK first because Cancel is placed from its left
    // side: an OK 60 wide starts at 440, so a Cancel 80 wide starts at 350.
    const int okWidth = titleWidth(m_ok);
    m_ok->setGeometry(kWidth - 20 - okWidth, buttonY, okWidth, kButtonHeight);
    m_ok->setTarget(this, "ok");
    m_cancel = PopinButtons::makeDismissButton(view);
    m_cancel->setObjectName(QStringLiteral("previewChoiceCancel"));
    m_cancel->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcCampPreviewPopin_BtnCancel")), 2503));
    const int cancelWidth = titleWidth(m_cancel);
    m_cancel->setGeometry(m_ok->x() - 10 - cancelWidth, buttonY, cancelWidth, kButtonHeight);
    m_cancel->setTarget(this, "cancel");
    layoutChoice();
    return view;
}

void PreviewMessageChoicePopinController::layoutChoice()
{
    // A choice made before the view is loaded stays in the flag and is drawn by the call that ends
    // loadView().
    if (!m_viewA)
        return;
    const auto style = [](QWidget* frame, QLabel* label, bool chosen, const char* key) {
        // The selector names the frame itself, which keeps the border off the button inside it.
        frame->setStyleSheet(
            QStringLiteral("#%1 { border: 2px solid %2; border-radius: 2px; }")
                .arg(frame->objectName(), chosen ? QStringLiteral("#8a8a8a") : QStringLiteral("#dcdcdc")));
        label->setText(Strings::text(QLatin1String(key)));
        QFont font = label->font();
        font.setBold(chosen);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, chosen ? QColor(0x33, 0x33, 0x33) : QColor(0x99, 0x99, 0x99));
        label->setPalette(palette);
    };
    style(m_viewA, m_labelA, m_isSelectedA, "UcCampPreviewPopin_SendA");
    style(m_viewB, m_labelB, !m_isSelectedA, "UcCampPreviewPopin_SendB");
}

void PreviewMessageChoicePopinController::buttonAAction()
{
    m_isSelectedA = true;
    layoutChoice();
}

void PreviewMessageChoicePopinController::buttonBAction()
{
    m_isSelectedA = false;
    layoutChoice();
}

void PreviewMessageChoicePopinController::ok()
{
    // Keeps this object alive to the end of the call: close() may release its last other owner,
    // and m_isSelectedA is still read afterwards.
    const auto self = shared_from_this();
    // Taken out before close() and before it runs, so a second ok() finds nothing to call.
    OkBlock block = std::exchange(m_okBlock, nullptr);
    close();
    if (block)
        block(m_isSelectedA);
}

void PreviewMessageChoicePopinController::cancel()
{
    m_okBlock = nullptr;
    close();
}
