/*
 * Shows the campaign's steps as a column of buttons, with the selected step's sub-steps in a panel
 * opened beneath it and an arrow at its right edge. Loading builds a button for each top item of
 * the wizard menu, and a background reload of that menu is followed by a layout. A click first
 * asks the delegate whether the current page may be left; once it agrees, the selection changes
 * and the delegate is asked for the new page. The layout reads visibility, locks and selection
 * afresh, so it is run again after changes to them.
 */
#include "CampaignLeftMenu.h"

#include "CampaignLeftMenuItem.h"
#include "CampaignPageRegistry.h"
#include "CampaignWizardInputs.h"
#include "CampaignWizardMenu.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "session/StoreManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/Separators.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace {

constexpr int ArrowWidth = 17;
constexpr int ArrowHeight = 24;

// The selection arrow: "iconArrowLeft" when the images have it, else a drawn triangle;
// in the page's light grey.
QPixmap arrowImage()
{
    const QColor tint(249, 249, 249);
    QImage image = KitImages::imageNamed(QStringLiteral("iconArrowLeft"));
    if (image.isNull()) {
        // Drawn at twice the final size, 34 x 48, so that the smooth scaling below softens the
        // slanted edges. The tip is at (0, 24) and the upright side at x = 34, so the triangle
        // points left.
        image = QImage(QSize(ArrowWidth, ArrowHeight) * 2, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath triangle;
        triangle.moveTo(0, ArrowHeight);
        triangle.lineTo(ArrowWidth * 2, 0);
        triangle.lineTo(ArrowWidth * 2, ArrowHeight * 2);
        triangle.closeSubpath();
        painter.fillPath(triangle, Qt::black);
    }
    return QPixmap::fromImage(ImageColor::colorizedWithColor(image, tint))
        .scaled(ArrowWidth, ArrowHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// False as well when no application object exists, which can be the case if the menu is destroyed
// late in the shutdown.
bool onMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

CampaignLeftMenu::CampaignLeftMenu(QWidget* parent)
    : CustomColoredView(parent)
{
    setBackgroundColor(QColor(229, 229, 229));
    m_subMenu = new CustomColoredView(this);
    m_subMenu->setObjectName(QStringLiteral("subMenu"));
    m_subMenu->setBackgroundColor(QColor(212, 212, 212));
    m_subMenu->hide();
    m_separator = new Separator(Separator::Orientation::Vertical, this);
    m_separator->setColor(QColor(178, 177, 177));
    m_separator->setLineWidth(1);
    m_arrow = new QLabel(this);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setPixmap(arrowImage());
    m_arrow->setFixedSize(ArrowWidth, ArrowHeight);
    // The arrow lies over part of the selected button; without this it would take the clicks made
    // there.
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->hide();
}

CampaignLeftMenu::~CampaignLeftMenu()
{
    QV_LOG_VERBOSE("[CampaignLeftMenu|DEALLOC] Main Thread : %1", int(onMainThread()));
    // The arrow may stand in the screen's view, beside the menu.
    if (m_arrow && m_arrow->parent() != this)
        delete m_arrow.data();
}

CampaignLeftMenuItem* CampaignLeftMenu::selected() const
{
    return m_selected;
}

QWidget* CampaignLeftMenu::subMenu() const
{
    return m_subMenu;
}

void CampaignLeftMenu::resizeEvent(QResizeEvent* event)
{
    CustomColoredView::resizeEvent(event);
    m_separator->setGeometry(width() - 1, 0, 1, height());
    // Before the first reload has ended, the items' visibility and locks are not worked out yet,
    // so a resize then moves just the separator.
    if (m_loaded)
        layoutItems();
}

CampaignWizardInputs CampaignLeftMenu::inputs() const
{
    if (!m_campaign)
        return {};
    return CampaignWizardInputs::fromCampaign(*m_campaign,
                                              m_store ? m_store->domains() : QList<std::shared_ptr<Domain>>());
}

void CampaignLeftMenu::loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                                            const std::shared_ptr<CampaignManager>& campaign, Screen* container)
{
    (void)container;
    m_store = store;
    m_campaign = campaign;
    // The buttons and sub-items hold raw pointers to the wizard menu's items, so the old buttons
    // go before the old menu. The selection is cleared with them, as it points to one of these
    // buttons.
    qDeleteAll(m_items);
    m_items.clear();
    m_selected = nullptr;
    delete m_menu;
    m_menu = new CampaignWizardMenu(this);
    for (const auto& top : m_menu->root()->children()) {
        // A top item with flag 0 gets no page factory of its own; its children still get theirs.
        if (top->flag() != 0)
            top->setTargetFactoryBlock(CampaignPageRegistry::factory(*top));
        for (const auto& child : top->children())
            child->setTargetFactoryBlock(CampaignPageRegistry::factory(*child));
        auto* button = new CampaignLeftMenuItem(top.get(), this);
        // Stays hidden until layoutItems() has found the item visible and given it a place.
        button->hide();
        for (CampaignLeftMenuSubItem* sub : button->children()) {
            // The sub-items of the different buttons share one panel as parent widget. The button
            // goes on listing them in children(), which the layout uses to tell whose they are.
            sub->setParent(m_subMenu);
            // The tag carries the item's flag, which setSubItemWithCode() compares with the code
            // it is given.
            sub->setTag(sub->item()->flag());
            sub->hide();
            connect(sub, &QAbstractButton::clicked, this, [this, sub] { selectSubItem(sub); });
        }
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonFired(button); });
        m_items.append(button);
    }
    // Runs after the first layout. A campaign whose state is not 0 opens on the recipients page;
    // otherwise, or without metadata, the first button is fired.
    reloadThen([this] {
        m_loaded = true;
        const auto metadata = m_campaign ? m_campaign->metadata() : nullptr;
        if (metadata && metadata->State() != 0)
            goTo(wizardPageFlag(WizardPage::Recipients));
        else if (!m_items.isEmpty())
            buttonFired(m_items.first());
    });
}

