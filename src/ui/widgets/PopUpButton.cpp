/*
 * Lets an on/off button show a free-form pop-up over its window and keeps the button's state in
 * step with it. A click flips the state, then opens or closes the pop-up; the pop-up's close()
 * hides it and reports to menuIsClosing(), where the button resets itself. Closing only hides: the
 * same PopUpButtonMenu serves the next opening. The menu is a child of its CloseMenuButtonView, so
 * deleting that view deletes the menu, while the content's view is handed back to its controller.
 */
#include "ui/widgets/PopUpButton.h"

#include "core/Log.h"
#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/FrameOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <cmath>

// Content controller

PopUpButtonMenuContentController::PopUpButtonMenuContentController(QObject* parent)
    : QObject(parent)
{
}

PopUpButtonMenuContentController::~PopUpButtonMenuContentController()
{
    // The QPointer is null if the view already went with a parent widget, and the delete then does
    // nothing.
    delete m_view;
}

void PopUpButtonMenuContentController::setView(QWidget* view)
{
    m_view = view;
}

void PopUpButtonMenuContentController::close()
{
    if (m_menu)
        m_menu->close();
}

// Pop-up

PopUpButtonMenu::PopUpButtonMenu(PopUpButtonMenuContentController* content)
    : m_content(content)
    , m_closeView(new CloseMenuButtonView)
{
    // The content must not be null here, as it is used at once.
    content->setPopUpButtonMenu(this);
    // A menu hides what lies under it, whatever its content paints.
    setAutoFillBackground(true);
    QPalette menuPalette = palette();
    menuPalette.setColor(QPalette::Window, Qt::white);
    setPalette(menuPalette);
    if (content->view())
        content->view()->setParent(this);
    m_closeView->setDelegate(this);
    // As a child of the catcher, the pop-up is hidden and deleted with it; the button relies on
    // this when it deletes closeView().
    setParent(m_closeView);
}

PopUpButtonMenu::~PopUpButtonMenu()
{
    // The content's view belongs to its controller.
    if (m_content && m_content->view() && m_content->view()->parentWidget() == this)
        m_content->view()->setParent(nullptr);
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", QStringLiteral("PopUpButtonMenu"),
                   QThread::currentThread() == thread() ? QStringLiteral("YES") : QStringLiteral("NO"));
}

void PopUpButtonMenu::openMenuArroundNSButton(QWidget* button, qreal offsetX, qreal offsetY)
{
    QWidget* window = button->window();
    QWidget* view = m_content ? m_content->view() : nullptr;
    const int contentWidth = view ? view->width() : 0;
    const int contentHeight = view ? view->height() : 0;
    if (view) {
        // Parented again at each opening, so a view given to the controller after this pop-up was
        // built is shown too.
        view->setParent(this);
        view->move(0, 0);
        view->show();
    }
    m_closeView->showOver(window, button);
    const int windowWidth = window->width();
    const int windowHeight = window->height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 below for the first row
    // under the button.
    const QRect r(button->mapTo(window, QPoint(0, 0)), button->size());

    // Under the button; an upward offset moves it up.
    int top = int(r.bottom() + 1 - offsetY);
    // In a window 600 high, take a button at y 560, 20 high, without offset. Content 100 high
    // would end at 680, so the 20 points below lose to the 100 above: the pop-up gets top 460 and
    // height 100. With the button at 200 and content 500 high, 380 below beats 200 above, and the
    // pop-up is cut to 380 at top 220.
    int height = contentHeight;
    if (top + contentHeight > windowHeight) {
        // Room under the button and over it (the offset mirrored), at most the content.
        const int below = int(windowHeight - (r.bottom() + 1) + offsetY);
        const int buttonTop = int(r.top() - offsetY);
        const int above = std::min(buttonTop, contentHeight);
        height = std::max(below, above);
        top = above > below ? buttonTop - height : windowHeight - height;
    }
    int x = int(r.x() + offsetX);
    // Content 200 wide for a button at x 700, 80 wide, in a window 800 wide: 900 is too far, so x
    // becomes 700 - 120 = 580 and both right edges are at 780.
    if (x + contentWidth > windowWidth)
        x = int(x - (contentWidth - r.width()));
    setGeometry(x, top, contentWidth, height);
    if (!m_frame)
        m_frame = new FrameOverlay(this);
    m_frame->cover();
    show();
    raise();
}

