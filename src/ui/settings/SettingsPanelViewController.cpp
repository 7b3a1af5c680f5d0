/*
 * Drives the settings popin: a row of tab buttons over a stack of tab views, each with its own
 * stack of pages. A click or a numbered screen goes to the model, and applyOutcome or choosePage
 * then brings the views in line with its answer, with showPage fetching the content. Tab views,
 * pages and their screens are made on first use and kept for later visits. m_shownScreen records
 * the screen in view, and changes to it pass through leaveShownScreen, which tells the old one
 * that it disappears.
 */
#include "SettingsPanelViewController.h"

#include "SettingsPanelPage.h"
#include "SettingsTabButton.h"
#include "SettingsTabRegistry.h"

#include "account/Account.h"
#include "account/License.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/ExtensionSwitches.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QPointer>
#include <QStackedWidget>

namespace {

constexpr int PanelWidth = 900;
constexpr int PanelHeight = 620;
constexpr int TabHeight = 56;
constexpr int PageButtonsHeight = 44;
// Five buttons, the most a tab offers, take 850 of the panel's 900; a sixth would not fit.
constexpr int PageButtonWidth = 170;

// Stands in for a page that has no factory or whose factory gives no view. It has no parent yet:
// pageContent adds it to the tab's stack, which takes ownership.
QWidget* emptyContent(int tab, int page)
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsEmptyTab_%1_%2").arg(tab).arg(page));
    auto* label = new StyledLabel(content);
    label->setObjectName(QStringLiteral("settingsEmptyText"));
    label->setAttributedStringValue(FontManager::styledText(Strings::text(QStringLiteral("UcSettingsMain_EmptyTab")),
                                                            14, false, QColor(90, 90, 90), true));
    label->setGeometry(40, 120, PanelWidth - 80, 40);
    return content;
}

} // namespace

SettingsPanelViewController::SettingsPanelViewController(Navigator& navigator,
                                                         std::shared_ptr<const AccountContext> context,
                                                         SettingsPanelModel::Facts facts, CloseCallback closeCallback)
    : PopinContentController(Strings::text(QStringLiteral("UcSettingsMain_Title")))
    , m_navigator(navigator)
    , m_context(std::move(context))
    , m_closeCallback(std::move(closeCallback))
    , m_model(facts)
{
}

SettingsPanelModel::Facts SettingsPanelViewController::accountFacts(const AccountContext* context)
{
    SettingsPanelModel::Facts facts;
    // Without a context or store manager the defaults stay: no administrator, no credits
    // subscription, no analytics.
    if (!context || !context->storeManager)
        return facts;
    const std::optional<License> license = context->storeManager->store().license;
    facts.isAdmin = license && license->isAdmin;
    if (license && license->account)
        facts.creditsSubscriptionKind = license->account->creditsSubscriptionKind;
    facts.analyticsActivated = ExtensionSwitches::isOn(context->storeManager, ExtensionSwitches::Analytics);
    return facts;
}

SettingsPanelViewController::~SettingsPanelViewController()
{
    // Lets the shown screen know when the panel goes without didClose; once didClose has cleared
    // m_shownScreen, this does nothing.
    leaveShownScreen(nullptr);
}

std::shared_ptr<SettingsPanelViewController> SettingsPanelViewController::open(
    Navigator& navigator, const std::shared_ptr<const AccountContext>& context, int screen,
    SettingsPanelModel::Facts facts, CloseCallback closeCallback)
{
    // The number is one of showScreen's, so 12 opens the account's offer. Screen 3 without admin
    // rights still returns the panel and opens the message.
    auto panel = create<SettingsPanelViewController>(navigator, context, facts, std::move(closeCallback));
    panel->m_isOn = true;
    navigator.showPopin(panel);
    panel->view();
    panel->showScreen(screen);
    return panel;
}

