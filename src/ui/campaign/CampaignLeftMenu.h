#pragma once

#include "ui/kit/CustomColoredView.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class CampaignLeftMenuItem;
class CampaignLeftMenuSubItem;
class CampaignManager;
class CampaignWizardMenu;
class CampaignWizardMenuItem;
class QLabel;
class Separator;
class StoreManager;
class Screen;
struct CampaignWizardInputs;

// What the left menu asks of the campaign screen that holds it.
class CampaignLeftMenuDelegate
{
public:
    using Callback = std::function<void()>;
    virtual ~CampaignLeftMenuDelegate() = default;
    // Whether the page shown lets the user go to the item.
    virtual bool canAskItemViewController(const CampaignWizardMenuItem* item) = 0;
    // Show the page of this top-level button (of its selected sub-item, if any).
    virtual void didAskItemViewController(CampaignLeftMenuItem* button) = 0;
    // The user wants to go to the item: call `accepted` once the page shown may be left.
    virtual void didExitForNewItem(const CampaignWizardMenuItem* item, Callback accepted) = 0;
};

// The column of page buttons on the left of the campaign screen: one 62-point button per
// top-level item of the wizard menu, numbered from the top among the visible ones, and
// under the selected button a panel of its visible sub-items (a message's pages). It
// asks the screen whether the page shown may be left before telling it which page to
// show, and keeps each page once made. The rules run on the pool; layout and clicks on
// the GUI thread.
class CampaignLeftMenu : public CustomColoredView
{
    Q_OBJECT
public:
    static constexpr int ItemHeight = 62;
    static constexpr int SubItemHeight = 35;

    explicit CampaignLeftMenu(QWidget* parent = nullptr);
    ~CampaignLeftMenu() override;

    // Builds the model and its buttons, then, once the rules ran, lays out and opens the
    // first page (the recipients page for a campaign that is not a draft).
    void loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                              const std::shared_ptr<CampaignManager>& campaign, Screen* container);
    // Runs the rules again over the campaign as it stands, then lays out.
    void reload();
    // reload, then goTo the flag.
    void reloadAndGoTo(qint64 flag);
    // Fires the selected button again.
    void refresh();
    // Fires the button of that ShownPages flag, or selects the sub-item of it.
    void goTo(qint64 flag);
    // A click on a top-level button; disabled buttons are not reached.
    void buttonFired(CampaignLeftMenuItem* button);
    // Reaches the page even when its button is disabled.
    void forceButtonFired(CampaignLeftMenuItem* button);
    void forceButtonFiredWithFlag(qint64 flag);
    // The top-level button of the flag (sub-items are not searched), or null.
    CampaignLeftMenuItem* campaignLeftMenuItemForFlag(qint64 flag) const;
    void selectSubItem(CampaignLeftMenuSubItem* subItem);
    void refonting();
    // Records sub-item codes marked hidden; a change to the selected sub-item re-fires it.
    void setSubItemWithCode(quint32 code, bool seeable);

    CampaignLeftMenuDelegate* delegate() const { return m_delegate; }
    void setDelegate(CampaignLeftMenuDelegate* delegate) { m_delegate = delegate; }
    CampaignLeftMenuItem* selected() const;
    const QList<CampaignLeftMenuItem*>& items() const { return m_items; }
    // Why a greyed step cannot be opened yet, in the person's language: the step above
    // it that is still to be done. Empty for a step that opens.
    QString lockReason(const CampaignWizardMenuItem* locked) const;
    CampaignWizardMenu* menu() const { return m_menu; }
    QWidget* subMenu() const;
    QLabel* arrow() const { return m_arrow; }
    const QList<quint32>& hiddenSubItems() const { return m_hiddenSubItems; }
    const std::shared_ptr<StoreManager>& store() const { return m_store; }
    const std::shared_ptr<CampaignManager>& campaign() const { return m_campaign; }
    // True once the first evaluation of the rules has been laid out.
    bool isLoaded() const { return m_loaded; }

signals:
    // After every layout.
    void laidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fireButton(CampaignLeftMenuItem* button, bool forced);
    void fireAccepted(CampaignLeftMenuItem* button, bool forced);
    void subItemAccepted(CampaignLeftMenuSubItem* subItem);
    void layoutItems();
    int layoutSubMenu(CampaignLeftMenuItem* button, int top);
    // What the rules read, copied now on the GUI thread.
    CampaignWizardInputs inputs() const;
    void reloadThen(std::function<void()> then);

    CampaignWizardMenu* m_menu = nullptr;
    std::shared_ptr<StoreManager> m_store;
    std::shared_ptr<CampaignManager> m_campaign;
    CampaignLeftMenuDelegate* m_delegate = nullptr;
    QList<CampaignLeftMenuItem*> m_items;
    QPointer<CampaignLeftMenuItem> m_selected;
    CustomColoredView* m_subMenu = nullptr;
    Separator* m_separator = nullptr;
    // May stand in the screen's view, which can delete it first.
    QPointer<QLabel> m_arrow;
    QList<quint32> m_hiddenSubItems;
    bool m_loaded = false;
};
