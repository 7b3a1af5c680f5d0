/*
 * Switches the campaign's recipients page between two stacked views, the import sources and the
 * result grids, and keeps the campaign's counts and validity in step with its recipients. loadView
 * builds both views and connects them through handlers, so that neither view knows the other.
 * Moves to the grids go through readStoredFieldsThen, which waits for the stored fields before
 * anything is shown. Stored recipients are loaded asynchronously, with progress posted back to the
 * GUI thread. Callbacks that may arrive late test m_alive, through a weak pointer, before they
 * touch the page.
 */
#include "CampaignRecipientsViewController.h"

#include "ImportRecipientsViewController.h"
#include "RecipientsDatabaseRoad.h"
#include "RecipientsImporter.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "import/RememberedDatabaseConnections.h"
#include "lists/AddressCorrectionMemory.h"
#include "session/AccountContext.h"
#include "session/AccountSettings.h"
#include "session/StoreManager.h"
#include "session/UserInterfaceSettings.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/import/ImportResultPopin.h"
#include "ui/recipients/RecipientsAddressCorrection.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QStackedWidget>
#include <QVBoxLayout>

CampaignRecipientsViewController::CampaignRecipientsViewController(const std::shared_ptr<StoreManager>& store,
                                                                   const std::shared_ptr<CampaignManager>& campaign,
                                                                   Screen* container, bool isSendA)
    : CampaignRightViewController(store, campaign, container, isSendA)
{
}

QString CampaignRecipientsViewController::sectionTitle() const
{
    return Strings::text(QStringLiteral("UcCampManage_CampRecipients"));
}

// Builds both views at once and leaves the sources in front; loadRecipients or didNavigate moves
// to the grids later. m_stack stays null until this has run, which is why isShowingResult and
// changeDestiView test it.
QWidget* CampaignRecipientsViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("recipientsPage"));
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(view);
    layout->addWidget(m_stack);
    const auto campaign = this->campaign();
    takeOpeningFields(campaign);
    m_source = new ImportRecipientsViewController(campaign, pageNavigator(), m_stack);
    m_result = new RecipientsResultView(campaign, m_stack);
    m_stack->addWidget(m_source);
    m_stack->addWidget(m_result);
    m_stack->setCurrentWidget(m_source);
    // The counts are captured by value because the offer runs later, once the stored fields have
    // been read and the grids are shown. recipientsChanged comes first, so that the menu and the
    // left panel follow the import without waiting for that reading.
    m_source->setHandOver([this](const addressrows::Counts& counts) {
        recipientsChanged();
        // After an import what it left out is told, then the analysis of the recipients
        // is offered, over the result.
        changeDestiView(false, [this, counts] { offerAfterImport(counts); });
    });
    // Imports and exports show their progress in the task area of the account's window.
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        if (const auto& context = screen->accountContext()) {
            m_result->setTaskNotifications(context->taskNotifications);
            m_source->setTaskNotifications(context->taskNotifications);
        }
    m_result->setChangeHandler([this] { recipientsChanged(); });
    m_result->setResetHandler([this] { changeDestiView(true); });
    if (const auto store = this->store()) {
        // The prompts are kept by the result view, so they hold the store weakly and lock it at
        // each question instead of prolonging its life.
        const std::weak_ptr<StoreManager> weakStore = store;
        RecipientsResultView::Prompts prompts;
        prompts.offersAnalysis = [weakStore] { return AccountSettings::asksToAnalyseRecipients(weakStore.lock()); };
        // The sense is turned round here: the prompt reports "do not ask", while the setting
        // stores "asks". A ticked box (true) is therefore stored as false.
        prompts.setDoNotAskAnalysis = [weakStore](bool doNotAsk) {
            AccountSettings::setAsksToAnalyseRecipients(weakStore.lock(), !doNotAsk);
        };
        prompts.offersCorrection = [weakStore] {
            return UserInterfaceSettings::asks(weakStore.lock(), UserInterfaceSettings::Prompt::CorrectRecipients);
        };
        prompts.stopOfferingCorrection = [weakStore] {
            UserInterfaceSettings::setAsks(weakStore.lock(), UserInterfaceSettings::Prompt::CorrectRecipients, false);
        };
        m_result->setPrompts(std::move(prompts));
    }
    // An address changed by hand may be kept in the account's table of corrections.
    if (const auto store = this->store()) {
        // The failure notice can come after the page is gone. The guarded pointer then reads null,
        // the navigator is null as well, and nothing is shown.
        const QPointer<CampaignRecipientsViewController> page(this);
        m_result->addressCorrection()->setMemory(AddressCorrectionMemory::inRepository(
            store->mainMetadata(), store->mainRepository(),
            [page](const QString& email, const QString& correction, const QString& file) {
                Navigator* navigator = page ? page->pageNavigator() : nullptr;
                if (!navigator)
                    return;
                navigator->showPopin(PopinContentController::create<ChoicePopinController>(
                    QString(),
                    StorageFailure::failureText(QStringLiteral("UcListContacts_CorrectionNotSaved"),
                                                {email, correction}, file),
                    Strings::text(QStringLiteral("UcGeneral_OK")), QString(), -1, ChoicePopinController::Delegate(),
                    QVariant(), false));
            }));
    }
    // Going back changes the current view directly, without reading the stored fields or reloading
    // the grids, since nothing was imported in between.
    m_source->setBackHandler([this] { m_stack->setCurrentWidget(m_result); });
    m_result->setImportHandler([this] { changeDestiView(true); });
    m_source->setManualEntryHandler([this] { manualEntry(); });
    if (Navigator* navigator = pageNavigator()) {
        const auto store = this->store();
        // Without a navigator no starter is set, and the database entry of the import menu stays
        // hidden. Without a store the starter gets a null pointer in place of the remembered
        // connections.
        m_source->setDatabaseStarter(recipientsdatabase::starter(
            *navigator, campaign,
            {store ? std::make_shared<RememberedDatabaseConnections>(store->mainLocal()) : nullptr, {}}));
    }
    return view;
}