// The delegate is told on each call, whether or not the pop-up was showing.
void PopUpButtonMenu::close()
{
    if (m_closeView)
        m_closeView->hide();
    if (m_delegate)
        m_delegate->menuIsClosing();
}

void PopUpButtonMenu::close(CloseMenuButtonView*)
{
    close();
}

void PopUpButtonMenu::mousePressEvent(QMouseEvent* event)
{
    // A click on the pop-up's own area does not close it.
    event->accept();
}

// Button

PopUpButton::PopUpButton(QWidget* parent)
    : PointingHandCursorButton(parent)
    , m_mouseHoverTextColor(ColorSystem::orangeCorpColor())
{
    setCell(std::make_unique<PopUpButtonCell>());
    setButtonType(ButtonType::PushOnPushOff);
    // After the click has flipped the state (the base connects first).
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The plain title and image return before the pop-up opens, so the hover colours do not
        // stay on the button under it.
        if (PopUpButtonCell* cell = popUpCell()) {
            if (!isBordered())
                putOriginalsBack();
            cell->setDidMouseHover(false);
        }
        if (state())
            actionOpenMenu();
        else
            close();
    });
}

PopUpButton::~PopUpButton()
{
    // The delegate is cleared first so that nothing in the menu's destruction calls back into a
    // button that is going away.
    if (m_menu) {
        m_menu->setDelegate(nullptr);
        delete m_menu->closeView();
    }
}

// Null when the button has been given a cell of another type; callers check for it.
PopUpButtonCell* PopUpButton::popUpCell() const
{
    return dynamic_cast<PopUpButtonCell*>(cell());
}

void PopUpButton::setAttributedTitle(const AttributedString& title)
{
    PointingHandCursorButton::setAttributedTitle(title);
    // Kept as the look to return to after hovering. The hover code calls the base setters instead,
    // so its recoloured versions never land here.
    m_originalTitle = title;
    if (m_autoresizing)
        autoresizingButton();
}

void PopUpButton::setImage(const QImage& image)
{
    PointingHandCursorButton::setImage(image);
    m_originalImage = image;
    if (m_autoresizing)
        autoresizingButton();
}

void PopUpButton::autoresizingButton()
{
    // The first character's font measures the whole title; the button's own font serves when the
    // title is empty or carries none. A title 60.4 wide with an image 16 wide gives 60.4 + 26 + 18
    // = 104.4, rounded up to 105.
    const QFont font =
        attributedTitle().length() > 0 ? attributedTitle().attributesAt(0).font.value_or(this->font()) : this->font();
    const qreal titleWidth = QFontMetricsF(font).horizontalAdvance(title());
    const qreal imageRoom = image().isNull() ? 10 : image().deviceIndependentSize().width() + 10;
    setFrameSize(QSizeF(std::ceil(titleWidth + imageRoom + 18), height()));
}

void PopUpButton::setContentMenuController(PopUpButtonMenuContentController* controller)
{
    // Destroying the old pop-up detaches the old content's view, which therefore survives for its
    // controller.
    if (m_menu) {
        m_menu->setDelegate(nullptr);
        delete m_menu->closeView();
    }
    m_controller = controller;
    m_menu = new PopUpButtonMenu(controller);
    m_menu->setDelegate(this);
}

void PopUpButton::releasePopUpButton()
{
    if (m_menu) {
        m_menu->setDelegate(nullptr);
        // m_menu turns null by itself, being a QPointer; m_controller stays, so menuView() still
        // answers.
        delete m_menu->closeView();
    }
}

