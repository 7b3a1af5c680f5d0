// The test-and-send page's analysis of the recipients when it is shown: the recipients
// loaded, analysed and the rejected ones excluded off the GUI thread, the figures behind
// spinners meanwhile.
#include "TestSendText.h"
#include "TestSendViewController.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/kit/SpinnerView.h"
#include "ui/recipients/RecipientsAnalysis.h"
#include "ui/recipients/RecipientsAnalysisRun.h"

#include <QLabel>

#include <algorithm>

using namespace TestSendText;

namespace {

// The rows whose figures wait for the analysis. `startLoading` and `finishLoading` both walk this
// list, so a row hidden by one is shown again by the other. The names must be the keys used in
// `m_infoValues` and `m_infoSpinners`.
const char* const kAnalysedRows[] = {"recipients",
                                     "addedRecipients",
                                     "splitGroupRecipients",
                                     "splitRemainingRecipients",
                                     "totalCost",
                                     "addedCost",
                                     "splitCost",
                                     "size",
                                     "costPerMail",
                                     "splitSize",
                                     "splitCostPerMail"};

} // namespace

bool TestSendViewController::isAnalysedInfoRow(const QString& name)
{
    return std::any_of(std::begin(kAnalysedRows), std::end(kAnalysedRows),
                       [&name](const char* row) { return name == QLatin1String(row); });
}

// Opens the waiting state that `finishLoading` closes. `m_sizesKnown` is left alone, since
// `readSendSizes` runs on its own and may have finished already.
void TestSendViewController::startLoading()
{
    m_analysing = true;
    m_analysisEnded = false;
    for (const char* name : kAnalysedRows) {
        const QString row = QString::fromLatin1(name);
        // A row without a label or a spinner gives null and is passed over.
        if (QLabel* value = m_infoValues.value(row))
            value->hide();
        if (SpinnerView* spinner = m_infoSpinners.value(row)) {
            spinner->show();
            spinner->startAnimation();
        }
    }
    if (m_sendMessage)
        m_sendMessage->setText(localized("UcCampSend_Analysing"));
}

// Keeps the result rather than showing it, because the message sizes may still be on their way.
void TestSendViewController::endLoading(const SentBeforeRecipients::Reading& reading)
{
    m_analysisEnded = true;
    m_analysisReading = reading;
    finishLoading();
}

// Called both when the analysis ends and when the sizes arrive, in either order: the first call
// finds the other half missing and returns, the second one shows the figures. Clearing
// `m_analysing` makes any further call do nothing until `startLoading` runs again.
void TestSendViewController::finishLoading()
{
    if (!m_analysing || !m_analysisEnded || !m_sizesKnown)
        return;
    m_analysing = false;
    m_addedRecipientCount = m_analysisReading.added;
    m_unsentAddress = m_analysisReading.unsentAddress;
    // The labels are refreshed while still hidden, so that old figures do not appear when the
    // spinners go.
    updateInformations();
    for (const char* name : kAnalysedRows) {
        const QString row = QString::fromLatin1(name);
        if (SpinnerView* spinner = m_infoSpinners.value(row)) {
            spinner->stopAnimation();
            spinner->hide();
        }
        if (QLabel* value = m_infoValues.value(row))
            value->show();
    }
    if (m_sendMessage) {
        m_sendMessage->setText(m_blockedListsUnread
                                   ? localized("UcCampSend_BlockedListsUnread").arg(m_blockedListsCause)
                                   : localized("UcCampSend_Ready"));
        // The empty style takes away the red left by an earlier analysis that could not read the
        // blocked lists.
        m_sendMessage->setStyleSheet(m_blockedListsUnread ? QStringLiteral("color: #d0021b;") : QString());
    }
    updateSendButtonState();
}

// The running worker keeps its own pointer to the old flag, which stays true; the next run gets a
// new flag. Setting the shared flag back to false instead could let the old worker carry on. The
// new run number also turns away results already queued for the main thread.
void TestSendViewController::cancelAnalysis()
{
    m_analysisCancelled->store(true);
    m_analysisCancelled = std::make_shared<std::atomic<bool>>(false);
    ++m_analysisRun;
}

void TestSendViewController::readSendSizes()
{
    m_sizesKnown = false;
    // Each reading takes a number, so when two overlap only the answer to the latest is kept,
    // whatever order they come in.
    const quint64 reading = ++m_sizesReading;
    const auto campaign = this->campaign();
    if (!campaign) {
        // Without a campaign the sizes count as known, else `finishLoading` would wait for them
        // for ever.
        m_sizesKnown = true;
        m_sizeA = m_sizeB = 0;
        return finishLoading();
    }
    updateSendButtonState();
    const QPointer<TestSendViewController> page(this);
    campaign->readSendSizes([page, reading](CampaignManager::SendSizes sizes) {
        if (!page || page->m_sizesReading != reading)
            return;
        page->m_sizesKnown = true;
        page->m_sizeA = sizes.sizeA;
        page->m_sizeB = sizes.sizeB;
        // During an analysis the figures stay behind the spinners and `finishLoading` decides when
        // to show them; outside one they are refreshed directly.
        if (page->m_analysing)
            return page->finishLoading();
        page->updateInformations();
        page->updateSendButtonState();
    });
}

