/*
 * Checks a campaign's included recipients on a worker and brings the outcome back to the main
 * thread. `start` creates the analyser and takes the lists, the worker analyses them, and a last
 * task on the main thread moves the rejected recipients and calls `finished`. `m_analyser` is set
 * from `start` until that last task, which is what marks an analysis as running. Posted tasks
 * check `m_alive` before they touch the object, since it may be destroyed while the worker goes
 * on.
 */
#include "RecipientsAnalysis.h"

#include "RecipientsAnalysisRun.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "lists/CheckListManager.h"
#include "lists/ListsAnalyseList.h"

#include <chrono>
#include <optional>

namespace {

class StandardAnalyser : public RecipientsAnalyser
{
public:
    StandardAnalyser(const QString& accountID, const QStringList& blacklists)
        : m_analyser(accountID, blacklists, CheckListManager::instance())
    {
    }
    QList<qsizetype> run(AddressAnalysis::Rows& rows, const AddressAnalysis::Checks& checks,
                         const AddressAnalysis::Progress& progress) override
    {
        // `progress` is held by reference, so the delegate counts on being called only while `run`
        // lasts; the next run replaces it.
        m_analyser.setDelegate(
            [&progress](int bounces, int unsubscribes, int duplicates, int syntaxes, int domains, float fraction) {
                if (progress)
                    progress({bounces, unsubscribes, duplicates, syntaxes, domains}, fraction);
            });
        return m_analyser.analyseNPAI(rows, checks.bounces, checks.blacklists, checks.duplicates, checks.syntax,
                                      checks.domains);
    }
    void stop() override { m_analyser.setStopAnalyse(true); }
    int undecidedDomains() const override { return m_analyser.engine().undecidedDomains(); }
    bool blockedListsUnread() const override { return m_analyser.blockedListsUnread(); }
    QString blockedListsCause() const override { return m_analyser.blockedListsCause(); }

private:
    mutable RecipientsAnalyseRecipients m_analyser;
};

} // namespace

RecipientsAnalysis::RecipientsAnalysis(std::weak_ptr<CampaignManager> campaign, QObject* parent)
    : QObject(parent)
    , m_campaign(std::move(campaign))
    , m_factory(&RecipientsAnalysis::standardAnalyser)
{
}

RecipientsAnalysis::~RecipientsAnalysis()
{
    *m_alive = false;
    // The worker shares ownership of the analyser and may outlast this object; stopping only makes
    // it end sooner.
    if (m_analyser)
        m_analyser->stop();
}

std::shared_ptr<RecipientsAnalyser> RecipientsAnalysis::standardAnalyser(CampaignManager& campaign)
{
    QStringList blacklists;
    if (const auto metadata = campaign.metadata())
        for (const QVariant& id : metadata->Blacklists())
            blacklists.append(id.toString());
    return std::make_shared<StandardAnalyser>(campaign.accountID(), blacklists);
}

bool RecipientsAnalysis::start(const AddressAnalysis::Checks& checks, Report report, Finished finished)
{
    const auto campaign = m_campaign.lock();
    if (!campaign || m_analyser || !m_factory)
        return false;
    m_analyser = m_factory(*campaign);
    // A factory that gives nothing leaves `m_analyser` null, so a later `start` is still possible.
    if (!m_analyser)
        return false;
    m_reportsSent = 0;
    // The lists as they are now, shared: nothing is copied on this thread.
    const auto run = std::make_shared<RecipientsAnalysisRun>(*campaign);
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground([this, alive, weak, analyser = m_analyser, checks, report, finished, run] {
        // The reports come on this thread, one at a time.
        using Clock = std::chrono::steady_clock;
        const auto interval = std::chrono::milliseconds(1000 / ReportsPerSecond);
        // One interval in the past, so that the first report passes. At 20 reports a second the
        // interval is 50 ms: of reports at 0, 20 and 60 ms, the second is dropped.
        Clock::time_point lastSent = Clock::now() - interval;
        {
            // The mark lasts for this block and is gone before the final task is posted.
            std::optional<CampaignManager::ImportMark> analysing;
            if (const auto campaign = weak.lock())
                analysing.emplace(*campaign);
            run->analyse(*analyser, checks, [&](const AddressAnalysis::Counts& found, float progress) {
                // The end is told once the rejected recipients have moved.
                const Clock::time_point now = Clock::now();
                if (progress >= 2.0f || now - lastSent < interval)
                    return;
                lastSent = now;
                runOnMainThreadAsync([this, alive, report, found, progress] {
                    if (alive.expired() || !*alive.lock())
                        return;
                    ++m_reportsSent;
                    if (report)
                        report(found, progress);
                });
            });
        }
        // Read here, once the analysis has ended, and handed to the main thread as copies.
        const int undecided = analyser->undecidedDomains();
        const bool unread = analyser->blockedListsUnread();
        const QString cause = analyser->blockedListsCause();
        runOnMainThreadAsync([this, alive, weak, report, finished, run, undecided, unread, cause] {
            const auto campaign = weak.lock();
            if (alive.expired() || !*alive.lock()) {
                run->releaseInBackground();
                return;
            }
            // Cleared before the callbacks, so `isRunning` is already false in them and `finished`
            // may start another analysis.
            m_analyser.reset();
            m_blockedListsCause = unread ? cause : QString();
            // With the campaign gone nothing moves, yet `finished` is still called, with 0.
            const qsizetype moved = campaign ? run->apply(*campaign) : 0;
            const AddressAnalysis::Counts counts = run->counts();
            run->releaseInBackground();
            ++m_reportsSent;
            if (report)
                report(counts, 2.0f);
            if (finished)
                finished(moved, undecided, unread);
        });
    });
    return true;
}

// Only asks the analyser to end: `isRunning` stays true and `start` refuses until the final task,
// which still moves the rejected rows that the analyser answered.
void RecipientsAnalysis::stop()
{
    if (m_analyser)
        m_analyser->stop();
}