QWidget* PopUpButton::menuView() const
{
    return m_controller ? m_controller->view() : nullptr;
}

QPoint PopUpButton::currentAnchor() const
{
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    return QPoint(int(inWindow.x() + m_offsetMenuX), int(inWindow.y() + m_offsetMenuY));
}

void PopUpButton::actionOpenMenu()
{
    // Told before the pop-up is measured, so a delegate can still fill or resize the content for
    // this opening.
    if (m_delegate)
        m_delegate->willOpen(this);
    // Remembered with the offsets included, as closeIfMoved() compares it with a fresh
    // currentAnchor().
    m_originPoint = currentAnchor();
    if (m_menu)
        m_menu->openMenuArroundNSButton(this, m_offsetMenuX, m_offsetMenuY);
    m_isOpen = true;
    // Moving or resizing the window closes the pop-up.
    if (m_watchedWindow != window()) {
        // The button may have been moved to another window since the last opening; the filter
        // follows it, so only one window is watched.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
}

void PopUpButton::close()
{
    if (m_menu)
        m_menu->close();
}

void PopUpButton::menuIsClosing()
{
    m_originPoint = QPoint();
    // The pop-up can close without a click on the button, which would otherwise stay on and need
    // two clicks to open again.
    setState(false);
    m_isOpen = false;
    // Comes last, so the delegate finds the button already off and isOpen() false.
    if (m_delegate)
        m_delegate->didClose(this);
}

void PopUpButton::putOriginalsBack()
{
    if (!m_originalImage.isNull())
        PointingHandCursorButton::setImage(m_originalImage);
    if (m_originalTitle)
        PointingHandCursorButton::setAttributedTitle(*m_originalTitle);
    if (m_autoresizing)
        autoresizingButton();
}

void PopUpButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    PopUpButtonCell* cell = popUpCell();
    if (!cell)
        return;
    cell->setDidMouseHover(true);
    if (!cell->mouseHoverON() || isBordered())
        return;
    // A disabled button shows its plain look even under the mouse.
    if (!isEnabled()) {
        putOriginalsBack();
        return;
    }
    PointingHandCursorButton::setImage(ImageColor::colorizedWithColor(image(), ColorSystem::orangeCorpColor()));
    // Recolours a copy; m_originalTitle keeps the title's own colours for putOriginalsBack().
    AttributedString hovered = attributedTitle();
    hovered.setForegroundColor(m_mouseHoverTextColor);
    PointingHandCursorButton::setAttributedTitle(hovered);
    if (m_autoresizing)
        autoresizingButton();
}

void PopUpButton::leaveEvent(QEvent* event)
{
    PointingHandCursorButton::leaveEvent(event);
    PopUpButtonCell* cell = popUpCell();
    if (!cell)
        return;
    cell->setDidMouseHover(false);
    if (cell->mouseHoverON() && isEnabled() && !isBordered())
        putOriginalsBack();
}

void PopUpButton::closeIfMoved()
{
    if (!m_isOpen || m_originPoint.x() == 0 || m_originPoint.y() == 0)
        return;
    if (currentAnchor() != m_originPoint)
        close();
}

void PopUpButton::paintEvent(QPaintEvent* event)
{
    // A moved ancestor sends this button no move event, since its position in its parent is
    // unchanged; the check at painting covers that case.
    closeIfMoved();
    PointingHandCursorButton::paintEvent(event);
}

void PopUpButton::moveEvent(QMoveEvent* event)
{
    PointingHandCursorButton::moveEvent(event);
    closeIfMoved();
}

bool PopUpButton::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_isOpen && watched == m_watchedWindow)
        close();
    // The event is passed on to the base's filter, so watching does not itself stop the window
    // from handling it.
    return PointingHandCursorButton::eventFilter(watched, event);
}
