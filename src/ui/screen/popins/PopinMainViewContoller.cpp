/*
 * Builds the frame's widgets on the first call of view(), puts the content's view in the container
 * and keeps head, container and content aligned when sizes change. Resizes and key presses of the
 * frame's view come in through eventFilter, which passes them to layoutHead and handleKey. The
 * close button goes through close(QObject*), which respects the content's lock and tells the
 * content, then through close(), which detaches the content and informs the parent controller. The
 * frame must be held by a std::shared_ptr, because both closing paths call shared_from_this.
 */
#include "ui/screen/popins/PopinMainViewContoller.h"

#include "core/Log.h"
#include "ui/kit/KitFonts.h"
#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopInHead.h"
#include "ui/screen/popins/PopinButtons.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinSpinner.h"
#include "ui/screen/popins/PopinTitleLabel.h"
#include "ui/screen/popins/PopinViewDisposal.h"
#include "ui/screen/popins/PopinWindowController.h"
#include "ui/viewutils/ProgressIndicatorActivation.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <QWidget>

namespace {

constexpr int kCloseButtonSide = 18;
// Also the spinner's distance from the left edge.
constexpr int kCloseButtonMargin = 8;
constexpr int kSpinnerSide = 16;

} // namespace

PopinMainViewContoller::PopinMainViewContoller(std::shared_ptr<PopinContentController> content, bool superpose)
    : m_content(std::move(content))
    , m_isSuperposed(superpose)
{
}

PopinMainViewContoller::~PopinMainViewContoller()
{
    // The content may outlive its frame (a caller keeps it): take its view back first.
    if (m_content && m_content->isViewLoaded() && m_containerView &&
        m_content->view()->parentWidget() == m_containerView) {
        // Deleting m_view deletes its child widgets, so the content's view has to leave the
        // container before the disposal below. The isViewLoaded test comes first because view()
        // would otherwise build a view during destruction.
        m_content->view()->hide();
        m_content->view()->setParent(nullptr);
    }
    PopinViewDisposal::dispose(m_view);
    const QCoreApplication* app = QCoreApplication::instance();
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2", "PopinMainViewContoller",
                   !app || QThread::currentThread() == app->thread());
}

QWidget* PopinMainViewContoller::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

QWidget* PopinMainViewContoller::hostView() const
{
    const std::shared_ptr<PopinWindowController> parent = m_parent.lock();
    return parent ? parent->hostView() : nullptr;
}

bool PopinMainViewContoller::isHeadHidden() const
{
    return m_headHidden;
}

QSize PopinMainViewContoller::contentSize() const
{
    // Never builds the content's view: until that is loaded the result is an invalid QSize, -1 by
    // -1, not 0 by 0.
    return m_content && m_content->isViewLoaded() ? m_content->view()->size() : QSize();
}

void PopinMainViewContoller::loadView()
{
    // The layout: a head along the top holding the title, the spinner and the close
    // button, and the container below it.
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("PopinMainViewContoller"));
    // The frame itself must accept focus, since focusFirstField falls back on it and its key
    // presses then reach eventFilter.
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->installEventFilter(this);

    m_headView = new PopInHead(m_view);
    m_titleField = new PopinTitleLabel(m_headView);
    m_titleField->setObjectName(QStringLiteral("popinTitle"));
    m_titleField->setFont(KitFonts::arial(13, KitFonts::Trait::Bold));
    QPalette palette = m_titleField->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_titleField->setPalette(palette);
    m_titleField->setAlignment(Qt::AlignCenter);
    m_progressIndicator = new PopinSpinner(m_headView);
    m_progressIndicator->setColor(Qt::white);
    m_closeButton = new PanelQuitButton(m_headView);
    m_closeButton->setObjectName(QStringLiteral("popinClose"));
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { close(m_closeButton); });
    m_containerView = new QWidget(m_view);
    m_headView->setGeometry(0, 0, 400, kHeadHeight);

    // Content hidden while it is placed, spinner stopped.
    QWidget* contentView = m_content ? m_content->view() : nullptr;
    if (contentView)
        contentView->hide();
    ProgressIndicatorActivation::activateProgressIndicator(m_progressIndicator, false);

    // The content's title (an empty one when none), centred.
    m_titleField->setTitle(m_content ? m_content->title() : QString());

    // Reparenting precedes the move because the position is relative to the container. The
    // content's view is already built here, so contentSize() can read it: a 300 by 200 content
    // gives a 300 by 232 frame with the container at y = 32.
    if (contentView)
        contentView->setParent(m_containerView);
    const QSize size = contentSize();
    const int headHeight = isHeadHidden() ? 0 : kHeadHeight;
    m_view->resize(size.width(), size.height() + headHeight);
    setContainerSize(size.width(), size.height());
    // A widget that is not yet shown gets its resize event only on showing, so the head is laid
    // out directly here.
    layoutHead();
    if (contentView) {
        contentView->move(0, 0);
        contentView->show();
    }
}