QWidget* SettingsPanelViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SettingsPanelViewController"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(246, 246, 246));
    view->setPalette(palette);
    view->resize(PanelWidth, PanelHeight);
    const int width = PanelWidth / SettingsPanelModel::TabCount;
    for (int tab = 0; tab < SettingsPanelModel::TabCount; ++tab) {
        auto* button = new SettingsTabButton(view);
        button->setObjectName(QStringLiteral("settingsTab_%1").arg(tab));
        button->setTag(tab);
        // The last tab takes whatever the integer division leaves over; 900 / 6 gives 150 each,
        // with no remainder.
        button->setGeometry(tab * width, 0, tab == SettingsPanelModel::TabCount - 1 ? PanelWidth - tab * width : width,
                            TabHeight);
        connect(button, &QAbstractButton::clicked, this, [this, tab] { chooseTab(tab); });
        m_tabButtons.append(button);
    }
    m_container = new QStackedWidget(view);
    m_container->setObjectName(QStringLiteral("settingsContainer"));
    m_container->setGeometry(0, TabHeight + 8, PanelWidth, PanelHeight - TabHeight - 8);
    return view;
}

void SettingsPanelViewController::setUpAfterLoad()
{
    for (int tab = 0; tab < m_tabButtons.size(); ++tab)
        m_tabButtons.at(tab)->setTabTitle(Strings::text(SettingsPanelModel::tabTitleKey(tab)));
    // The panel opens on the general tab until told otherwise.
    if (m_model.shownTab() < 0)
        chooseTab(SettingsPanelModel::General);
}

void SettingsPanelViewController::showScreen(int number)
{
    // The tab buttons and the container that applyOutcome uses exist only once loadView has run.
    view();
    const SettingsPanelModel::Outcome outcome = m_model.showScreen(number);
    applyOutcome(outcome);
}

void SettingsPanelViewController::chooseTab(int tab)
{
    view();
    applyOutcome(m_model.chooseTab(tab));
}

void SettingsPanelViewController::applyOutcome(SettingsPanelModel::Outcome outcome)
{
    // Done for each outcome: a refused tab's button is on while the message is open, and for
    // Ignored no button matches.
    refreshTabButtons();
    if (outcome == SettingsPanelModel::Outcome::NotAdmin) {
        openNotAdminMessage();
        return;
    }
    if (outcome != SettingsPanelModel::Outcome::Shown)
        return;
    const int tab = m_model.shownTab();
    TabView& shown = tabView(tab);
    const bool changed = m_container->currentWidget() != shown.root;
    m_container->setCurrentWidget(shown.root);
    if (SettingsPanelModel::hasPages(tab)) {
        refreshAnalyticsFact();
        layoutPageButtons(shown, tab);
        showPage(tab, m_model.page(tab));
    } else if (changed) {
        showPage(tab, -1);
    }
    // showPage returns early when the tab still holds the page it had, and a page without a screen
    // registers nothing; this call then ends the screen of the tab just left.
    leaveShownScreen(shownScreen());
}

std::shared_ptr<Screen> SettingsPanelViewController::shownScreen() const
{
    // The result is null for an empty page, which has no entry in m_screens. Tabs without pages
    // use -1 as their page number, here and in showPage.
    const int tab = m_model.shownTab();
    return m_screens.value(key(tab, SettingsPanelModel::hasPages(tab) ? m_model.page(tab) : -1));
}

void SettingsPanelViewController::leaveShownScreen(const std::shared_ptr<Screen>& next)
{
    // A page keeps what the user changed when it is hidden.
    if (next == m_shownScreen)
        return;
    // m_shownScreen is changed before the call, so code run from viewWillDisappear already sees
    // the new state, and the local keeps the left screen alive meanwhile.
    if (const std::shared_ptr<Screen> left = std::exchange(m_shownScreen, next))
        left->viewWillDisappear();
}

void SettingsPanelViewController::choosePage(int tab, int page)
{
    // Read now, so that a click on the campaign's extensions page is judged by the current switch.
    // A refusal by the model leaves the views untouched.
    refreshAnalyticsFact();
    if (tab != m_model.shownTab() || !m_model.choosePage(tab, page))
        return;
    TabView& shown = tabView(tab);
    layoutPageButtons(shown, tab);
    showPage(tab, page);
    leaveShownScreen(shownScreen());
}

