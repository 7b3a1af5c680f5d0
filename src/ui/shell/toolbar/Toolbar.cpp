/*
 * Lays out a row of controls against the right edge and moves those that do not fit into a menu.
 * Every change, whether of the list of controls, of the toolbar's size or of the main window's
 * size, ends in relayout, which rebuilds the separators and the menu from scratch. A control takes
 * part by being Toolbarable or a Button, which gives its width and its menu item. ToolbarItemView
 * is a wrapper that passes both questions on to the single child it holds.
 */
#include "Toolbar.h"

#include "ui/shell/breadcrumb/BreadcrumbIcons.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include "core/Log.h"
#include "ui/kit/Button.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/widgets/ButtonToolbar.h"
#include "ui/widgets/QVMenu.h"

#include <QEvent>
#include <QPainter>

namespace {

// The thin grey line between two controls.
class ToolbarSeparator : public QWidget
{
public:
    explicit ToolbarSeparator(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
    }
};

// Written as origin, then size: a 30 by 10 rectangle at (5, 8) gives "{{5, 8}, {30, 10}}".
QString describe(const QRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

// ---- ToolbarItemView

ToolbarItemView::ToolbarItemView(QWidget* parent)
    : QWidget(parent)
{
}

void ToolbarItemView::setChild(QWidget* child)
{
    // Setting the same child again must stop here, as the code below would otherwise schedule the
    // deletion of the widget it is about to show.
    if (m_child == child)
        return;
    if (m_child) {
        m_child->hide();
        m_child->setParent(nullptr);
        // The view owns its child and disposes of the replaced one. Deletion waits for the event
        // loop, so a child may be replaced while it is still handling an event.
        m_child->deleteLater();
    }
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(QRect(QPoint(0, 0), size()));
        child->show();
    }
}

float ToolbarItemView::widthInToolbar() const
{
    if (!m_child)
        return 0;
    // Toolbarable is asked first, so a button that implements it decides its own width; plain
    // buttons get the general rule. menuItemForToolbar follows the same order.
    if (auto* toolbarable = dynamic_cast<const Toolbarable*>(m_child.data()))
        return toolbarable->widthInToolbar();
    if (auto* button = qobject_cast<const Button*>(m_child.data()))
        return ButtonToolbar::widthInToolbar(*button);
    return 0;
}

std::unique_ptr<QVMenuItem> ToolbarItemView::menuItemForToolbar()
{
    if (!m_child)
        return nullptr;
    if (auto* toolbarable = dynamic_cast<Toolbarable*>(m_child.data()))
        return toolbarable->menuItemForToolbar();
    if (auto* button = qobject_cast<Button*>(m_child.data()))
        return ButtonToolbar::menuItemForToolbar(*button);
    return nullptr;
}

void ToolbarItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->resize(size());
}

// ---- Toolbar

Toolbar::Toolbar(QWidget* parent)
    : QWidget(parent)
{
    m_menuButton = new PointingHandCursorButton(this);
    m_menuButton->setBordered(false);
    m_menuButton->setImage(BreadcrumbIcons::imageNamed(QStringLiteral("iconEject")));
    m_menuButton->setTarget(this, "openMenuToolBar");
    m_menuButton->hide();
    watchMainWindow();
}

Toolbar::~Toolbar()
{
    // Takes the filter off the window, then closes a menu that may still be open.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    if (m_menu)
        m_menu->close();
}

void Toolbar::watchMainWindow()
{
    TarvonelWindowController* controller = TarvonelWindowController::instance();
    // The window may not be loaded when the toolbar is made, so relayout calls this again each
    // time. Once a window is watched, later calls do nothing and the filter is not installed
    // twice.
    if (!controller || !controller->isWindowLoaded() || m_watchedWindow)
        return;
    m_watchedWindow = controller->window();
    m_watchedWindow->installEventFilter(this);
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    // The window's resize is only observed: the event is passed on to the base class and not
    // consumed.
    if (event->type() == QEvent::Resize && watched == m_watchedWindow)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void Toolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool Toolbar::isAvailableControl(const QWidget* view)
{
    return dynamic_cast<const Toolbarable*>(view) || qobject_cast<const Button*>(view);
}

float Toolbar::widthOfControl(QWidget* control) const
{
    if (auto* toolbarable = dynamic_cast<Toolbarable*>(control))
        return toolbarable->widthInToolbar();
    if (auto* button = qobject_cast<Button*>(control))
        return ButtonToolbar::widthInToolbar(*button);
    // A control of another class counts as zero wide, yet relayout still adds a Gap for it.
    QV_LOG_ERROR("toolbar (%1) has a control with incorrect class : %2", objectName(),
                 control ? QString::fromLatin1(control->metaObject()->className()) : QStringLiteral("(null)"));
    return 0;
}

std::unique_ptr<QVMenuItem> Toolbar::menuItemOf(QWidget* control) const
{
    if (auto* toolbarable = dynamic_cast<Toolbarable*>(control))
        return toolbarable->menuItemForToolbar();
    if (auto* button = qobject_cast<Button*>(control))
        return ButtonToolbar::menuItemForToolbar(*button);
    QV_LOG_WARN("This object could not be in toolbar %1",
                control ? QString::fromLatin1(control->metaObject()->className()) : QStringLiteral("(null)"));
    return nullptr;
}

void Toolbar::fillControlsWithExistingViews()
{
    QV_LOG_DEBUG("Toolbar fillControlsWithExistingViews");
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        // The menu button is a child too and must not become a control of its own toolbar.
        // Separators are left out because they are neither Toolbarable nor a Button.
        if (view && view != m_menuButton && isAvailableControl(view) && !m_controls.contains(view))
            m_controls.append(view);
    }
    relayout();
}

