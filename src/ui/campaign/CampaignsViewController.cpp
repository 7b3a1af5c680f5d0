#include "CampaignsViewController.h"

#include "CampaignAutosave.h"

#include "CampaignLeftInfoPanelViewController.h"
#include "CampaignLeftMenuItem.h"
#include "CampaignWizardInputs.h"
#include "CampaignWizardMenu.h"
#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "ui/kit/LockScreenView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include "session/StoreManager.h"
#include "ui/shell/popins/SupportPopinController.h"

#include <QEvent>
#include <QPushButton>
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
    auto campaign = CampaignEntries::loadBy(entry, retainer());
    if (!campaign)
        return campaign;
    campaign->migrateHtmlContents();
    // The pages offer the recipient fields as merge tags from the campaign's list: read
    // here, with the rest, rather than by each page on the GUI thread.
    if (campaign->recipientFields().isEmpty() && campaign->repository())
        campaign->recipientFields() = campaign->repository()->recipientFields();
    return campaign;
}

void CampaignsViewController::openCampaign(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                                           const std::shared_ptr<IndexObject>& entry)
{
    if (!entry)
        return;
    QPointer<LockScreenView> overlay;
    if (QWidget* window = navigator.windowContent()) {
        overlay = new LockScreenView(window->rect(), window);
        overlay->show();
        overlay->raise();
    }
    // Loading reads the campaign's databases and the migration rewrites both messages'
    // HTML: the GUI thread stays free meanwhile.
    Navigator* const target = &navigator;
    runInBackground([entry, overlay, target, context] {
        const std::shared_ptr<CampaignManager> campaign = loadForEdition(entry);
        // The cause is looked for here, off the GUI thread: the disk and the folder; when
        // neither is at fault, what is left is the campaign's own files, damaged or gone.
        QString failure;
        if (!campaign) {
            const QString folder = FileSystem::objectFolder(
                DataKind::Campaigns, context ? context->accountID : QString(), CampaignEntries::uidOf(entry));
            StorageFailure::Cause cause = StorageFailure::causeOf(Error(), folder);
            if (cause == StorageFailure::Cause::Unknown)
                cause = StorageFailure::Cause::FileDamaged;
            failure = Strings::text(QStringLiteral("UcCampManage_OpenFailed")).arg(StorageFailure::text(cause, folder));
        }
        runOnMainThreadAsync([entry, campaign, failure, overlay, target, context] {
            delete overlay.data();
            if (!campaign) {
                QV_LOG_ERROR("The campaign %1 could not be opened", CampaignEntries::uidOf(entry));
                // Said over the window where the campaign was asked for, as the campaigns list does.
                target->showPopin(PopinContentController::create<ChoicePopinController>(
                    Strings::text(QStringLiteral("UcCampManage_ErrorTitle")), failure,
                    Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                    QVariant(), false));
                return;
            }
            target->push(std::make_shared<CampaignsViewController>(*target, context, campaign), true);
        });
    });
}

CampaignsViewController::CampaignsViewController(Navigator& navigator, std::shared_ptr<const AccountContext> context,
                                                 std::shared_ptr<CampaignManager> campaign, QObject* parent)
    : Screen(navigator, parent)
    , m_campaign(std::move(campaign))
    , m_context(std::move(context))
    , m_store(m_context ? m_context->storeManager : nullptr)
{
}