void SettingsPanelViewController::refreshTabButtons()
{
    for (SettingsTabButton* button : std::as_const(m_tabButtons)) {
        button->setState(button->tag() == m_model.checkedTab());
        button->update();
    }
}

SettingsPanelViewController::TabView& SettingsPanelViewController::tabView(int tab)
{
    auto found = m_tabViews.find(tab);
    if (found != m_tabViews.end())
        return *found;
    TabView made;
    made.root = new QWidget;
    made.root->setObjectName(QStringLiteral("settingsTabView_%1").arg(tab));
    const QSize size = m_container->size();
    int top = 0;
    if (SettingsPanelModel::hasPages(tab)) {
        top = PageButtonsHeight + 8;
        for (const SettingsPanelModel::Page& page : m_model.pages(tab)) {
            auto* button = new PointingHandCursorButton(made.root);
            button->setObjectName(QStringLiteral("settingsPage_%1_%2").arg(tab).arg(page.tag));
            button->setTag(page.tag);
            // The handler needs its own copy: page refers into a temporary list that is gone when
            // the button is clicked.
            const int tag = page.tag;
            connect(button, &QAbstractButton::clicked, this, [this, tab, tag] { choosePage(tab, tag); });
            made.buttons.insert(page.tag, button);
        }
    }
    made.pages = new QStackedWidget(made.root);
    // Below page buttons the stack starts at 52 and is 504 high; without them it fills all 556 of
    // the container.
    made.pages->setGeometry(0, top, size.width(), size.height() - top);
    m_container->addWidget(made.root);
    return *m_tabViews.insert(tab, made);
}

void SettingsPanelViewController::refreshAnalyticsFact()
{
    // The analytics extension may have been switched on or off since the panel opened.
    const auto store = m_context ? m_context->storeManager : nullptr;
    // With no settings entity to read, the fact keeps its last value.
    if (!store || !store->mainUserSettingEntity())
        return;
    SettingsPanelModel::Facts facts = m_model.facts();
    facts.analyticsActivated = ExtensionSwitches::isOn(store, ExtensionSwitches::Analytics);
    m_model.setFacts(facts);
}

void SettingsPanelViewController::layoutPageButtons(TabView& view, int tab)
{
    // The pages offered now (the payment mode and the extensions depend on the account),
    // centred side by side.
    const QList<SettingsPanelModel::Page> pages = m_model.pages(tab);
    for (Button* button : std::as_const(view.buttons))
        button->setVisible(false);
    const int total = int(pages.size()) * PageButtonWidth;
    // Three pages take 510, so in a width of 900 they start at x = 195, 365 and 535.
    int x = (m_container->width() - total) / 2;
    for (const SettingsPanelModel::Page& page : pages) {
        Button* button = view.buttons.value(page.tag);
        if (!button)
            continue;
        const bool chosen = page.tag == m_model.page(tab);
        button->setAttributedTitle(FontManager::styledText(Strings::text(page.titleKey), chosen ? 2404 : 2409));
        button->setState(chosen);
        button->setEnabled(page.activated);
        button->setAlphaValue(page.activated ? 1.0 : 0.6);
        button->setGeometry(x, 4, PageButtonWidth, PageButtonsHeight - 8);
        button->setVisible(true);
        x += PageButtonWidth;
    }
}

void SettingsPanelViewController::showPage(int tab, int page)
{
    TabView& view = tabView(tab);
    // Comes before the switch below, because a new page joins the stack here. The comparison uses
    // view.current and not the stack's current widget: QStackedWidget makes its first widget
    // current by itself, which would hide that the page was never shown.
    QWidget* content = pageContent(tab, page, view);
    // A screen already shown in its container is left as it is.
    if (view.current == content)
        return;
    view.current = content;
    view.pages->setCurrentWidget(content);
    if (const std::shared_ptr<Screen> screen = m_screens.value(key(tab, page))) {
        leaveShownScreen(screen);
        screen->viewWillAppear();
        screen->viewDidAppear();
    }
}