// Recomputes the wizard menu from the present inputs, then lays the items out, then runs the
// optional follow-up. The follow-up comes last so that it meets up-to-date locks. It is skipped
// when the menu widget has been destroyed meanwhile, which is what lets callers capture this in
// it.
void CampaignLeftMenu::reloadThen(std::function<void()> then)
{
    if (!m_menu)
        return;
    QPointer<CampaignLeftMenu> self(this);
    m_menu->reloadInBackground(inputs(), [self, then = std::move(then)] {
        if (!self)
            return;
        self->layoutItems();
        if (then)
            then();
    });
}

void CampaignLeftMenu::reload()
{
    reloadThen({});
}

void CampaignLeftMenu::reloadAndGoTo(qint64 flag)
{
    // Going there must wait for the reload: fireAccepted() and subItemAccepted() refuse a locked
    // item, and the reload may be what unlocks it.
    reloadThen([this, flag] { goTo(flag); });
}

void CampaignLeftMenu::refresh()
{
    // Fires the selected button again, so the delegate is asked about leaving the page just as for
    // a click.
    if (m_selected)
        buttonFired(m_selected);
}

// Looks for the flag in menu order, a button before its own sub-items, and acts on the first match
// as a click would. An unknown flag does nothing.
void CampaignLeftMenu::goTo(qint64 flag)
{
    for (CampaignLeftMenuItem* button : std::as_const(m_items)) {
        if (button->item()->flag() == flag)
            return buttonFired(button);
        for (CampaignLeftMenuSubItem* sub : button->children()) {
            if (sub->item()->flag() == flag)
                return selectSubItem(sub);
        }
    }
}

void CampaignLeftMenu::buttonFired(CampaignLeftMenuItem* button)
{
    QV_LOG_DEBUG("buttonFired");
    fireButton(button, false);
}

void CampaignLeftMenu::forceButtonFired(CampaignLeftMenuItem* button)
{
    QV_LOG_DEBUG("forceButtonFired");
    fireButton(button, true);
}

// Opens the step even when it is locked. It searches the top buttons alone, so the flag of a
// sub-step has no effect here.
void CampaignLeftMenu::forceButtonFiredWithFlag(qint64 flag)
{
    if (CampaignLeftMenuItem* button = campaignLeftMenuItemForFlag(flag))
        forceButtonFired(button);
}

CampaignLeftMenuItem* CampaignLeftMenu::campaignLeftMenuItemForFlag(qint64 flag) const
{
    for (CampaignLeftMenuItem* button : m_items) {
        if (button->item()->flag() == flag)
            return button;
    }
    return nullptr;
}

void CampaignLeftMenu::fireButton(CampaignLeftMenuItem* button, bool forced)
{
    if (!button)
        return;
    // The button lights up only once the page shown lets the user go.
    button->setState(button == m_selected);
    if (!m_delegate)
        return fireAccepted(button, forced);
    // The delegate may answer later, for example after a question to the person, and a new load
    // may have deleted the buttons by then. Both pointers are therefore checked before going on.
    QPointer<CampaignLeftMenu> self(this);
    QPointer<CampaignLeftMenuItem> target(button);
    m_delegate->didExitForNewItem(button->item(), [self, target, forced] {
        if (self && target)
            self->fireAccepted(target, forced);
    });
}

