#include "CampaignsViewController.h"

#include "CampaignLeftInfoPanelViewController.h"
#include "CampaignLeftMenuItem.h"
#include "CampaignWizardMenu.h"
#include "account/Session.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "storage/IndexObject.h"
#include "ui/kit/LockScreenView.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QEvent>
#include <QWidget>

namespace {

// The message pages of both messages.
constexpr qint64 MessagePagesMask = 0xFFFF0;

} // namespace

QString CampaignsViewController::retainer()
{
    return QStringLiteral("CampaignsViewController");
}

std::shared_ptr<CampaignManager> CampaignsViewController::loadForEdition(const std::shared_ptr<IndexObject>& entry)
{
    if (!entry)
        return nullptr;
    auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(retainer()));
    if (campaign)
        campaign->migrateHtmlContents();
    return campaign;
}

void CampaignsViewController::openCampaign(const std::shared_ptr<IndexObject>& entry)
{
    if (!entry)
        return;
    TarvonelWindowController* controller = TarvonelWindowController::sharedWindowController();
    QPointer<LockScreenView> overlay;
    if (controller && controller->isWindowLoaded()) {
        QWidget* window = controller->window();
        overlay = new LockScreenView(window->rect(), window);
        overlay->show();
        overlay->raise();
    }
    // Loading reads the campaign's databases and the migration rewrites both messages'
    // HTML: the GUI thread stays free meanwhile.
    runInBackground([entry, overlay] {
        const std::shared_ptr<CampaignManager> campaign = loadForEdition(entry);
        runOnMainThreadAsync([entry, campaign, overlay] {
            delete overlay.data();
            if (!campaign) {
                QV_LOG_ERROR("The campaign %1 could not be opened", entry->uid());
                return;
            }
            auto screen = std::make_shared<CampaignsViewController>(campaign, Session::storeManager());
            if (TarvonelWindowController* window = TarvonelWindowController::sharedWindowController())
                window->stackViewController(screen, true);
            else
                screen->closeCampaign();
        });
    });
}

CampaignsViewController::CampaignsViewController(std::shared_ptr<CampaignManager> campaign,
    std::shared_ptr<StoreManager> store, QObject* parent)
    : TarvonelViewController(parent), m_campaign(std::move(campaign)), m_store(std::move(store))
{
}

CampaignsViewController::~CampaignsViewController()
{
    if (m_currentController)
        m_currentController->setDelegate(nullptr);
    m_currentController.reset();
    // The menu keeps the pages: they go before the screen's view.
    delete m_leftMenu.data();
}

QWidget* CampaignsViewController::loadView()
{
    auto* view = new QWidget;
    view->resize(1024, 628);
    m_screenView = view;
    view->installEventFilter(this);
    m_leftMenu = new CampaignLeftMenu(view);
    m_leftMenu->setObjectName(QStringLiteral("leftMenu"));
    m_leftInfoPanelView = new QWidget(view);
    m_leftInfoPanelView->setObjectName(QStringLiteral("leftInfoPanelView"));
    m_placeholderPanel = new QWidget(view);
    m_placeholderPanel->setObjectName(QStringLiteral("contentPanel"));
    m_contentPanel = m_placeholderPanel;
    layoutPanels();
    m_leftMenu->setDelegate(this);
    m_leftMenu->loadWithStoreManager(m_store, m_campaign, this);
    return view;
}

bool CampaignsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screenView && event->type() == QEvent::Resize)
        layoutPanels();
    return TarvonelViewController::eventFilter(watched, event);
}

void CampaignsViewController::layoutPanels()
{
    QWidget* screen = m_screenView;
    if (!screen || !m_leftMenu)
        return;
    const int height = screen->height();
    const int infoHeight = CampaignLeftInfoPanelViewController::Height;
    m_leftMenu->setGeometry(0, 0, LeftColumnWidth, std::max(0, height - infoHeight));
    m_leftInfoPanelView->setGeometry(0, height - infoHeight, LeftColumnWidth, infoHeight);
    if (m_contentPanel)
        m_contentPanel->setGeometry(getFrameForVC());
    m_leftMenu->raise();
    if (m_leftMenu->arrow())
        m_leftMenu->arrow()->raise();
}

