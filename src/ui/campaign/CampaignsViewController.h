#pragma once

#include "CampaignLeftMenu.h"
#include "CampaignRightViewController.h"
#include "campaignmanager/CampaignEntries.h"

#include <QPointer>
#include <QPushButton>
#include <QRect>

#include <memory>

struct AccountContext;
class CampaignAutosave;
class CampaignLeftInfoPanelViewController;
class CampaignManager;

class StoreManager;

// The main-window screen holding one campaign open for edition: the numbered left menu
// of its pages with the information panel under it, and the page shown on the right.
// It records every page shown in the campaign's ShownPages, sends the user to the
// recipients page when a message page needs recipients first, saves the campaign on
// request and closes it when the screen is left. GUI thread only.
class CampaignsViewController : public Screen, public CampaignCreationDelegate, public CampaignLeftMenuDelegate
{
    Q_OBJECT
public:
    using Callback = Screen::Callback;

    // The name under which the screen holds its campaign.
    static QString retainer();
    static constexpr int LeftColumnWidth = 200;
    static constexpr int SupportLinkHeight = 18;

    // The campaign of the entry, loaded under the screen's name and its HTML brought up to
    // date; null when it cannot be loaded. Slow: call it off the GUI thread.
    static std::shared_ptr<CampaignManager> loadForEdition(const std::shared_ptr<IndexObject>& entry);
    // Opens the entry's campaign in a new screen pushed on the navigator: the busy
    // overlay covers the window while the campaign loads on the pool. The application
    // makes it the navigator's campaign opener.
    static void openCampaign(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                             const std::shared_ptr<IndexObject>& entry);

    // A screen on a campaign of the account loaded for edition (loadForEdition).
    CampaignsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                            std::shared_ptr<CampaignManager> campaign, QObject* parent = nullptr);
    // Without a navigator (the screen's own tests).
    explicit CampaignsViewController(std::shared_ptr<CampaignManager> campaign,
                                     std::shared_ptr<StoreManager> store = nullptr, QObject* parent = nullptr);
    ~CampaignsViewController() override;

    const std::shared_ptr<CampaignManager>& campaignManager() const { return m_campaign; }
    // The account the screen was opened in; null for a screen made without one.
    const std::shared_ptr<const AccountContext>& accountContext() const { return m_context; }
    CampaignLeftMenu* leftMenu() const { return m_leftMenu; }
    CampaignLeftInfoPanelViewController* infoPanel() const { return m_infoPanel; }
    QWidget* leftInfoPanelView() const { return m_leftInfoPanelView; }
    // The link to the campaign's support popin, over the foot of the menu's column.
    QPushButton* supportButton() const { return m_supportButton; }
    const std::shared_ptr<CampaignRightViewController>& currentController() const { return m_currentController; }

    // Puts the page in the content panel in place of the page shown.
    void show(const std::shared_ptr<CampaignRightViewController>& page);
    // Runs the menu rules again, then goes to the page of that ShownPages flag.
    void goTo(qint64 flag);
    void reloadLeftInfoPanel();
    // The page area; empty before the view is made.
    QRect getFrameForVC() const;

    // CampaignCreationDelegate.
    void didChangeValidation() override;
    void refreshMenu() override;
    void switchMenuDisplay() override;
    void setSubItemWithCode(quint32 code, bool seeable) override;

    // CampaignLeftMenuDelegate.
    bool canAskItemViewController(const CampaignWizardMenuItem* item) override;
    void didExitForNewItem(const CampaignWizardMenuItem* item, Callback accepted) override;
    void didAskItemViewController(CampaignLeftMenuItem* button) override;

    // The screen on the main window.
    bool offersSave() const override { return true; }
    // Saves through the campaign; `finished` runs on the GUI thread once the save ended,
    // or at once when the campaign refuses to save.
    void save(Callback finished) override;
    // Before the window lets the screen go (and drops it, page and all): the page shown
    // keeps what it holds first, then the navigation goes on.
    void viewCouldDisappear(Callback success, Callback fail) override;
    // The screen is left: the page shown saves what it holds, then the campaign closes.
    void willBeLeft() override;
    // Saves the campaign and releases the screen's hold on it; `closed` runs on the pool
    // once done. While a save of this screen runs, the close waits for it.
    void closeCampaign(Callback closed = {});
    // The same, told whether the campaign was kept.
    void closeCampaignKept(std::function<void(bool kept)> closed);
    // Before a sign-out or a quit: the page shown keeps what it holds, the campaign is
    // saved and closed; a save that fails is reported through `failed`.
    void finish(Callback done, std::function<void(const QString&)> failed) override;
    QString title() const override;
    void viewDidAppear() override;
    void didResize() override;
    void windowWillMiniaturize() override;
    void windowDidDeminiaturize() override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setViewControllerWithItem(CampaignLeftMenuItem* button);
    void showItem(CampaignLeftMenuItem* button);
    void layoutPanels();
    void saveEnded();
    // The save made while the person works (see CampaignAutosave): false when none starts.
    bool autosave();
    // The campaign support popin, over the main window.
    void showSupport();

    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<StoreManager> m_store;
    QPointer<QWidget> m_screenView;
    QPointer<CampaignLeftMenu> m_leftMenu;
    QPointer<QWidget> m_leftInfoPanelView;
    QPointer<QWidget> m_contentPanel;
    QPointer<QWidget> m_placeholderPanel;
    QPointer<QPushButton> m_supportButton;
    CampaignLeftInfoPanelViewController* m_infoPanel = nullptr;
    std::shared_ptr<CampaignRightViewController> m_currentController;
    bool m_menuHidden = false;
    // The saves of this screen under way (its own and the autosave), in the order asked.
    int m_saving = 0;
    QPointer<CampaignAutosave> m_autosave;
    bool m_closeAfterSave = false;
    bool m_finished = false;
    // The page kept what it held for the navigation under way (viewCouldDisappear): the
    // departure that follows at once closes the campaign without asking it again.
    bool m_pageKept = false;
    std::function<void(bool kept)> m_closedAfterSave;
};
