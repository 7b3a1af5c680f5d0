/*
 * Covers a window with a slide show that has captions, progress dots and buttons. Displaying it
 * builds the widgets the first time, makes the controller the event filter of the host and the
 * overlay, and starts at the first slide. Buttons and arrow keys change one index, and showSlide()
 * then brings picture, caption, dots and buttons in line with it. A resize of the host lays
 * everything out again and remakes the picture at the new size. Closing only hides the overlay, so
 * a later display can reuse it.
 */
#include "QuickStartWindowController.h"

#include "QuickStartSlides.h"

#include "ui/screen/Screen.h"
#include "window/TarvonelWindow.h"
#include "window/TarvonelWindowController.h"

#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace {

QImage dotImage(bool active)
{
    QImage image = KitImages::imageNamed(active ? QStringLiteral("carousel-control-active.png")
                                                : QStringLiteral("carousel-control.png"));
    if (!image.isNull())
        return image;
    // Drawn at twice the 10-point dot: shown at half size.
    image = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(active ? QColor(255, 255, 255) : QColor(255, 255, 255, 90));
    painter.drawEllipse(QRectF(2, 2, 16, 16));
    return image;
}

// The action is a controller method's name given as text, so renaming that method means changing
// the string too. didResize() counts on the 44-point size when it places the buttons.
PointingHandCursorButton* slideButton(QWidget* parent, const QString& title, QObject* target, const char* action)
{
    auto* button = new PointingHandCursorButton(parent);
    button->setBordered(false);
    button->setAttributedTitle(FontManager::styledText(title, 22, true, Qt::white));
    button->setTarget(target, action);
    button->resize(44, 44);
    return button;
}

} // namespace

// ---- QuickStartProgress

void QuickStartProgress::setNumberOfSteps(uint steps)
{
    m_numberOfSteps = steps;
    updateGeometry();
    update();
}

void QuickStartProgress::setCurrentStep(uint step)
{
    m_currentStep = step;
    update();
}

// Splits the width evenly: 13 steps over 390 points give slots of 30, the third one starting at
// 60. With no steps the slot is empty and the division is skipped.
QRectF QuickStartProgress::rectForIndex(uint index) const
{
    const qreal slot = m_numberOfSteps ? qreal(width()) / m_numberOfSteps : 0;
    return QRectF(index * slot, 0, slot, height());
}

QSize QuickStartProgress::sizeHint() const
{
    return QSize(int(m_numberOfSteps) * 30, 30);
}