void Toolbar::addControl(QWidget* control)
{
    if (control && !m_controls.contains(control))
        m_controls.append(control);
    relayout();
}

void Toolbar::insertControl(QWidget* control, int index)
{
    // Out-of-range positions are brought to the nearest end: with three controls, -1 inserts at 0
    // and 99 at 3.
    if (control && !m_controls.contains(control))
        m_controls.insert(std::clamp<qsizetype>(index, 0, m_controls.size()), control);
    relayout();
}

void Toolbar::removeControl(QWidget* control)
{
    // The widget only leaves the list; it is not hidden, reparented or deleted here, so that is
    // left to the caller.
    m_controls.removeAll(control);
    relayout();
}

QWidget* Toolbar::addSeparator(float x)
{
    auto* separator = new ToolbarSeparator(this);
    // Centres the 19-pixel line: in a toolbar 40 high, 20 - 9.5 = 10.5 is cut to 10.
    separator->setGeometry(int(x), int(height() / 2.0f - 9.5f), 1, 19);
    separator->show();
    m_separators.append(separator);
    return separator;
}

void Toolbar::relayout()
{
    watchMainWindow();
    QV_LOG_DEBUG("Start relayout toolbar");
    // The menu lists the controls hidden by the previous layout, so it is dropped before a new set
    // is chosen.
    if (m_menu) {
        m_menu->close();
        m_menu.reset();
    }
    qDeleteAll(m_separators);
    m_separators.clear();
    // Controls destroyed elsewhere have left null pointers in the list; they must go before the
    // loops below use them.
    m_controls.removeAll(nullptr);

    const float W = float(width());
    const int H = height();
    m_menuButton->setFrame(QRectF(W - H, H / 2 - 5, H, 10));
    // A Gap is counted for every control, the last included, so three controls 50 wide need 150
    // plus three gaps. An exact fit does not pass the strict test below and goes to the menu
    // layout.
    float need = 0;
    for (const QPointer<QWidget>& control : std::as_const(m_controls))
        need += widthOfControl(control) + Gap;

    if (W > need) {
        QV_LOG_DEBUG("Toolbar all controls can be displayed");
        float offset = 0;
        // Works from the last control leftwards. With W at 300 and controls 50 wide, the last one
        // starts at 250 and the one before it at 200 - Gap. Each control except the last has a
        // separator 8 pixels after its right edge.
        for (qsizetype i = m_controls.size() - 1; i >= 0; --i) {
            QWidget* control = m_controls.at(i);
            const float w = widthOfControl(control);
            control->setGeometry(int(W - (offset + w)), control->y(), int(w), control->height());
            control->show();
            if (i != m_controls.size() - 1)
                addSeparator(control->x() + w + 8);
            offset += w + Gap;
        }
        m_menuButton->hide();
    } else {
        QV_LOG_DEBUG("Toolbar a is to small for displaying all controls");
        float room = W - float(m_menuButton->width());
        QList<QWidget*> shown;
        QList<QWidget*> hidden;
        for (const QPointer<QWidget>& control : std::as_const(m_controls)) {
            const float taken = widthOfControl(control) + Gap;
            // Once one control is hidden, all later ones are too, even a narrower one that would
            // fit, so the visible controls are the first of the list in unbroken order.
            if (hidden.isEmpty() && room - taken > 0) {
                room -= taken;
                shown.append(control);
            } else {
                hidden.append(control);
            }
        }
        // Placement starts at the left edge of the menu button's space. Here the last visible
        // control gets a separator as well, which sets it apart from that button.
        float cursor = W - float(m_menuButton->width());
        for (qsizetype i = shown.size() - 1; i >= 0; --i) {
            QWidget* control = shown.at(i);
            const float w = widthOfControl(control);
            cursor -= Gap;
            control->setGeometry(int(cursor - w), control->y(), int(w), control->height());
            control->show();
            cursor = float(control->x());
            addSeparator(control->x() + w + 8);
        }
        m_menu = std::make_unique<QVMenu>(QStringLiteral("ToolBar Menu"));
        for (QWidget* control : std::as_const(hidden)) {
            control->hide();
            // A control that offers no menu item is hidden without an entry in the menu.
            if (std::unique_ptr<QVMenuItem> item = menuItemOf(control))
                m_menu->addItem(std::move(item));
        }
        m_menuButton->show();
        m_menuButton->raise();
        QV_LOG_DEBUG("hiddenControlsPopUp = %1", m_menuButton->objectName());
        QV_LOG_DEBUG("hiddenControlsPopUp.frame = %1", describe(m_menuButton->geometry()));
        QV_LOG_DEBUG("hiddenControlsPopUp.superview.frame = %1", describe(geometry()));
    }
    QV_LOG_DEBUG("Relayout toolbar ended");
}

void Toolbar::openMenuToolBar()
{
    // There is a menu only while some controls are hidden, that is, after the narrow layout.
    if (m_menu)
        m_menu->openUnderButton(m_menuButton);
}