// In a frame 300 wide, the spinner is at x = 8, the title runs from 34 over 232 points, and the
// close button is at 300 - 8 - 18 = 274. Below a width of 68 the title gets no room, and std::max
// keeps its width from going negative.
void PopinMainViewContoller::layoutHead()
{
    if (!m_view || !m_headView)
        return;
    const int width = m_view->width();
    m_headView->setGeometry(0, 0, width, kHeadHeight);
    const int titleHeight = m_titleField->sizeHint().height();
    // Between the spinner and the close button, as far from either edge.
    constexpr int side = kCloseButtonMargin + kCloseButtonSide + kCloseButtonMargin;
    m_titleField->setGeometry(side, (kHeadHeight - titleHeight) / 2, std::max(0, width - 2 * side), titleHeight);
    m_closeButton->setGeometry(width - kCloseButtonMargin - kCloseButtonSide, (kHeadHeight - kCloseButtonSide) / 2,
                               kCloseButtonSide, kCloseButtonSide);
    m_progressIndicator->setGeometry(kCloseButtonMargin, (kHeadHeight - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide);
    // The container sits at the frame's bottom (its origin is the frame's origin).
    if (m_containerView)
        m_containerView->move(0, m_view->height() - m_containerView->height());
}

// A resize is only observed and still reaches the view; a key press that handleKey used is
// consumed.
bool PopinMainViewContoller::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_view)
        layoutHead();
    if (event->type() == QEvent::KeyPress && watched == m_view && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool PopinMainViewContoller::handleKey(QKeyEvent* event)
{
    // Keys reach the frame when the focused control has no use for them: a text box
    // of several lines keeps its Return.
    Qt::KeyboardModifiers modifiers = event->modifiers();
    // Enter on the numeric keypad carries KeypadModifier, which would otherwise fail the test for
    // no modifiers. Shift+Return and the like are still refused.
    modifiers.setFlag(Qt::KeypadModifier, false);
    if (m_closed || modifiers != Qt::NoModifier || !m_content || !m_content->isViewLoaded())
        return false;
    QWidget* content = m_content->view();
    switch (event->key()) {
    case Qt::Key_Escape:
        // isVisibleTo also takes a hidden head into account, so Escape cannot use a close button
        // that is out of sight. The key counts as used even when nothing closes, which keeps it
        // from travelling on to the parent widgets.
        if (QAbstractButton* dismiss = PopinButtons::buttonFor(content, PopinButtons::Key::Dismiss))
            dismiss->click();
        else if (m_closeButton && m_closeButton->isVisibleTo(m_view) && m_closeButton->isEnabled())
            close(m_closeButton);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (PopinButtons::answersReturn(m_view->window()->focusWidget()))
            return false;
        if (QAbstractButton* confirm = PopinButtons::buttonFor(content, PopinButtons::Key::Confirm)) {
            // The click may close the popin, so nothing after it touches a member.
            confirm->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void PopinMainViewContoller::focusFirstField()
{
    if (!m_view || !m_content || !m_content->isViewLoaded())
        return;
    QWidget* content = m_content->view();
    // A popin that chose its own focus keeps it.
    const QWidget* current = m_view->window()->focusWidget();
    if (current && content->isAncestorOf(current))
        return;
    if (!m_content->focusesFirstField()) {
        m_view->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Follows the tab order, not the order on screen, and ends when the ring comes back to the
    // frame. With a read-only line edit followed by a spin box, the spin box gets the focus.
    for (QWidget* widget = m_view->nextInFocusChain(); widget && widget != m_view;
         widget = widget->nextInFocusChain()) {
        if (!content->isAncestorOf(widget) || !widget->isVisibleTo(m_view) || !widget->isEnabled() ||
            !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        const auto* line = qobject_cast<QLineEdit*>(widget);
        const bool typing = (line && !line->isReadOnly()) || qobject_cast<QPlainTextEdit*>(widget) ||
                            qobject_cast<QTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
        if (typing) {
            // With the tab reason a line edit selects its text, so typing replaces it.
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    m_view->setFocus(Qt::OtherFocusReason);
}

// Qt measures y from the top, so y has to change with the height: a frame at y = 100 and 232 high
// ends at 332, and at a height of 182 it moves to y = 150.
void PopinMainViewContoller::setFrameSizeKeepingOrigin(int width, int height)
{
    if (!m_view)
        return;
    const QRect old = m_view->geometry();
    const int bottom = old.y() + old.height();
    m_view->setGeometry(old.x(), bottom - height, width, height);
}

// Resize the frame first: the container's position is computed from the frame's current height.
void PopinMainViewContoller::setContainerSize(int width, int height)
{
    if (!m_containerView || !m_view)
        return;
    m_containerView->resize(width, height);
    m_containerView->move(0, m_view->height() - height);
}

void PopinMainViewContoller::close(QObject*)
{
    if (m_closed || (m_content && m_content->lockButtons()))
        return;
    // didClose may release the last outside owner; this reference keeps the frame alive until
    // close() returns.
    const std::shared_ptr<PopinMainViewContoller> keep = shared_from_this();
    // Runs while the content still has its frame. If it closes the frame itself, the close() below
    // returns at once.
    if (m_content)
        m_content->didClose();
    close();
}

void PopinMainViewContoller::close()
{
    if (m_closed)
        return;
    const std::shared_ptr<PopinMainViewContoller> keep = shared_from_this();
    // Set before any outside call, so that a nested close finds it and the parent is told only
    // once.
    m_closed = true;
    ProgressIndicatorActivation::activateProgressIndicator(m_progressIndicator, false);
    // From here isDisplayed() is false on the content, so PopinManager can accept it again.
    if (m_content)
        m_content->setFrame({});
    if (const std::shared_ptr<PopinWindowController> parent = m_parent.lock())
        parent->didClose(this);
}

void PopinMainViewContoller::activateProgressIndicator(bool active)
{
    ProgressIndicatorActivation::activateProgressIndicator(m_progressIndicator, active);
}

// Hiding the button also takes away Escape's fallback in handleKey.
void PopinMainViewContoller::setCloseable(bool closeable)
{
    if (m_closeButton)
        m_closeButton->setVisible(closeable);
}

void PopinMainViewContoller::updateContainerView()
{
    const QSize size = contentSize();
    setFrameSizeKeepingOrigin(size.width(), size.height() + kHeadHeight);
    setContainerSize(size.width(), size.height());
    if (m_content && m_content->isViewLoaded())
        m_content->view()->move(0, 0);
}

// Before the view is built this does nothing and is not remembered. Afterwards a 300 by 232 frame
// at y = 100 becomes 300 by 200 at y = 132, so the container stays in place on screen.
void PopinMainViewContoller::setHiddenHead()
{
    if (!m_view || !m_containerView)
        return;
    m_headHidden = true;
    m_headView->hide();
    const QSize container = m_containerView->size();
    setFrameSizeKeepingOrigin(container.width(), container.height());
    setContainerSize(m_view->width(), m_view->height());
}

void PopinMainViewContoller::updateAndCenterContainerView()
{
    if (!m_view)
        return;
    const QSize size = contentSize();
    const int width = size.width();
    const int height = size.height() + (isHeadHidden() ? 0 : kHeadHeight);
    // The new size must be set before centring, which reads it.
    m_view->resize(width, height);
    centerInSuperview();
    setContainerSize(size.width(), size.height());
    if (m_content && m_content->isViewLoaded())
        m_content->view()->move(0, 0);
}

void PopinMainViewContoller::centerInSuperview()
{
    QWidget* superview = m_view ? m_view->parentWidget() : nullptr;
    if (!superview)
        return;
    // Computed from the lower-left corner, as the layouts are, then turned top-down.
    const int x = int(superview->width() / 2.0 - m_view->width() / 2.0);
    // A view 232 high in a superview of 601 gives y = int(184.5) = 184 from the bottom and 601 -
    // 184 - 232 = 185 from the top: the odd point goes above.
    const int y = int(superview->height() / 2.0 - m_view->height() / 2.0);
    m_view->move(x, superview->height() - y - m_view->height());
}