void CampaignRecipientsViewController::takeOpeningFields(const std::shared_ptr<CampaignManager>& campaign)
{
    if (!campaign || !campaign->repository())
        return;
    // The fields stored in the campaign database, read off the GUI thread. Fields an
    // import or a change settled meanwhile are newer: those stay.
    const auto before = campaign->recipientFields();
    // The fields as they stood at the call travel with the work. The result is taken only if the
    // campaign's fields still equal them: if an import has settled other fields during the
    // reading, the comparison fails and the older result is dropped.
    runInBackground([campaign, before] {
        auto fields = recipientsimport::storedFields(*campaign);
        // The campaign is let go of on the GUI thread, as it was taken.
        runOnMainThreadAsync([campaign, before, fields = std::move(fields)]() mutable {
            if (campaign->recipientFields() == before)
                campaign->recipientFields() = std::move(fields);
        });
    });
}

bool CampaignRecipientsViewController::isShowingResult() const
{
    return m_stack && m_stack->currentWidget() == m_result;
}

// Excluded recipients count too, so a campaign that holds nothing but exclusions still shows its
// grids. Until the recipients are loaded the answer is false, whatever counts the metadata holds.
bool CampaignRecipientsViewController::campaignHasRecipients() const
{
    const auto campaign = this->campaign();
    return campaign && campaign->isRecipientsLoaded() &&
           (!campaign->recipientObjects().isEmpty() || !campaign->recipientExcludeObjects().isEmpty());
}

void CampaignRecipientsViewController::viewWillAppear()
{
    // Called before loadRecipients, which uses m_source without a null test and so needs the
    // widgets that loadView creates.
    view();
    loadRecipients();
}

void CampaignRecipientsViewController::didNavigate()
{
    view();
    if (campaignHasRecipients() && !isShowingResult())
        changeDestiView(false);
}

// fromResult names the view being left and must match the one in front; otherwise the call does
// nothing and shown is not run. With the grids already in front, changeDestiView(false) therefore
// has no effect.
void CampaignRecipientsViewController::changeDestiView(bool fromResult, std::function<void()> shown)
{
    if (!m_stack || fromResult != isShowingResult())
        return;
    if (fromResult) {
        m_source->lockView(false);
        // The way back to the grids is offered only when they have something to show; after a
        // reset that emptied the campaign the button is hidden.
        m_source->setShowBackView(campaignHasRecipients());
        m_stack->setCurrentWidget(m_source);
        return;
    }
    readStoredFieldsThen([this, shown = std::move(shown)] {
        m_source->setShowBackView(true);
        // Reloaded after the fields are there and before the view comes to the front, so that the
        // grids open with the current columns and recipients. shown runs last because it may put a
        // popin over them.
        m_result->reload();
        m_stack->setCurrentWidget(m_result);
        if (shown)
            shown();
    });
}

// Unlike changeDestiView, this tests neither which view is in front nor whether the campaign has
// recipients: an empty campaign must also reach the grids to receive its first typed address.
void CampaignRecipientsViewController::manualEntry()
{
    if (!m_stack)
        return;
    readStoredFieldsThen([this] {
        m_source->lockView(false);
        m_source->setShowBackView(true);
        m_result->reload();
        m_stack->setCurrentWidget(m_result);
        m_result->startManualEntry();
    });
}