void QuickStartProgress::paintEvent(QPaintEvent*)
{
    if (m_numberOfSteps == 0)
        return;
    QPainter painter(this);
    for (uint i = 0; i < m_numberOfSteps; ++i) {
        const QImage image = dotImage(i == m_currentStep);
        const QRectF slot = rectForIndex(i);
        // Picture files are halved like the drawn dot: 20 pixels cover 10 points.
        const QSizeF size = QSizeF(image.size()) / 2;
        painter.drawImage(QRectF(slot.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
    }
}

// ---- QuickStartWindowController

QuickStartWindowController::QuickStartWindowController(QObject* parent)
    : QObject(parent)
{
    // The picture names are settled once, here, while captions are looked up again at each slide.
    m_images = imagesForLanguage(Strings::text(QStringLiteral("lang")));
}

QuickStartWindowController::~QuickStartWindowController()
{
    if (m_host)
        m_host->removeEventFilter(this);
    // The overlay is a child of the host, not of the controller, so it is deleted here, and its
    // labels, dots and buttons go with it.
    delete m_mainView.data();
}

QStringList QuickStartWindowController::imagesForLanguage(const QString& language)
{
    // Any language other than fr gets the zken names. The two suffixes have to match the pattern
    // in QuickStartSlides::imageNamed().
    const QString suffix = language == u"fr" ? QStringLiteral("fr") : QStringLiteral("zken");
    QStringList names;
    for (int i = 1; i <= SlideCount; ++i)
        names.append(QStringLiteral("ImgQuickStart%1.%2").arg(i).arg(suffix));
    return names;
}

// The owner becomes the controller's parent and deletes it; with a null owner that falls to the
// caller. The controller is returned even if no host was found and nothing is displayed.
QuickStartWindowController* QuickStartWindowController::displayOnView(QWidget* host, QObject* owner)
{
    auto* controller = new QuickStartWindowController(owner);
    controller->displayOnView(host);
    return controller;
}

void QuickStartWindowController::displayOnView(QWidget* host)
{
    if (!host) {
        if (TarvonelWindowController* window = TarvonelWindowController::instance())
            host = window->window();
    }
    if (!host)
        return;
    m_host = host;
    host->installEventFilter(this);
    if (!m_mainView) {
        m_mainView = new QWidget(host);
        m_mainView->setObjectName(QStringLiteral("quickStartView"));
        // It takes the keyboard while it covers the window: Escape closes it, the arrows
        // turn its slides.
        m_mainView->setFocusPolicy(Qt::StrongFocus);
        m_mainView->installEventFilter(this);
        m_mainView->setAutoFillBackground(true);
        QPalette palette = m_mainView->palette();
        palette.setColor(QPalette::Window, QColor(38, 38, 38, 235));
        m_mainView->setPalette(palette);
        m_slide = new QLabel(m_mainView);
        m_slide->setAlignment(Qt::AlignCenter);
        m_slideCaption = new QLabel(m_mainView);
        m_slideCaption->setTextFormat(Qt::PlainText);
        m_slideCaption->setAlignment(Qt::AlignCenter);
        // Captions wrap within the slide rather than running off it.
        m_slideCaption->setWordWrap(true);
        QPalette text = m_slideCaption->palette();
        text.setColor(QPalette::WindowText, Qt::white);
        m_slideCaption->setPalette(text);
        m_progress = new QuickStartProgress(m_mainView);
        m_closeButton = slideButton(m_mainView, QStringLiteral("×"), this, "closeQuickStart");
        m_closeButton->setObjectName(QStringLiteral("quickStartClose"));
        m_beforeButton = slideButton(m_mainView, QStringLiteral("‹"), this, "previousStep");
        m_nextButton = slideButton(m_mainView, QStringLiteral("›"), this, "nextStep");
    }
    m_currentIndex = 0;
    // Comes before didResize(), which sizes the dots from their number. showSlide() comes after
    // it, since pictures are made at the label's size.
    m_progress->setNumberOfSteps(uint(m_images.size()));
    didResize();
    showSlide();
    m_mainView->show();
    m_mainView->raise();
    m_mainView->setFocus(Qt::OtherFocusReason);
    m_isOn = true;
}

bool QuickStartWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_host)
        didResize();
    if (watched == m_mainView && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool ours = key == Qt::Key_Escape || key == Qt::Key_Left || key == Qt::Key_Right;
        // Once the override is accepted, Qt delivers the key as an ordinary key press, handled
        // below.
        if (ours && event->type() == QEvent::ShortcutOverride) {
            // The window's own shortcuts do not take these keys from the slides.
            event->accept();
            return true;
        }
        if (ours) {
            // The step methods wrap around, but a hidden button stops its arrow: Left on the first
            // slide does nothing, yet is still consumed.
            if (key == Qt::Key_Escape)
                closeQuickStart();
            else if (key == Qt::Key_Left && m_beforeButton->isVisible())
                previousStep();
            else if (key == Qt::Key_Right && m_nextButton->isVisible())
                nextStep();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void QuickStartWindowController::didResize()
{
    if (!m_mainView || !m_host)
        return;
    // In a host of 1000 by 700 the slide gets 840 by 500 at y 60, the caption starts at 570 and
    // the dots at 640. The lower bound of 0 keeps sizes from going negative in a tiny window.
    const int w = m_host->width();
    const int h = m_host->height();
    m_mainView->setGeometry(0, 0, w, h);
    m_slide->setGeometry(80, 60, std::max(0, w - 160), std::max(0, h - 200));
    m_slideCaption->setGeometry(80, h - 130, std::max(0, w - 160), 60);
    const QSize dots = m_progress->sizeHint();
    m_progress->setGeometry((w - dots.width()) / 2, h - 60, dots.width(), dots.height());
    m_closeButton->move(w - 54, 10);
    m_beforeButton->move(20, (h - 44) / 2);
    m_nextButton->move(w - 64, (h - 44) / 2);
    showPicture();
}

QSize QuickStartWindowController::slideSize() const
{
    return m_slide ? m_slide->size() : QSize();
}

QImage QuickStartWindowController::slideImage(uint index) const
{
    const QString name = m_images.value(int(index));
    // A picture file of that name beside the program wins over the drawn one.
    const QImage file = KitImages::imageNamed(name);
    if (!file.isNull())
        return file.scaled(slideSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QuickStartSlides::imageNamed(name, slideSize());
}

void QuickStartWindowController::showPicture()
{
    const QImage image = slideImage(m_currentIndex);
    // Clearing keeps the previous slide's picture from staying under a new caption.
    if (!image.isNull())
        m_slide->setPixmap(QPixmap::fromImage(image));
    else
        m_slide->clear();
}

void QuickStartWindowController::showSlide()
{
    showPicture();
    const QString key = QStringLiteral("QuickStart_Slide%1").arg(m_currentIndex + 1);
    const QString caption = Strings::text(key);
    // A text equal to its key counts as missing and leaves the caption blank.
    m_slideCaption->setText(caption == key ? QString() : caption);
    m_progress->setCurrentStep(m_currentIndex);
    setButtonsStates();
}

void QuickStartWindowController::setButtonsStates()
{
    m_beforeButton->setVisible(m_currentIndex != 0);
    // Visibility also decides which arrow keys work. With 13 pictures, index 12 gives 13 and hides
    // this button.
    m_nextButton->setVisible(m_currentIndex + 1 != uint(m_images.size()));
    m_beforeButton->setEnabled(true);
    m_nextButton->setEnabled(true);
}

void QuickStartWindowController::nextStep()
{
    // Wraps from the last slide to the first. The list must not be empty, as a remainder by zero
    // is undefined.
    m_currentIndex = (m_currentIndex + 1) % uint(m_images.size());
    showSlide();
}

void QuickStartWindowController::previousStep()
{
    // Zero is tested first because the index is unsigned and would wrap to a huge number.
    m_currentIndex = m_currentIndex == 0 ? uint(m_images.size()) - 1 : m_currentIndex - 1;
    showSlide();
}

void QuickStartWindowController::backToFirst()
{
    // Needs the widgets built by displayOnView(), which showSlide() writes to.
    m_currentIndex = 0;
    showSlide();
}

// The event filters stay installed, so the hidden overlay keeps following the host's size.
void QuickStartWindowController::closeQuickStart()
{
    if (m_mainView)
        m_mainView->hide();
    if (TarvonelWindowController* window = TarvonelWindowController::instance()) {
        if (const auto home = window->overallController())
            home->didResize();
    }
    m_isOn = false;
}