void CampaignLeftMenu::fireAccepted(CampaignLeftMenuItem* button, bool forced)
{
    QV_LOG_DEBUG("LeftMenu fireButton: forced = %1", int(forced));
    if (button->isItemEnabled() || forced) {
        // The order matters: the layout reads m_selected to place the arrow and the panel, and
        // picks a first sub-item when the button has none. The delegate is asked afterwards, so
        // the button it receives already carries its sub-item.
        m_selected = button;
        layoutItems();
        if (m_delegate)
            m_delegate->didAskItemViewController(button);
    } else if (m_selected) {
        // A locked step was refused: the selection stays where it was and its button is lit again.
        m_selected->setState(true);
    }
}

void CampaignLeftMenu::selectSubItem(CampaignLeftMenuSubItem* subItem)
{
    if (!subItem || !subItem->parentItem())
        return;
    // The click may have lit the sub-item already. It is put out until the page shown agrees to be
    // left, unless it is the current one, which stays lit.
    if (subItem != subItem->parentItem()->selectedSubItem())
        subItem->setState(false);
    if (!m_delegate)
        return subItemAccepted(subItem);
    QPointer<CampaignLeftMenu> self(this);
    QPointer<CampaignLeftMenuSubItem> target(subItem);
    m_delegate->didExitForNewItem(subItem->item(), [self, target] {
        if (self && target)
            self->subItemAccepted(target);
    });
}

void CampaignLeftMenu::subItemAccepted(CampaignLeftMenuSubItem* subItem)
{
    if (!subItem->isItemEnabled()) {
        subItem->setState(false);
        return;
    }
    CampaignLeftMenuItem* parent = subItem->parentItem();
    // Set before the delegate is called, because the delegate receives the parent button and has
    // to find the chosen sub-item through it.
    parent->setSelected(subItem);
    for (CampaignLeftMenuSubItem* sibling : parent->children())
        sibling->setState(sibling == subItem);
    if (m_delegate)
        m_delegate->didAskItemViewController(parent);
    refonting();
}

void CampaignLeftMenu::refonting()
{
    for (CampaignLeftMenuItem* button : std::as_const(m_items))
        button->setCorrectFont();
    for (CampaignLeftMenuItem* button : std::as_const(m_items)) {
        for (CampaignLeftMenuSubItem* sub : button->children())
            sub->setCorrectFont();
    }
    update();
}

void CampaignLeftMenu::setSubItemWithCode(quint32 code, bool seeable)
{
    // Hiding the same code twice stores it twice; removeAll() drops both entries, so one call with
    // true undoes them.
    if (seeable)
        m_hiddenSubItems.removeAll(code);
    else
        m_hiddenSubItems.append(code);
    if (!m_selected)
        return;
    CampaignLeftMenuSubItem* sub = m_selected->selectedSubItem();
    // When the code is that of the sub-item now open, its page is asked for again; other codes
    // leave the page alone.
    if (sub && sub->tag() == qint64(code)) {
        selectSubItem(sub);
        buttonFired(m_selected);
    }
}

namespace {

// The menu's steps and sub-steps in order, as a person reads them.
QList<CampaignWizardMenuItem*> stepsInOrder(const QList<CampaignLeftMenuItem*>& buttons)
{
    QList<CampaignWizardMenuItem*> steps;
    for (CampaignLeftMenuItem* button : buttons) {
        steps.append(button->item());
        for (CampaignLeftMenuSubItem* sub : button->children())
            steps.append(sub->item());
    }
    return steps;
}

} // namespace

// Gives the tip that names the step to finish first. Say A is done, B is open but not validated,
// and C and D are locked: C names B, and D names C, since C is itself locked. If the visible steps
// above are all enabled and validated, the one directly above is named. An enabled step, or a
// locked one with nothing visible above it, gets an empty text.
QString CampaignLeftMenu::lockReason(const CampaignWizardMenuItem* locked) const
{
    if (!locked || locked->isEnabled())
        return {};
    // The nearest step above that is not done yet holds it; without one, the step just
    // above, which is still to be opened.
    const QList<CampaignWizardMenuItem*> steps = stepsInOrder(m_items);
    // The cast is there for the search alone, as the list holds non-const pointers; the step is
    // not changed. A step missing from the list gives -1, and the loop then does not run.
    const qsizetype at = steps.indexOf(const_cast<CampaignWizardMenuItem*>(locked));
    const CampaignWizardMenuItem* before = nullptr;
    for (qsizetype i = at - 1; i >= 0; --i) {
        const CampaignWizardMenuItem* step = steps.at(i);
        // Hidden steps are passed over so that the tip names a step the person can see in the
        // menu.
        if (!step->isVisible())
            continue;
        if (!before)
            before = step;
        if (!step->isEnabled() || !step->isValidated()) {
            before = step;
            break;
        }
    }
    if (!before)
        return {};
    return Strings::text(QStringLiteral("UcCampMain_StepLockedUntil")).arg(Strings::text(before->title()));
}

