/*
 * Keeps a stack of screens and shows the view of the last one under a bar with a back button.
 * m_views is the stack and m_currentView the widget on show: a push or pop changes the stack at
 * once, but with a fade m_currentView follows only when the animation ends. A push fades the new
 * view in over the old one; a pop goes through swapTo, which fades the old view out over its
 * target. A push or pop that goes through then updates the back button and emits
 * innerStackChanged.
 */
#include "NavigationBarController.h"

#include "core/Log.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

namespace {

// The control points lie level with the two ends (0 and 1), so the fade starts and stops gently
// and is fastest in between.
QEasingCurve fadeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.69, 0), QPointF(0.32, 1), QPointF(1, 1));
    return curve;
}

// Fades a view's opacity; the effect is dropped when done so the view paints normally.
void fade(QWidget* view, qreal from, qreal to, std::function<void()> done)
{
    // The view owns both the effect and the animation, so they go with it; if it is destroyed
    // during the fade, done is not called.
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(from);
    view->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(NavigationBarController::FadeMilliseconds);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setEasingCurve(fadeCurve());
    QObject::connect(animation, &QPropertyAnimation::finished, view, [view, done = std::move(done)] {
        view->setGraphicsEffect(nullptr);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The bar above the content: a light gradient.
class NavigationBarView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(236, 236, 236));
        gradient.setColorAt(1, QColor(214, 214, 214));
        painter.fillRect(rect(), gradient);
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(190, 190, 190));
    }
};

} // namespace

NavigationBarController::NavigationBarController(QObject* parent)
    : Screen(parent)
{
}

NavigationBarController::~NavigationBarController() = default;

QWidget* NavigationBarController::loadView()
{
    auto* host = new QWidget;
    m_navigationBar = new NavigationBarView(host);
    m_contentView = new QWidget(host);
    m_backButton = new PointingHandCursorButton(m_navigationBar);
    m_backButton->setBordered(false);
    m_backButton->setFrame(QRectF(10, 6, 60, 26));
    // Bound by name: the string has to match the method back().
    m_backButton->setTarget(this, "back");
    m_backButton->hide();
    // Laid out on the host's first resize (the view is not this screen's yet).
    host->installEventFilter(this);
    return host;
}

bool NavigationBarController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutContent();
    return Screen::eventFilter(watched, event);
}

void NavigationBarController::layoutContent()
{
    if (!isViewLoaded())
        return;
    QWidget* host = view();
    m_navigationBar->setGeometry(0, 0, host->width(), BarHeight);
    m_navigationBar->setVisible(m_showNB);
    // Everything below the bar, or the whole host without it.
    m_contentView->setGeometry(m_showNB ? QRect(0, BarHeight, host->width(), host->height() - BarHeight)
                                        : host->rect());
    if (m_currentView)
        m_currentView->setGeometry(m_contentView->rect());
}

void NavigationBarController::setNavigationBarHidden(bool hidden)
{
    // The flag is kept even before the view is loaded: layoutContent does nothing then, and a
    // later layout applies it.
    m_showNB = !hidden;
    layoutContent();
}

void NavigationBarController::didResize()
{
    layoutContent();
    // Only the top screen is told. The views below are given the current size when swapTo shows
    // them again.
    if (const ScreenPtr top = currentViewController())
        top->didResize();
}

void NavigationBarController::pushViewController(const ScreenPtr& screen, bool animated)
{
    if (!screen)
        return;
    // Called for its effect: the lines below need the bar and content widgets that loadView makes.
    view();
    layoutContent();
    // shared_from_this requires that a shared pointer already owns this controller, so it cannot
    // push from its own constructor.
    screen->setNavigationController(shared_from_this());
    // The new screen is not in the stack yet, so the top is still the one about to be covered.
    if (const ScreenPtr top = currentViewController())
        top->viewWillDisappear();
    QWidget* incoming = screen->view();
    QPointer<QWidget> previous = m_currentView;
    // In Qt, setParent hides the widget, hence the show() in both branches below.
    incoming->setParent(m_contentView);
    // The first push has nothing to fade over, so it shows its view at once even when animated is
    // true.
    if (animated && previous) {
        incoming->setGeometry(previous->rect());
        incoming->show();
        incoming->raise();
        const QPointer<NavigationBarController> self(this);
        const QPointer<QWidget> in(incoming);
        // The pointers are guarded because the controller or a view may be destroyed before the
        // fade ends. The old view is hidden only here, as it has to stay visible under the
        // incoming one.
        fade(incoming, 0, 1, [self, in] {
            if (!self)
                return;
            if (self->m_currentView && self->m_currentView != in)
                self->m_currentView->hide();
            self->m_currentView = in;
        });
    } else {
        if (previous)
            previous->hide();
        m_currentView = incoming;
        incoming->setGeometry(m_contentView->rect());
        incoming->show();
    }
    m_views.append(screen);
    updateBackButton();
    refreshWindowBreadcrumb();
}

