#include "RecipientsAnalysis.h"

#include "RecipientsMoves.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "lists/CheckListManager.h"
#include "lists/ListsAnalyseList.h"

#include <chrono>
#include <optional>

namespace {

// The entries an analysis writes into a rejected recipient.
const QString kWritten[] = {QStringLiteral("State"), QStringLiteral("LocalPart"), QStringLiteral("Domain")};

class StandardAnalyser : public RecipientsAnalyser
{
public:
    StandardAnalyser(const QString& accountID, const QStringList& blacklists)
        : m_analyser(accountID, blacklists, CheckListManager::instance())
    {
    }
    QList<qsizetype> run(const QList<QVariantMap*>& rows, const AddressAnalysis::Checks& checks,
                         const AddressAnalysis::Progress& progress) override
    {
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
    if (!m_analyser)
        return false;
    m_reportsSent = 0;
    // The records as they are now, and a copy of their entries for the workers.
    QList<std::shared_ptr<CampaignRecipientEntity>> records = campaign->recipientObjects();
    auto entries = std::make_shared<QList<QVariantMap>>();
    entries->reserve(records.size());
    for (const auto& record : std::as_const(records))
        entries->append(record->data());
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<CampaignManager> weak = m_campaign;
    runInBackground(
        [this, alive, weak, analyser = m_analyser, checks, report, finished, entries, records = std::move(records)] {
            QList<QVariantMap*> rows;
            rows.reserve(entries->size());
            for (QVariantMap& entry : *entries)
                rows.append(&entry);
            // The reports come on this thread, one at a time.
            using Clock = std::chrono::steady_clock;
            const auto interval = std::chrono::milliseconds(1000 / ReportsPerSecond);
            Clock::time_point lastSent = Clock::now() - interval;
            QList<qsizetype> rejected;
            AddressAnalysis::Counts counts;
            {
                std::optional<CampaignManager::ImportMark> analysing;
                if (const auto campaign = weak.lock())
                    analysing.emplace(*campaign);
                rejected = analyser->run(rows, checks, [&](const AddressAnalysis::Counts& found, float progress) {
                    counts = found;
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
            const int undecided = analyser->undecidedDomains();
            runOnMainThreadAsync([this, alive, weak, report, finished, entries, records, rejected, undecided, counts] {
                const auto campaign = weak.lock();
                if (alive.expired() || !*alive.lock())
                    return;
                m_analyser.reset();
                recipientsmoves::Selection selection;
                selection.reserve(rejected.size());
                for (qsizetype index : rejected) {
                    const auto& record = records.at(index);
                    // The cause and the address as the analysis wrote them; the other
                    // entries stay as they are now.
                    const QVariantMap& entry = entries->at(index);
                    for (const QString& key : kWritten)
                        if (entry.contains(key))
                            record->setObject(entry.value(key), key);
                    selection.append(record);
                }
                const qsizetype moved = campaign ? recipientsmoves::excludeAnalysed(*campaign, selection) : 0;
                ++m_reportsSent;
                if (report)
                    report(counts, 2.0f);
                if (finished)
                    finished(moved, undecided);
            });
        });
    return true;
}

void RecipientsAnalysis::stop()
{
    if (m_analyser)
        m_analyser->stop();
}