CampaignsViewController::CampaignsViewController(std::shared_ptr<CampaignManager> campaign,
                                                 std::shared_ptr<StoreManager> store, QObject* parent)
    : Screen(parent)
    , m_campaign(std::move(campaign))
    , m_store(std::move(store))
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
    m_autosave = new CampaignAutosave(
        view, [this] { return autosave(); }, view);
    m_leftMenu = new CampaignLeftMenu(view);
    m_leftMenu->setObjectName(QStringLiteral("leftMenu"));
    m_leftInfoPanelView = new QWidget(view);
    m_leftInfoPanelView->setObjectName(QStringLiteral("leftInfoPanelView"));
    m_placeholderPanel = new QWidget(view);
    m_placeholderPanel->setObjectName(QStringLiteral("contentPanel"));
    m_contentPanel = m_placeholderPanel;
    // The support toolbox of the campaign (identifier, statistics rebuild, archive).
    m_supportButton = new QPushButton(Strings::text(QStringLiteral("UcCampMain_Support")), view);
    m_supportButton->setObjectName(QStringLiteral("campaignSupport"));
    m_supportButton->setFlat(true);
    m_supportButton->setCursor(Qt::PointingHandCursor);
    m_supportButton->setStyleSheet(QStringLiteral("QPushButton { color: #7a7a7a; border: none; font-size: 11px; "
                                                  "text-align: left; } QPushButton:hover { color: #2f9bd6; }"));
    connect(m_supportButton, &QPushButton::clicked, this, [this] { showSupport(); });
    layoutPanels();
    m_leftMenu->setDelegate(this);
    m_leftMenu->loadWithStoreManager(m_store, m_campaign, this);
    return view;
}

bool CampaignsViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_screenView)
        layoutPanels();
    return Screen::eventFilter(watched, event);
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
    // Over the foot of the menu's column, above the information panel.
    if (m_supportButton) {
        m_supportButton->setGeometry(14, height - infoHeight - SupportLinkHeight - 6, LeftColumnWidth - 28,
                                     SupportLinkHeight);
        m_supportButton->setVisible(!m_menuHidden);
        m_supportButton->raise();
    }
}