QRect CampaignsViewController::getFrameForVC() const
{
    if (!m_contentPanel || !m_contentPanel->parentWidget())
        return {};
    const QWidget* screen = m_contentPanel->parentWidget();
    return m_menuHidden ? QRect(0, 0, screen->width(), screen->height())
                        : QRect(LeftColumnWidth, 0, screen->width() - LeftColumnWidth, screen->height());
}

void CampaignsViewController::show(const std::shared_ptr<CampaignRightViewController>& page)
{
    if (!page || page == m_currentController)
        return;
    if (m_currentController)
        m_currentController->viewWillDisappear();
    page->setDelegate(this);
    QWidget* pageView = page->view();
    if (!pageView) {
        QV_LOG_ERROR("CampaignsViewController LA VUE N'EST PAS INITIALISEE ?");
        return;
    }
    const QRect frame = getFrameForVC();
    m_currentController = page;
    QWidget* previous = m_contentPanel;
    pageView->setParent(m_screenView);
    pageView->setGeometry(frame);
    m_contentPanel = pageView;
    if (previous && previous != pageView)
        previous->hide();
    page->viewWillAppear();
    pageView->show();
    m_leftMenu->raise();
    if (m_leftMenu->arrow())
        m_leftMenu->arrow()->raise();
    page->viewDidAppear();
}

void CampaignsViewController::goTo(qint64 flag)
{
    if (m_leftMenu)
        m_leftMenu->reloadAndGoTo(flag);
}

void CampaignsViewController::refreshMenu()
{
    if (m_leftMenu)
        m_leftMenu->reload();
}

void CampaignsViewController::didChangeValidation()
{
    refreshMenu();
}

void CampaignsViewController::reloadLeftInfoPanel()
{
    if (m_infoPanel)
        m_infoPanel->reload();
}

void CampaignsViewController::switchMenuDisplay()
{
    if (!m_leftMenu)
        return;
    m_menuHidden = !m_menuHidden;
    m_leftMenu->setHidden(m_menuHidden);
    m_leftInfoPanelView->setHidden(m_menuHidden);
    if (m_leftMenu->arrow() && m_leftMenu->arrow()->parentWidget() != m_leftMenu)
        m_leftMenu->arrow()->setHidden(m_menuHidden);
    if (m_contentPanel)
        m_contentPanel->setGeometry(getFrameForVC());
    if (m_currentController)
        m_currentController->didResize();
}

void CampaignsViewController::setSubItemWithCode(quint32 code, bool seeable)
{
    if (m_leftMenu)
        m_leftMenu->setSubItemWithCode(code, seeable);
}

bool CampaignsViewController::canAskItemViewController(const CampaignWizardMenuItem* item)
{
    return !m_currentController || m_currentController->canGoToItem(item);
}

void CampaignsViewController::didExitForNewItem(const CampaignWizardMenuItem* item, Callback accepted)
{
    if (!m_currentController) {
        if (accepted)
            accepted();
        return;
    }
    m_currentController->exitForItem(item, [accepted] {
        if (accepted)
            accepted();
    });
}

void CampaignsViewController::didAskItemViewController(CampaignLeftMenuItem* button)
{
    setViewControllerWithItem(button);
}