void CampaignRecipientsViewController::readStoredFieldsThen(std::function<void()> then)
{
    // The fields stored in the campaign database, read off the GUI thread; the campaign
    // takes them, and the result view shows them, once they are there.
    const std::weak_ptr<bool> alive = m_alive;
    recipientsimport::takeStoredFieldsThen(campaign(), std::nullopt, [alive, then = std::move(then)] {
        if (!alive.expired())
            then();
    });
}

void CampaignRecipientsViewController::offerAfterImport(const addressrows::Counts& counts)
{
    // With nothing left out there is nothing to tell, and the analysis is offered straight away.
    // Otherwise it waits for the answer to the result popin, so that the two never ask at once.
    if (!counts.leftSomethingOut()) {
        m_result->showPopUpAnalyse();
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    m_importResultPopin = ImportResultPopin::make(counts, [this, alive](ChoicePopinController*) {
        if (!alive.expired())
            m_result->showPopUpAnalyse();
    });
    m_importResultPopin->setObjectName(QStringLiteral("recipientsImportResultPopin"));
    PopinContentSupport::display(m_importResultPopin);
}

void CampaignRecipientsViewController::recipientsChanged()
{
    const auto campaign = this->campaign();
    if (!campaign || !campaign->metadata())
        return;
    campaign->metadata()->setCount(campaign->recipientObjects().size());
    campaign->metadata()->setExcludeCount(campaign->recipientExcludeObjects().size());
    // Validity follows the included recipients alone: with 0 included and 12 excluded the grids
    // show, but the page is not valid.
    setIsValid(!campaign->recipientObjects().isEmpty());
    // The left information panel shows the new count.
    if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
        screen->reloadLeftInfoPanel();
    if (delegate())
        delegate()->refreshMenu();
}

// Recipients already in memory go straight to the grids. Otherwise the counts in the metadata
// decide whether a load is worth starting, and a load already running, or a source view locked by
// an import, is left alone.
void CampaignRecipientsViewController::loadRecipients()
{
    const auto campaign = this->campaign();
    if (!campaign)
        return;
    if (campaign->isRecipientsLoaded()) {
        if (campaignHasRecipients() && !isShowingResult())
            changeDestiView(false);
        return;
    }
    const auto metadata = campaign->metadata();
    const qint64 count = metadata ? metadata->Count() : 0;
    const qint64 excluded = metadata ? metadata->ExcludeCount() : 0;
    // A campaign without stored recipients stays on the sources.
    if (count <= 0 && excluded <= 0)
        return;
    if (campaign->isRecipientsLoading() || m_source->isLocked())
        return;
    // Must come before loadingTask() is read below, as this call creates the notification that the
    // completion closure keeps.
    m_source->didBeginLoadingView();
    m_lastPercent = 0;
    const std::weak_ptr<bool> alive = m_alive;
    const QPointer<CampaignRecipientsViewController> page(this);
    // The load's notice ends with the load, even when the page went meanwhile.
    const std::shared_ptr<Notification> task = m_source->loadingTask();
    // The percentage is read and written on the loader's thread; the source view gets
    // one step at a time, in order.
    auto lastPercent = std::make_shared<std::atomic<int>>(0);
    campaign->loadRecipientsAsyncWithProgress(
        [page, alive, lastPercent, metadata](float fraction) {
            if (!metadata || !metadata->value(QStringLiteral("Count")).isValid())
                return;
            // Fractions of 0.421 and 0.428 both give 42, so the second is dropped and the GUI
            // thread receives at most one call per change of percentage. The starting value of 0
            // also drops the reports below one percent.
            const int percent = int(100.0f * fraction);
            if (percent == lastPercent->exchange(percent))
                return;
            QV_LOG_VERBOSE("Load progress : %1", fraction);
            // Not waited for: the loader reports from inside the campaign database's
            // queue, and a main thread that reads that database meanwhile would wait
            // for the queue while the queue waited for it.
            runOnMainThreadAsync([page, alive, fraction, percent] {
                if (alive.expired() || !page)
                    return;
                page->m_source->didProgressLoadingView(fraction);
                page->m_lastPercent = percent;
            });
        },
        [page, alive, task] {
            QV_LOG_INFO("Load complete");
            runOnMainThreadAsync([page, alive, task] {
                // The task was captured on its own for this case: with the page gone, its
                // notification could no longer be reached through m_source and would stay open.
                if (alive.expired() || !page) {
                    ImportRecipientsViewController::endLoadingTask(task);
                    return;
                }
                // Ends the notification and unlocks the sources before the switch, so that they
                // are usable again when the user comes back to them.
                page->m_source->didEndLoadingView();
                if (page->campaignHasRecipients())
                    page->changeDestiView(false);
                page->setIsValid(true);
            });
        });
}

void registerRecipientsPage()
{
    CampaignPageRegistry::registerPage<CampaignRecipientsViewController>({WizardPage::Recipients});
}