// Stacks the visible buttons from the top, with y as the next free position. The selected button's
// sub-item panel goes right under it, and its height pushes the following buttons down.
void CampaignLeftMenu::layoutItems()
{
    int y = 0;
    int position = 1;
    bool arrowPlaced = false;
    for (CampaignLeftMenuItem* button : std::as_const(m_items)) {
        CampaignWizardMenuItem* item = button->item();
        if (!item->isVisible()) {
            QV_LOG_VERBOSE("[CAMPAIGN_MENU|LAYOUT] %1 - %2 not visible", item->flag(), item->title());
            button->hide();
            continue;
        }
        const bool selected = button == m_selected;
        button->setState(selected);
        // Must precede the choice of the icon below, which reads the button's enabled state.
        button->setEnabled(item->isEnabled());
        // A locked step says what opens it (its tip shows also while it is greyed).
        button->setToolTip(lockReason(item));
        button->customizeButton();
        const QString kind = selected ? QStringLiteral("actif")
                                      : (button->isEnabled() ? QStringLiteral("defaut") : QStringLiteral("disable"));
        // Visible steps are numbered without gaps: three of them may get actif1, defaut2 and
        // disable3. With the second one hidden, the third takes number 2.
        item->setIcon(kind + QString::number(position++));
        button->setGeometry(0, y, width(), ItemHeight);
        button->show();
        QV_LOG_VERBOSE(
            "[CAMPAIGN_MENU|LAYOUT] rect : %1",
            QStringLiteral("%1,%2 %3x%4").arg(button->x()).arg(button->y()).arg(button->width()).arg(button->height()));
        y += ItemHeight;
        if (selected) {
            // A button selected for the first time takes its first sub-item. This is done before
            // layoutSubMenu(), which lights the sub-item that selected() returns.
            if (!button->selected() && !button->children().isEmpty())
                button->setSelected(button->children().first());
            const int panel = layoutSubMenu(button, y);
            // The arrow stands in the screen's view when there is one: it overhangs the
            // menu's right edge by 6 points.
            QWidget* host = parentWidget() ? parentWidget() : this;
            if (m_arrow->parentWidget() != host)
                m_arrow->setParent(host);
            // y has already moved past the button, so y - ItemHeight is its top and the arrow sits
            // 19 below that. Its left edge is at width - 11, which puts 6 of its 17 points beyond
            // the menu.
            const QPoint origin = mapTo(host, QPoint(width() - ArrowWidth + 6, y - ItemHeight + 19));
            m_arrow->move(origin);
            // Changing a widget's parent hides it, so it has to be shown again; raising it keeps
            // it above its siblings in the host.
            m_arrow->show();
            m_arrow->raise();
            arrowPlaced = true;
            y += panel;
        }
    }
    // With nothing selected, the panel is closed and the sub-items are hidden. If a step is
    // selected but not visible, the panel is left as it was.
    if (!arrowPlaced && !m_selected)
        layoutSubMenu(nullptr, 0);
    refonting();
    m_separator->raise();
    emit laidOut();
}

// Fills the shared panel with the button's visible sub-items and returns the height it takes,
// which the caller adds to its y. A null button, or one without visible sub-items, gives 0 and
// hides the panel.
int CampaignLeftMenu::layoutSubMenu(CampaignLeftMenuItem* button, int top)
{
    QList<CampaignLeftMenuSubItem*> visible;
    if (button) {
        for (CampaignLeftMenuSubItem* sub : button->children()) {
            if (sub->item()->isVisible())
                visible.append(sub);
        }
    }
    // Only the sub-items that go are hidden: one hidden and shown again while the mouse
    // is pressed on it (a layout after the rules ran again) loses the person's click.
    for (CampaignLeftMenuItem* other : std::as_const(m_items)) {
        for (CampaignLeftMenuSubItem* sub : other->children()) {
            if (!visible.contains(sub))
                sub->hide();
        }
    }
    // The 36 is a margin of 18 above the first row and 18 below the last: three visible sub-items
    // take 3 * SubItemHeight + 36.
    const int height = visible.isEmpty() ? 0 : SubItemHeight * int(visible.size()) + 36;
    m_subMenu->setVisible(height > 0);
    // One point narrower than the menu, which leaves the separator's column free.
    m_subMenu->setGeometry(0, top, width() - 1, height);
    int j = 0;
    for (CampaignLeftMenuSubItem* sub : std::as_const(visible)) {
        sub->setGeometry(10, 18 + SubItemHeight * j++, width() - 20, SubItemHeight);
        sub->setEnabled(sub->item()->isEnabled());
        sub->setToolTip(lockReason(sub->item()));
        sub->setState(sub == button->selected());
        sub->show();
    }
    return height;
}