// Message pages need recipients first, and so do the split test and the preview once
// the user has gone past the recipients page: the recipients page is shown instead.
void CampaignsViewController::setViewControllerWithItem(CampaignLeftMenuItem* button)
{
    if (!button)
        return;
    const std::shared_ptr<CampaignMetadata> metadata = m_campaign ? m_campaign->metadata() : nullptr;
    CampaignLeftMenuItem* recipients = m_leftMenu->campaignLeftMenuItemForFlag(wizardPageFlag(WizardPage::Recipients));
    if (metadata && recipients && button != recipients) {
        CampaignLeftMenuSubItem* sub = button->selectedSubItem();
        const qint64 split = metadata->SplitMessageKind();
        const qint64 entries = m_campaign->recipientObjects().size();
        const qint64 count = metadata->Count();
        const bool lacksRecipients = split == 0 ? (entries == 0 && count == 0) : entries <= 2;
        if (sub && (sub->item()->flag() & MessagePagesMask) && lacksRecipients)
            return m_leftMenu->forceButtonFired(recipients);
        const qint64 flag = button->item()->flag();
        const bool afterRecipients = flag & (wizardPageFlag(WizardPage::SplitTest) | wizardPageFlag(WizardPage::Preview));
        if (!sub && entries == 0 && afterRecipients && metadata->ShownPages() != wizardPageFlag(WizardPage::Recipients))
            return m_leftMenu->forceButtonFired(recipients);
    }
    showItem(button);
}

void CampaignsViewController::showItem(CampaignLeftMenuItem* button)
{
    const QString itemTitle = button->item()->title();
    QV_LOG_DEBUG("_showItem - IN for %1", itemTitle);
    CampaignLeftMenuSubItem* sub = button->selectedSubItem();
    if (m_campaign) {
        m_campaign->shownPagesSetTag(button->item()->flag(), true);
        if (sub)
            m_campaign->shownPagesSetTag(sub->item()->flag(), true);
    }
    const std::shared_ptr<CampaignRightViewController> page = button->viewController(m_store, m_campaign, this);
    if (page) {
        page->setDelegate(this);
        page->didNavigate();
        show(page);
    }
    m_leftMenu->reload();
    QV_LOG_DEBUG("_showItem - OUT for %1", itemTitle);
}

void CampaignsViewController::saveCampaign(Callback finished)
{
    const auto done = [finished] {
        if (finished)
            finished();
    };
    if (!m_campaign || m_saving)
        return done();
    if (m_currentController)
        m_currentController->forceViewWillDisappear();
    QPointer<CampaignsViewController> self(this);
    m_saving = true;
    const bool started = m_campaign->saveCampaignWithComplete([self, done] {
        runOnMainThreadSync([self, done] {
            if (self)
                self->saveEnded();
            done();
        });
    });
    if (!started) {
        // Refused (already released, saving or outdated): nothing will call back.
        saveEnded();
        done();
    }
}

void CampaignsViewController::saveEnded()
{
    m_saving = false;
    if (m_closeAfterSave) {
        m_closeAfterSave = false;
        closeCampaign(std::move(m_closedAfterSave));
    }
}

void CampaignsViewController::creationWillAbort()
{
    if (m_currentController)
        m_currentController->viewWillDisappear();
    closeCampaign();
}

void CampaignsViewController::closeCampaign(Callback closed)
{
    if (!m_campaign) {
        if (closed)
            closed();
        return;
    }
    // A close during this screen's own save would be refused and leave the campaign held
    // for good: it runs once the save ended.
    if (m_saving) {
        m_closeAfterSave = true;
        m_closedAfterSave = std::move(closed);
        return;
    }
    m_campaign->closeCampaignBy(retainer(), std::move(closed));
}

QString CampaignsViewController::title() const
{
    const std::shared_ptr<CampaignMetadata> metadata = m_campaign ? m_campaign->metadata() : nullptr;
    const QString name = metadata ? metadata->DisplayName() : QString();
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

void CampaignsViewController::viewDidAppear()
{
    TarvonelViewController::viewDidAppear();
    if (m_infoPanel || !m_leftInfoPanelView)
        return;
    m_infoPanel = new CampaignLeftInfoPanelViewController(m_campaign, this);
    m_infoPanel->view()->setParent(m_leftInfoPanelView);
    m_infoPanel->view()->move(0, 0);
    m_infoPanel->view()->show();
}

void CampaignsViewController::didResize()
{
    layoutPanels();
    if (m_currentController)
        m_currentController->didResize();
}

void CampaignsViewController::windowWillMiniaturize()
{
    if (m_currentController)
        m_currentController->windowWillMiniaturize();
}

void CampaignsViewController::windowDidDeminiaturize()
{
    if (m_currentController)
        m_currentController->windowDidDeminiaturize();
}