void CampaignsViewController::showSupport()
{
    if (!m_campaign || !m_campaign->metadata())
        return;
    SupportPopinController::Account account;
    account.campaignsFolder = m_store ? m_store->pathForCampaigns() : QString();
    if (Navigator* navigator = this->navigator();
        navigator && navigator->canOpen(Navigator::Destination::RebuildStatistics)) {
        account.rebuildStatistics = [navigator,
                                     name = m_campaign->metadata()->DisplayName()](const QString& campaignId) {
            navigator->open(Navigator::Destination::RebuildStatistics,
                            Navigator::RebuildStatisticsRequest{campaignId, name});
        };
    }
    SupportPopinController::displayWithCampaignName(m_campaign->metadata()->DisplayName(), m_campaign->indexKey(),
                                                    std::move(account));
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
    // The support link sits over the menu's foot: above it on every page.
    if (m_supportButton)
        m_supportButton->raise();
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
    // The link goes with the menu's column: a full-width page has no foot to hold it.
    if (m_supportButton)
        m_supportButton->setVisible(!m_menuHidden);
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
        // Read as the menu's rules read them: a click while the recipients still load
        // is not sent to their page.
        const qint64 entries = CampaignWizardInputs::entryCount(
            m_campaign->isRecipientsLoaded(), m_campaign->recipientObjects().size(), metadata->Count());
        const qint64 count = metadata->Count();
        const bool lacksRecipients = split == 0 ? (entries == 0 && count == 0) : entries <= 2;
        if (sub && (sub->item()->flag() & MessagePagesMask) && lacksRecipients)
            return m_leftMenu->forceButtonFired(recipients);
        const qint64 flag = button->item()->flag();
        const bool afterRecipients =
            flag & (wizardPageFlag(WizardPage::SplitTest) | wizardPageFlag(WizardPage::Preview));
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

void CampaignsViewController::save(Callback finished)
{
    const auto done = [finished] {
        if (finished)
            finished();
    };
    // A save asked while the screen's own autosave writes comes after it, with what was
    // typed since.
    if (!m_campaign)
        return done();
    if (m_currentController)
        m_currentController->forceViewWillDisappear();
    QPointer<CampaignsViewController> self(this);
    ++m_saving;
    const bool started = m_campaign->saveCampaignWithComplete([self, done] {
        runOnMainThreadAsync([self, done] {
            if (self)
                self->saveEnded();
            done();
        });
    });
    if (!started) {
        // Refused (already released or outdated): nothing will call back.
        saveEnded();
        done();
    }
}

bool CampaignsViewController::autosave()
{
    // The person's own save (or the close's) comes first; a campaign being closed or
    // sent is saved by that road.
    if (!m_campaign || m_saving > 0 || m_finished || m_closeAfterSave)
        return false;
    // Recipients that an import or a load is still adding are saved once they are all in.
    if (m_campaign->importRecipients() || m_campaign->isRecipientsLoading())
        return false;
    // A page with writes of its own is kept by leaving it; the save waits till then.
    if (m_currentController && !m_currentController->letsTheCampaignBeSavedWhileShown())
        return false;
    ++m_saving;
    const QPointer<CampaignsViewController> self(this);
    const bool started = m_campaign->saveCampaignQuietly([self] {
        runOnMainThreadAsync([self] {
            if (self)
                self->saveEnded();
        });
    });
    if (!started)
        --m_saving;
    return started;
}

void CampaignsViewController::saveEnded()
{
    if (m_saving > 0)
        --m_saving;
    if (m_saving == 0 && m_closeAfterSave) {
        m_closeAfterSave = false;
        closeCampaignKept(std::move(m_closedAfterSave));
    }
}

void CampaignsViewController::viewCouldDisappear(Callback success, Callback fail)
{
    (void)fail;
    if (m_finished || !m_currentController) {
        if (success)
            success();
        return;
    }
    const QPointer<CampaignsViewController> self(this);
    m_currentController->disappearThen([self, success] {
        if (self)
            self->m_pageKept = true;
        if (success)
            success();
        // Only the departure that success made at once may skip the page: when the window
        // did not go, a later departure asks the page again.
        if (self)
            self->m_pageKept = false;
    });
}

void CampaignsViewController::willBeLeft()
{
    if (m_finished)
        return;
    if (std::exchange(m_pageKept, false) || !m_currentController)
        return closeCampaign();
    // The campaign closes once the page has kept its message; when the screen went in the
    // meantime, the campaign is released all the same.
    const QPointer<CampaignsViewController> self(this);
    m_currentController->disappearThen([self, campaign = m_campaign] {
        if (self)
            self->closeCampaign();
        else if (campaign)
            campaign->closeCampaignBy(retainer(), std::function<void()>());
    });
}

void CampaignsViewController::closeCampaign(Callback closed)
{
    closeCampaignKept([closed = std::move(closed)](bool) {
        if (closed)
            closed();
    });
}

void CampaignsViewController::closeCampaignKept(std::function<void(bool kept)> closed)
{
    if (!m_campaign) {
        if (closed)
            closed(true);
        return;
    }
    // A close during this screen's own save would be refused and leave the campaign held
    // for good: it runs once the save ended.
    if (m_saving > 0) {
        m_closeAfterSave = true;
        m_closedAfterSave = std::move(closed);
        return;
    }
    m_campaign->closeCampaignBy(retainer(), std::move(closed));
}

void CampaignsViewController::finish(Callback done, std::function<void(const QString&)> failed)
{
    if (m_finished) {
        if (done)
            done();
        return;
    }
    const QPointer<CampaignsViewController> self(this);
    const QString name = title().trimmed();
    const QString folder = m_campaign ? m_campaign->campaignPath() : QString();
    const auto close = [self, done, failed, name, folder] {
        if (!self) {
            if (done)
                done();
            return;
        }
        self->closeCampaignKept([self, done, failed, name, folder](bool kept) {
            runOnMainThreadAsync([self, done, failed, name, folder, kept] {
                if (!kept) {
                    if (failed)
                        failed(
                            StorageFailure::failureText(QStringLiteral("UcCampMain_NotSavedOnClose"), {name}, folder));
                    return;
                }
                if (self)
                    self->m_finished = true;
                if (done)
                    done();
            });
        });
    };
    // The page shown keeps its message (the builder records it in the background) before
    // the campaign is saved and closed.
    if (!m_currentController)
        return close();
    m_currentController->disappearThen(close);
}

QString CampaignsViewController::title() const
{
    const std::shared_ptr<CampaignMetadata> metadata = m_campaign ? m_campaign->metadata() : nullptr;
    const QString name = metadata ? metadata->DisplayName() : QString();
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

void CampaignsViewController::viewDidAppear()
{
    Screen::viewDidAppear();
    if (m_infoPanel || !m_leftInfoPanelView)
        return;
    m_infoPanel = new CampaignLeftInfoPanelViewController(m_campaign, m_context ? m_context->clock : nullptr, this);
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