void TestSendViewController::startAnalyseRecipients()
{
    // An analysis of an earlier appearance stops and is forgotten.
    cancelAnalysis();
    m_blockedListsUnread = false;
    const auto campaign = this->campaign();
    if (!campaign || !campaign->metadata()) {
        // With nothing to analyse the analysis counts as ended at once, so the spinners wait only
        // for the sizes.
        endLoading();
        return;
    }
    // Taken after `cancelAnalysis`, so the number and the flag are those of the new run.
    const quint64 run = m_analysisRun;
    const auto cancelled = m_analysisCancelled;
    const QPointer<TestSendViewController> page(this);
    campaign->loadRecipientsAsyncWithProgress(nullptr, [cancelled, page, run] {
        // The page is checked on the main thread, just before it is used: it may have gone, or
        // started another analysis, while the recipients were loading.
        runOnMainThreadAsync([cancelled, page, run] {
            if (page && !cancelled->load() && page->m_analysisRun == run)
                page->analyseLoadedRecipients(run);
        });
    });
}

void TestSendViewController::analyseLoadedRecipients(quint64 run)
{
    const auto campaign = this->campaign();
    if (!campaign || !campaign->metadata()) {
        endLoading();
        return;
    }
    const CampaignMetadata& metadata = *campaign->metadata();
    const bool sentBefore = metadata.State() != 0;
    // A campaign that holds no value for this setting is treated as having duplicate removal on.
    const bool removeDuplicate =
        metadata.value(QStringLiteral("RemoveDuplicate")).isNull() || metadata.RemoveDuplicate();
    AddressAnalysis::Checks checks;
    checks.bounces = true;
    checks.blacklists = true;
    checks.duplicates = removeDuplicate;
    checks.syntax = true;
    checks.domains = false;
    const std::shared_ptr<RecipientsAnalyser> analyser = RecipientsAnalysis::standardAnalyser(*campaign);
    // The campaign's lists as they are now: the recipients are read, and the rejected
    // ones moved, on a worker; the page takes the lists back once it ends.
    const auto analysis = std::make_shared<RecipientsAnalysisRun>(*campaign);
    const auto cancelled = m_analysisCancelled;
    const QPointer<TestSendViewController> page(this);
    // Held weakly so that a task waiting for its turn does not keep a closed campaign alive. The
    // worker takes a strong reference for the analysis only, and gives it back with the import
    // mark at the end of the inner block.
    const std::weak_ptr<CampaignManager> weakCampaign = campaign;
    runInBackground([weakCampaign, analyser, analysis, checks, cancelled, page, run, sentBefore, removeDuplicate] {
        {
            const auto analysed = weakCampaign.lock();
            if (!analysed || cancelled->load())
                return;
            // The campaign's save waits for the analysis.
            CampaignManager::ImportMark analysing(*analysed);
            // The progress callback is the way a cancellation reaches the analyser while it works.
            analysis->analyse(*analyser, checks, [&](const AddressAnalysis::Counts&, float) {
                if (cancelled->load())
                    analyser->stop();
            });
        }
        const bool unread = analyser->blockedListsUnread();
        const QString cause = analyser->blockedListsCause();
        // A campaign sent before: its recipients as the analysis leaves them are read for
        // the added ones, and, with duplicate removal on, for an added address not sent
        // to yet; what the analysis read of them already is not read again.
        std::optional<SentBeforeRecipients::Reading> reading = SentBeforeRecipients::Reading();
        // An empty reading stands for a campaign never sent or blocked lists left unread. A
        // missing one therefore means that the reading was cancelled, and nothing is handed to the
        // page.
        if (sentBefore && !unread && !cancelled->load())
            reading = SentBeforeRecipients::read(analysis->lists().included, removeDuplicate, *cancelled,
                                                 analysis->keptReadings());
        if (!reading || cancelled->load())
            return;
        runOnMainThreadAsync([analysis, cancelled, page, run, reading = *reading, unread, cause] {
            if (page && !cancelled->load() && page->m_analysisRun == run) {
                page->m_blockedListsCause = cause;
                page->analysisEnded(*analysis, reading, unread);
            }
            // Outside the test, so it is reached even when the page is gone or has moved on to
            // another run.
            analysis->releaseInBackground();
        });
    });
}

// Runs on the main thread, where the lists the worker prepared replace the campaign's own.
void TestSendViewController::analysisEnded(RecipientsAnalysisRun& analysis,
                                           const SentBeforeRecipients::Reading& reading, bool blockedListsUnread)
{
    // Set before `endLoading`, which may go straight on to choose the ready or the warning message
    // from it.
    m_blockedListsUnread = blockedListsUnread;
    const auto campaign = this->campaign();
    const AddressAnalysis::Counts& counts = analysis.counts();
    const bool found = counts.bounces + counts.blacklisted + counts.duplicates + counts.syntax + counts.domains > 0;
    // When no address was rejected the campaign keeps its lists and is not marked as changed.
    if (campaign && campaign->metadata() && found) {
        analysis.apply(*campaign);
        campaign->setIsRecipientsChanged(true);
        // Both counts are read after `apply`, so they describe the lists without the rejected
        // recipients.
        campaign->metadata()->setCount(campaign->recipientObjects().size());
        campaign->metadata()->setExcludeCount(campaign->recipientExcludeObjects().size());
        if (auto* screen = qobject_cast<CampaignsViewController*>(campaignsViewController()))
            screen->reloadLeftInfoPanel();
    }
    // Comes last because it can refresh the page, which must find the new lists and counts in
    // place.
    endLoading(reading);
}
