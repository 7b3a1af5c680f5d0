#pragma once

#include "CampaignWizardRules.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CampaignManager;
class CampaignRightViewController;
class StoreManager;
class Screen;
struct CampaignWizardInputs;

// One item of the campaign screen's menu: a page (or a message group) with its
// ShownPages bit, icon, title and last evaluated states.
class CampaignWizardMenuItem
{
public:
    // Called with the item and the name of the state that changed ("IsEnabled",
    // "IsVisible", "IsValidated").
    using DidChangeBlock = std::function<void(CampaignWizardMenuItem* item, const QString& state)>;
    // Makes the item's page; none for the root and the groups.
    using TargetFactoryBlock = std::function<std::shared_ptr<CampaignRightViewController>(
        const std::shared_ptr<StoreManager>&, const std::shared_ptr<CampaignManager>&, Screen*)>;

    CampaignWizardMenuItem(DidChangeBlock didChange, qint64 flag, QString icon);

    // Appends `item` to the children and becomes its parent.
    CampaignWizardMenuItem* addMenu(std::unique_ptr<CampaignWizardMenuItem> item);

    qint64 flag() const { return m_flag; }
    const QString& icon() const { return m_icon; }
    void setIcon(const QString& icon) { m_icon = icon; }
    // A key of the strings table.
    const QString& title() const { return m_title; }
    bool isEnabled() const { return m_enabled; }
    bool isVisible() const { return m_visible; }
    bool isValidated() const { return m_validated; }
    // A state set to another value calls the change callback once.
    void setIsEnabled(bool enabled);
    void setIsVisible(bool visible);
    void setIsValidated(bool validated);
    const std::vector<std::unique_ptr<CampaignWizardMenuItem>>& children() const { return m_children; }
    CampaignWizardMenuItem* parent() const { return m_parent; }
    // The page the item stands for; none for the root.
    std::optional<WizardPage> page() const { return m_page; }
    void setPage(WizardPage page) { m_page = page; }
    const TargetFactoryBlock& targetFactoryBlock() const { return m_targetFactory; }
    void setTargetFactoryBlock(TargetFactoryBlock factory) { m_targetFactory = std::move(factory); }

    // Takes the page's evaluated states (title included).
    void apply(const WizardItemState& state);

private:
    void changed(const char* state);

    DidChangeBlock m_didChange;
    qint64 m_flag = 0;
    QString m_icon;
    QString m_title;
    bool m_enabled = false;
    bool m_visible = false;
    bool m_validated = false;
    std::optional<WizardPage> m_page;
    std::vector<std::unique_ptr<CampaignWizardMenuItem>> m_children;
    CampaignWizardMenuItem* m_parent = nullptr;
    TargetFactoryBlock m_targetFactory;
};

// The model behind the campaign screen's left menu: the tree of pages in the order the
// user goes through them. A reload copies the campaign on the GUI thread, evaluates the
// rules on that copy on a worker thread, and applies the states back on the GUI thread,
// so the rules never read the campaign while a page writes it. Reloads may end in any
// order: the menu keeps the states of the latest copy that has ended.
class CampaignWizardMenu : public QObject
{
    Q_OBJECT
public:
    // Runs a background reload's evaluation somewhere off the GUI thread.
    using Worker = std::function<void(std::function<void()> evaluation)>;

    // Background reloads run on `worker`; without one, on the global pool.
    explicit CampaignWizardMenu(QObject* parent = nullptr, Worker worker = {});
    ~CampaignWizardMenu() override;

    CampaignWizardMenuItem* root() const { return m_root.get(); }
    // The item of a page; every page has one.
    CampaignWizardMenuItem* item(WizardPage page) const { return m_items[static_cast<std::size_t>(page)]; }
    // The items' states as they stand, in menu order.
    WizardStates states() const;

    // Evaluates at once, on the calling thread, and applies (GUI thread).
    void reload(const CampaignWizardInputs& inputs);
    // Evaluates on a worker thread and applies on this object's thread; `done` runs once
    // applied. A reload whose menu is gone is dropped; one that ends after a later reload
    // was applied leaves that later one's states (its `done` still runs).
    void reloadInBackground(const CampaignWizardInputs& inputs, std::function<void()> done = {});
    // Sets the items' states in menu order.
    void apply(const WizardStates& states);

signals:
    void itemChanged(CampaignWizardMenuItem* item, const QString& state);

private:
    void create();
    // Applies the states of reload number `reload` unless a later reload's are applied.
    void applyReload(quint64 reload, const WizardStates& states);

    std::unique_ptr<CampaignWizardMenuItem> m_root;
    std::array<CampaignWizardMenuItem*, WizardPageCount> m_items{};
    Worker m_worker;
    // Reloads are numbered as they are asked for, so that one ending late (a copy of the
    // campaign taken before a page changed it) cannot undo a newer one.
    quint64 m_lastReload = 0;
    quint64 m_appliedReload = 0;
};