QWidget* SettingsPanelViewController::pageContent(int tab, int page, TabView& view)
{
    const int id = key(tab, page);
    if (QWidget* made = m_pageWidgets.value(id))
        return made;
    QWidget* content = nullptr;
    if (const SettingsTabRegistry::Factory factory = SettingsTabRegistry::factory(tab, page)) {
        if (std::shared_ptr<Screen> screen = factory(m_navigator, m_context)) {
            if (auto* page = dynamic_cast<SettingsPanelPage*>(screen.get())) {
                // The way is handed over before view() is asked for, so the page has it from then
                // on. The QPointer is there because a screen is shared and may outlive the panel.
                const QPointer<SettingsPanelViewController> self(this);
                page->setShowScreen([self](int number) {
                    if (self)
                        self->showScreen(number);
                });
            }
            content = screen->view();
            m_screens.insert(id, std::move(screen));
        }
    }
    if (!content)
        content = emptyContent(tab, page);
    view.pages->addWidget(content);
    content->resize(view.pages->size());
    m_pageWidgets.insert(id, content);
    return content;
}

Button* SettingsPanelViewController::pageButton(int tab, int page) const
{
    // Looks up without making anything: null until the tab was first shown, or for a page that has
    // no button.
    const auto found = m_tabViews.find(tab);
    return found == m_tabViews.end() ? nullptr : found->buttons.value(page);
}

QWidget* SettingsPanelViewController::shownContent() const
{
    const auto found = m_tabViews.find(m_model.shownTab());
    return found == m_tabViews.end() ? nullptr : found->pages->currentWidget();
}

void SettingsPanelViewController::refreshScreen(int number)
{
    // The account's record was read again (a purchase, a renewal): the pages made from
    // it read it again, the hidden ones of the tab too.
    if (number != SettingsPanelModel::Domains && number != SettingsPanelModel::Account)
        return;
    // Goes through the screens already made and makes no others.
    for (auto made = m_screens.cbegin(); made != m_screens.cend(); ++made) {
        if (made.key() / 100 == number && made.value())
            made.value()->refreshData();
    }
}

void SettingsPanelViewController::openNotAdminMessage()
{
    // The message may be answered after the panel is gone, hence the QPointer.
    const QPointer<SettingsPanelViewController> self(this);
    m_notAdminMessage = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcSettingsModalInformation_NotAdminTitle")),
        Strings::text(QStringLiteral("UcSettingsModalInformation_NotAdminMessage")),
        Strings::text(QStringLiteral("UcBreadCrumb_Close")), QString(), QVariant(),
        [self](ChoicePopinController*) {
            if (!self)
                return;
            self->m_notAdminMessage.reset();
            // The tab number serves as a screen number, since 0 to 5 name the same tabs in both.
            // When Domains is refused from Campaign this is showScreen(2); Campaign is still the
            // shown tab, so its chosen page is kept and its button comes on again.
            self->showScreen(self->m_model.currentScreenId());
        },
        {}, {});
}

void SettingsPanelViewController::didClose()
{
    QV_LOG_DEBUG("Close settings");
    m_isOn = false;
    leaveShownScreen(nullptr);
    // Taken out of the member first, so a second close does not call it again; this method uses
    // nothing of the panel after the call.
    if (CloseCallback callback = std::exchange(m_closeCallback, nullptr))
        callback(this);
}

QList<std::shared_ptr<Screen>> SettingsPanelViewController::heldScreens() const
{
    QList<std::shared_ptr<Screen>> held;
    // The shown screen comes first and is skipped in the loop, so it is listed once.
    if (m_shownScreen)
        held.append(m_shownScreen);
    for (const std::shared_ptr<Screen>& screen : m_screens) {
        if (screen && screen != m_shownScreen)
            held.append(screen);
    }
    return held;
}
