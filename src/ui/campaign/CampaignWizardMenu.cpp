/*
 * Builds the tree of menu items from a fixed table and keeps their states in step with the rules.
 * A reload takes a number, evaluates the rules on a copy of the inputs and of the current states,
 * and passes the result through applyReload, which drops it if a higher-numbered reload has been
 * applied. Applying goes item by item, and each state that really changes is reported through the
 * item's callback as itemChanged. The item states and the reload counters are touched only by the
 * calling code and the queued step, never by the evaluation on the worker.
 */
#include "CampaignWizardMenu.h"

#include "CampaignWizardInputs.h"
#include "core/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>

CampaignWizardMenuItem::CampaignWizardMenuItem(DidChangeBlock didChange, qint64 flag, QString icon)
    : m_didChange(std::move(didChange))
    , m_flag(flag)
    , m_icon(std::move(icon))
{
}

// The parent owns the child. The returned pointer stays valid when more children are added,
// because the vector moves its unique_ptrs and not the items.
CampaignWizardMenuItem* CampaignWizardMenuItem::addMenu(std::unique_ptr<CampaignWizardMenuItem> item)
{
    item->m_parent = this;
    m_children.push_back(std::move(item));
    return m_children.back().get();
}

void CampaignWizardMenuItem::changed(const char* state)
{
    if (m_didChange)
        m_didChange(this, QString::fromLatin1(state));
}

void CampaignWizardMenuItem::setIsEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed("IsEnabled");
}

void CampaignWizardMenuItem::setIsVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed("IsVisible");
}

void CampaignWizardMenuItem::setIsValidated(bool validated)
{
    if (validated == m_validated)
        return;
    m_validated = validated;
    changed("IsValidated");
}

// Each setter that sees a new value calls the callback at once, so a listener called from here may
// still read the old value of the states set after it, and the old title.
void CampaignWizardMenuItem::apply(const WizardItemState& state)
{
    setIsEnabled(state.enabled);
    setIsVisible(state.visible);
    setIsValidated(state.validated);
    m_title = state.titleKey;
}

namespace {

struct ItemSpec
{
    WizardPage page;
    const char* icon;
    bool inGroup;
};

// The menu, in order; a group's pages follow it.
constexpr ItemSpec kItems[] = {
    {WizardPage::Settings, "tools", false},
    {WizardPage::Recipients, "users", false},
    {WizardPage::SplitTest, "panel-users", false},
    {WizardPage::MessageA, "edit-box", false},
    {WizardPage::HeaderA, "", true},
    {WizardPage::CreationModeA, "", true},
    {WizardPage::HtmlA, "", true},
    {WizardPage::TextA, "", true},
    {WizardPage::LinksA, "", true},
    {WizardPage::MessageB, "edit-box", false},
    {WizardPage::HeaderB, "", true},
    {WizardPage::CreationModeB, "", true},
    {WizardPage::HtmlB, "", true},
    {WizardPage::TextB, "", true},
    {WizardPage::LinksB, "", true},
    {WizardPage::Preview, "zoom-image", false},
    {WizardPage::TestAndSend, "send", false},
};

} // namespace

CampaignWizardMenu::CampaignWizardMenu(QObject* parent, Worker worker)
    : QObject(parent)
    , m_worker(std::move(worker))
{
    // An empty std::function would throw when called, so the background runner takes its place
    // before any reload can use it.
    if (!m_worker)
        m_worker = runInBackground;
    create();
}

CampaignWizardMenu::~CampaignWizardMenu() = default;

// A row outside a group goes under the root and becomes the group for the rows after it: HeaderA
// to LinksA land under MessageA, and MessageB then takes over for its own five pages.
void CampaignWizardMenu::create()
{
    const auto didChange = [this](CampaignWizardMenuItem* item, const QString& state) {
        emit itemChanged(item, state);
    };
    m_root = std::make_unique<CampaignWizardMenuItem>(didChange, 0, QString());
    CampaignWizardMenuItem* group = nullptr;
    for (const ItemSpec& spec : kItems) {
        auto item = std::make_unique<CampaignWizardMenuItem>(didChange, wizardPageFlag(spec.page),
                                                             QString::fromLatin1(spec.icon));
        item->setPage(spec.page);
        CampaignWizardMenuItem* added = (spec.inGroup && group ? group : m_root.get())->addMenu(std::move(item));
        if (!spec.inGroup)
            group = added;
        // states() and apply() dereference these entries without a check, so each WizardPage needs
        // its row in kItems.
        m_items[static_cast<std::size_t>(spec.page)] = added;
    }
}

WizardStates CampaignWizardMenu::states() const
{
    WizardStates states;
    for (std::size_t i = 0; i < WizardPageCount; ++i)
        states[i] = {m_items[i]->isEnabled(), m_items[i]->isVisible(), m_items[i]->isValidated(), m_items[i]->title()};
    return states;
}

void CampaignWizardMenu::apply(const WizardStates& states)
{
    for (const ItemSpec& spec : kItems)
        item(spec.page)->apply(states[static_cast<std::size_t>(spec.page)]);
}

namespace {

// A group's state is read from its pages' states before they are worked out again, so
// one pass leaves a group behind its pages: the second pass brings it level. Without it,
// an entry that waits on a group (the test-and-send page on the message) stays off
// until some later reload.
WizardStates settledRules(const CampaignWizardInputs& inputs, const WizardStates& previous)
{
    // When a page of message A has just become valid, the inner call still works out the group
    // from the page's old state; the outer call sees the new one and validates the group.
    return evaluateWizardRules(inputs, evaluateWizardRules(inputs, previous));
}

} // namespace

// If reloads 1 and 2 run together and 2 ends first, m_appliedReload is 2 and reload 1 is dropped
// when it arrives.
void CampaignWizardMenu::applyReload(quint64 reload, const WizardStates& states)
{
    if (reload < m_appliedReload)
        return;
    m_appliedReload = reload;
    apply(states);
}

// Taking a number here too keeps a background reload asked for earlier from overwriting these
// states when it ends.
void CampaignWizardMenu::reload(const CampaignWizardInputs& inputs)
{
    applyReload(++m_lastReload, settledRules(inputs, states()));
}

void CampaignWizardMenu::reloadInBackground(const CampaignWizardInputs& inputs, std::function<void()> done)
{
    QPointer<CampaignWizardMenu> self(this);
    const quint64 reload = ++m_lastReload;
    // The capture calls states() on the calling thread, so the worker works on copies and does not
    // read the items.
    m_worker([self, reload, inputs, previous = states(), done = std::move(done)]() {
        const WizardStates evaluated = settledRules(inputs, previous);
        // Queued to the application object, which outlives the menu: whether the menu
        // still exists is asked on the GUI thread only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reload, evaluated, done]() {
                if (!self)
                    return;
                self->applyReload(reload, evaluated);
                if (done)
                    done();
            },
            Qt::QueuedConnection);
    });
}
