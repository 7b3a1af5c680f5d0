// The result view's actions on the recipients as a whole: their analysis, the
// correction of the excluded addresses, and the reset.
#include "RecipientCorrectionSource.h"
#include "RecipientsAnalysis.h"
#include "RecipientsMoves.h"
#include "RecipientsReset.h"
#include "RecipientsResultView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "core/Strings.h"
#include "ui/kit/LockScreenView.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

// How often the offer after an import looks whether the grids have filled.
constexpr int kOfferPollMs = 100;

} // namespace

// Hands the popin to the m_showPopin callback. Without one nothing is displayed, though the
// caller's member still holds the controller.
void RecipientsResultView::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    if (m_showPopin)
        m_showPopin(popin);
}

// --- Analysis ------------------------------------------------------------------------

void RecipientsResultView::actionAnalyseRecipients()
{
    m_analysePopin = PopinContentController::create<ManagerAnalyseRecipientsPopinController>();
    m_analysePopin->setDelegate(this);
    showPopin(m_analysePopin);
}

// Offers the analysis without being asked for it. Nothing is offered when the offersAnalysis hook
// is missing or answers false, while an analysis runs, or when there is no included row. While the
// view is locked the method calls itself again every 100 ms, so the hook is asked anew at each try
// and the wait ends as soon as it answers false.
void RecipientsResultView::showPopUpAnalyse()
{
    if (!m_prompts.offersAnalysis || !m_prompts.offersAnalysis())
        return;
    // Shown once the grids have filled, never over the lock cover.
    if (isLocked()) {
        const std::weak_ptr<bool> alive = m_alive;
        QTimer::singleShot(kOfferPollMs, this, [this, alive] {
            if (!alive.expired())
                showPopUpAnalyse();
        });
        return;
    }
    if (m_analysis->isRunning() || m_included->rowCount() == 0)
        return;
    m_analysePopin = PopinContentController::create<ManagerAnalyseRecipientsPopinController>();
    m_analysePopin->setOffered(true);
    m_analysePopin->setDoNotAskAgain(false);
    m_analysePopin->setDelegate(this);
    showPopin(m_analysePopin);
}

// Starts the analysis and ties its callbacks to the popin that asked for it. They hold that popin
// weakly: once it is gone, progress is dropped and the end is reported by the view itself, with a
// popin of its own when the blocked lists could not be read.
void RecipientsResultView::analyseRecipients(const AddressAnalysis::Checks& checks)
{
    const std::weak_ptr<ManagerAnalyseRecipientsPopinController> popin = m_analysePopin;
    const bool started = m_analysis->start(
        checks,
        [popin](const AddressAnalysis::Counts& counts, float progress) {
            if (const auto shown = popin.lock())
                shown->progressAnalyse(counts, progress);
        },
        [this, popin](qsizetype excluded, int undecided, bool unread) {
            if (const auto shown = popin.lock()) {
                shown->setUndecidedDomains(undecided);
                if (unread)
                    shown->setBlockedListsUnread(m_analysis->blockedListsCause());
            } else if (unread) {
                showAnalysisFailure();
            }
            // Without a popin to ask for it, the grids show the moves at once.
            if (excluded > 0 && popin.expired())
                refreshTableWithReload();
            updateTitleBar();
        });
    // A start that is refused leaves the title bar as it is. A started one refreshes it now, and
    // the end callback does so again.
    if (started)
        updateTitleBar();
}

void RecipientsResultView::stopAnalyse()
{
    m_analysis->stop();
}

void RecipientsResultView::refreshTableWithReload()
{
    afterChange();
}

void RecipientsResultView::goToExclude()
{
    showExcluded(true);
}

void RecipientsResultView::doNotAskAgainChanged(bool doNotAsk)
{
    if (m_prompts.setDoNotAskAnalysis)
        m_prompts.setDoNotAskAnalysis(doNotAsk);
}

// --- Correction ----------------------------------------------------------------------

void RecipientsResultView::actionCorrectExcludeRecipients()
{
    m_correctionPopin = PopinContentController::create<CorrectExcludeRecipientsPopinController>();
    m_correctionPopin->setShowDoNotAskAgain(false);
    m_correctionPopin->setDelegate(this);
    showPopin(m_correctionPopin);
}

// Unlike actionCorrectExcludeRecipients(), which the user asks for, this one needs a yes from the
// offersCorrection hook and shows the "do not ask again" choice.
void RecipientsResultView::showPopUpCorrectExcludeRecipients()
{
    if (!m_prompts.offersCorrection || !m_prompts.offersCorrection())
        return;
    m_correctionPopin = PopinContentController::create<CorrectExcludeRecipientsPopinController>();
    m_correctionPopin->setShowDoNotAskAgain(true);
    m_correctionPopin->setDelegate(this);
    showPopin(m_correctionPopin);
}

void RecipientsResultView::didOkCorrection()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    // Opened once the question has finished closing.
    const std::weak_ptr<bool> alive = m_alive;
    // A delay of 0 runs the lambda on a later pass of the event loop. The sources are built here,
    // from the excluded recipients as they stand at the OK, not when the second popin opens.
    QTimer::singleShot(
        0, this, [this, alive, sources = RecipientCorrectionSource::of(campaign->recipientExcludeObjects())] {
            if (alive.expired())
                return;
            m_correctionAutoPopin = PopinContentController::create<CorrectionAutoContactsPopinController>(sources);
            m_correctionAutoPopin->setDelegate(this);
            showPopin(m_correctionAutoPopin);
        });
}

