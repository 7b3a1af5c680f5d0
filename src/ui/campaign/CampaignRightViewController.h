#pragma once

#include "ui/screen/Screen.h"

#include <QPointer>

#include <functional>
#include <memory>

class CampaignManager;
class CampaignWizardMenuItem;
class StoreManager;

// What a campaign page tells the campaign screen that holds it. Every operation is
// optional: the defaults do nothing.
class CampaignCreationDelegate
{
public:
    virtual ~CampaignCreationDelegate() = default;
    virtual void setSubItemWithCode(quint32 code, bool seeable) { (void)code, (void)seeable; }
    // A page's validity changed: the menu's states are computed again.
    virtual void didChangeValidation() {}
    virtual void refreshMenu() {}
    virtual void switchMenuDisplay() {}
};

// The base of every page of the campaign screen (settings, recipients, split test,
// each message's pages, preview, test and send): the session, the campaign in edition
// and the screen holding the page, all held weakly, whether the page belongs to
// message A, and the hooks the screen calls on arrival and when the user wants to
// leave. Main thread only.
class CampaignRightViewController : public Screen
{
    Q_OBJECT
public:
    using Callback = Screen::Callback;

    // Pages of no message (and of message A) pass isSendA true; those of message B false.
    CampaignRightViewController(const std::shared_ptr<StoreManager>& store,
                                const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController,
                                bool isSendA = true);

    // Sets the three references again when the menu hands out a page it already made.
    void loadWithStoreManager(const std::shared_ptr<StoreManager>& store,
                              const std::shared_ptr<CampaignManager>& campaign, Screen* campaignsViewController);

    // Sent each time the page is about to be shown, after its delegate is set.
    virtual void didNavigate() {}
    virtual QString sectionTitle() const { return QString(); }
    void viewDidAppear() override {}
    void didResize() override {}
    virtual bool canGoToItem(const CampaignWizardMenuItem* item) const
    {
        (void)item;
        return true;
    }
    // Calls `accepted` to let the user go to `item`; pages that must save or ask first
    // call it later, or never to keep the user on the page. The base lets go at once.
    virtual void exitForItem(const CampaignWizardMenuItem* item, const Callback& accepted);

    // Asked before the campaign is saved while the page is shown: a page that keeps
    // edits outside the campaign (an editor) writes them in now. The base has none.
    virtual void forceViewWillDisappear() {}
    // Whether the campaign may be saved in the background while the page is shown, the
    // person pausing: true for a page whose edits are the campaign's own at once (its
    // recipients, its message's header). A page that writes its own rows or files (the
    // editors, the links, the settings kept on leaving) is saved when it is left.
    virtual bool letsTheCampaignBeSavedWhileShown() const { return false; }
    // The page is left, as viewWillDisappear, and calls `done` once what it holds is
    // kept: later, on the main thread, for a page that writes in the background (the
    // builder). The campaign screen waits for it before it closes the campaign.
    virtual void disappearThen(Callback done);

    // Stores the page's validity; a change tells the delegate (didChangeValidation).
    void setIsValid(bool valid);
    virtual void confirmSplit() {}
    // Leaves the split test: the screen shows the recipients page and the settings
    // page's split option is switched off.
    void removeSplit();

    CampaignCreationDelegate* delegate() const { return m_delegate; }
    // Held weakly: the campaign screen sets it before each display.
    void setDelegate(CampaignCreationDelegate* delegate) { m_delegate = delegate; }
    std::shared_ptr<StoreManager> store() const { return m_store.lock(); }
    std::shared_ptr<CampaignManager> campaign() const { return m_campaign.lock(); }
    Screen* campaignsViewController() const { return m_campaignsViewController; }
    // The navigator of the campaign screen holding the page; none without one.
    Navigator* pageNavigator() const
    {
        return m_campaignsViewController ? m_campaignsViewController->navigator() : nullptr;
    }
    bool isSendA() const { return m_isSendA; }
    void setIsSendA(bool isSendA) { m_isSendA = isSendA; }

protected:
    // Subclasses prepare their state here. Called by the subclass's constructor (a
    // virtual call from the base constructor would not reach it).
    virtual void initView() {}

private:
    CampaignCreationDelegate* m_delegate = nullptr;
    std::weak_ptr<StoreManager> m_store;
    std::weak_ptr<CampaignManager> m_campaign;
    QPointer<Screen> m_campaignsViewController;
    bool m_isSendA = true;
    bool m_isValid = false;
};

// The pages that exist once per message (header, HTML, text and links pages).
class SplittedCampaignRightViewController : public CampaignRightViewController
{
    Q_OBJECT
public:
    using CampaignRightViewController::CampaignRightViewController;
};