// Changes the view on show but not m_views, so it has to run before the caller shortens the stack:
// viewWillDisappear goes to the screen that is still last there.
void NavigationBarController::swapTo(const ScreenPtr& target, bool animated, bool)
{
    if (const ScreenPtr top = currentViewController())
        top->viewWillDisappear();
    QWidget* targetView = target->view();
    targetView->setParent(m_contentView);
    targetView->setGeometry(m_contentView->rect());
    targetView->show();
    QPointer<QWidget> shown = m_currentView;
    if (animated && shown && shown != targetView) {
        // The target's view is already visible at full opacity; the old one has to lie on top for
        // its fade to uncover it.
        shown->raise();
        const QPointer<NavigationBarController> self(this);
        const QPointer<QWidget> in(targetView);
        fade(shown, 1, 0, [self, shown, in] {
            if (shown)
                shown->hide();
            if (self)
                self->m_currentView = in;
        });
    } else {
        // The view on show can already be the target's, and hiding it would then leave the content
        // empty.
        if (shown && shown != targetView)
            shown->hide();
        m_currentView = targetView;
    }
}

void NavigationBarController::popViewControllerAnimated(bool animated)
{
    // The root screen is never popped. The signal is emitted even so, so listeners refresh
    // although the stack is unchanged.
    if (m_views.size() < 2) {
        QV_LOG_DEBUG("NavigationBarController ERROR popViewControllerAnimated NOT enough view controller (%1 element)",
                     m_views.size());
        refreshWindowBreadcrumb();
        return;
    }
    const ScreenPtr top = m_views.last();
    // With A, B and C in the stack, B is shown first and C removed after, so that swapTo still
    // finds C as the top.
    swapTo(m_views.at(m_views.size() - 2), animated, false);
    m_views.removeAll(top);
    updateBackButton();
    refreshWindowBreadcrumb();
}

void NavigationBarController::popToRoot(bool animated)
{
    if (m_views.size() < 2) {
        QV_LOG_DEBUG("NavigationBarController ERROR popViewControllerAnimated NOT enough view controller (%1 element)",
                     m_views.size());
        refreshWindowBreadcrumb();
        return;
    }
    swapTo(m_views.first(), animated, false);
    // From A, B and C only A stays. B is dropped without notice, while C was told by swapTo that
    // it disappears.
    m_views = {m_views.first()};
    updateBackButton();
    refreshWindowBreadcrumb();
}

void NavigationBarController::back()
{
    popViewControllerAnimated(true);
}

void NavigationBarController::clearFromStack(const std::function<bool(const Screen&)>& matches)
{
    // Going backwards keeps the indexes still to visit valid. removeAll drops each entry of the
    // same screen, hence the check against the size: with A, B, A and a match on A, the first step
    // leaves only B and index 1 is skipped. Only the list changes here, not the view on show or
    // the back button, and no signal is emitted.
    for (qsizetype i = m_views.size() - 1; i >= 0; --i) {
        if (i < m_views.size() && matches(*m_views.at(i)))
            m_views.removeAll(m_views.at(i));
    }
}

void NavigationBarController::updateBackButton()
{
    if (!m_backButton)
        return;
    if (m_views.size() < 2) {
        m_backButton->hide();
        return;
    }
    // The caption comes from the screen below the top, the one a step back would show. The button
    // is then made 50 wider than it: a title 80 wide gives 130.
    const AttributedString title = FontManager::styledText(m_views.at(m_views.size() - 2)->backButtonCaption(), 98);
    m_backButton->setAttributedTitle(title);
    m_backButton->setFrameSize(QSizeF(float(title.size().width()) + 50, m_backButton->height()));
    m_backButton->show();
}

void NavigationBarController::refreshWindowBreadcrumb()
{
    emit innerStackChanged();
}