void RecipientsResultView::dontAskAgainForCorrection()
{
    if (m_prompts.stopOfferingCorrection)
        m_prompts.stopOfferingCorrection();
}

// Moves the corrected recipients back to the included ones, where includeRecipients() gives them
// "State" 0. Sources of another type than RecipientCorrectionSource are skipped. When nothing
// moves, for example because each recipient is bound to a send, the grids are left alone.
void RecipientsResultView::correctionIsApply(const CorrectionSources& corrected)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    recipientsmoves::Selection selection;
    for (const auto& source : corrected)
        if (const auto* recipient = dynamic_cast<const RecipientCorrectionSource*>(source.get()))
            selection.append(recipient->recipient());
    if (recipientsmoves::includeRecipients(*campaign, selection) > 0)
        afterChange();
}

// --- Reset ---------------------------------------------------------------------------

void RecipientsResultView::actionClean()
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    // The three callbacks are for yes, no and closing. Only the first one resets; the other two
    // just close the popin.
    m_resetPopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("UcCampRecipients_ResetTitle")),
        Strings::text(QStringLiteral("UcCampRecipients_ResetMessage")), Strings::text(QStringLiteral("Yes")),
        Strings::text(QStringLiteral("No")), QVariant(),
        [this, alive, closing](ChoicePopinController* popin) {
            closing(popin);
            if (alive.expired())
                return;
            // Tested when the user answers, not when the question opens: an analysis or a move may
            // have begun in between, and the reset would empty the lists it works on.
            const auto campaign = m_campaign.lock();
            if (!campaign || m_analysis->isRunning() || m_moving)
                return;
            // The campaign's tables are emptied on a worker while the grids are covered.
            m_moving = true;
            setLocked(true);
            // The worker holds the campaign weakly, so that a reset still waiting to run does not
            // keep it alive.
            std::weak_ptr<CampaignManager> weak = m_campaign;
            runInBackground([this, alive, weak] {
                recipientsreset::Cleared cleared;
                // Counts as failed until reset() answers, so a campaign gone before the worker
                // runs is reported as not emptied.
                cleared.stored = false;
                if (const auto owner = weak.lock()) {
                    // Declared after owner and so destroyed before it. Both are released before
                    // the result is posted to the GUI thread.
                    CampaignManager::ImportMark emptying(*owner);
                    cleared = recipientsreset::reset(*owner);
                }
                runOnMainThreadAsync([this, alive, cleared] {
                    // The view may have gone while the worker ran, so no member is touched before
                    // this test.
                    if (alive.expired())
                        return;
                    m_moving = false;
                    setLocked(false);
                    showReset(cleared);
                });
            });
        },
        closing, closing);
    if (m_resetPopin)
        m_resetPopin->setObjectName(QStringLiteral("recipientsResetPopin"));
}

// Shows how the reset ended. The grids are emptied even after a failed write, because clear() has
// by then emptied the campaign's lists in memory. A failure takes the place of the used-fields
// warning, so at most one popin is shown, and both handlers run in either case.
void RecipientsResultView::showReset(const recipientsreset::Cleared& cleared)
{
    const auto closing = [](ChoicePopinController* popin) {
        if (popin)
            popin->close();
    };
    clearGrids();
    if (!cleared.stored) {
        QV_LOG_ERROR("The campaign's recipient tables could not be emptied");
        const auto campaign = m_campaign.lock();
        const QString file = campaign && campaign->repository() ? campaign->repository()->databasePath() : QString();
        showFieldsFailure(StorageFailure::failureText(QStringLiteral("UcCampRecipients_ResetNotStored"), {}, file),
                          QStringLiteral("UcCampRecipients_ResetTitle"));
    } else if (cleared.usedFields > 0) {
        // The count stops at 2, so 1 picks the singular text and 2 stands for two or more.
        const QString caption = cleared.usedFields == 1
                                    ? QStringLiteral("VmCampRecipients_ImportingListWarningMessage")
                                    : QStringLiteral("VmCampRecipients_ImportingListWarningMessage_plural");
        m_usedFieldsPopin = ChoicePopinController::displayWithTitle(
            Strings::text(QStringLiteral("VmCampRecipients_ImportingListWarning")), Strings::text(caption),
            Strings::text(QStringLiteral("UcContent_MPClose")), QString(), QVariant(), closing, closing, closing);
        if (m_usedFieldsPopin)
            m_usedFieldsPopin->setObjectName(QStringLiteral("recipientsUsedFieldsPopin"));
    }
    if (m_changeHandler)
        m_changeHandler();
    if (m_resetHandler)
        m_resetHandler();
}

// Drops the selections while their rows are still in the models, then empties both models and goes
// back to the included grid.
void RecipientsResultView::clearGrids()
{
    for (QTableView* grid : {m_includedGrid, m_excludedGrid})
        grid->clearSelection();
    m_included->setRows({}, {});
    m_excluded->setRows({}, {});
    m_correctionOffered = false;
    showExcluded(false);
}
