#pragma once

#include "lists/AddressAnalysis.h"

#include <QObject>

#include <functional>
#include <memory>

class CampaignManager;

// The engine that looks at the recipients: the account's bounce list, the campaign's
// blacklists and the shared check lists by default; tests give one of their own.
class RecipientsAnalyser
{
public:
    virtual ~RecipientsAnalyser() = default;
    // Blocks until the end; answers the rejected rows' indexes, their cause in "State".
    virtual QList<qsizetype> run(AddressAnalysis::Rows& rows, const AddressAnalysis::Checks& checks,
                                 const AddressAnalysis::Progress& progress) = 0;
    // From any thread.
    virtual void stop() = 0;
    // Domains whose check got no definite answer.
    virtual int undecidedDomains() const { return 0; }
    // Whether the run stopped, deciding nothing, because the bounce list or a blacklist
    // could not be read.
    virtual bool blockedListsUnread() const { return false; }
    // Then why, in a sentence that says what to do.
    virtual QString blockedListsCause() const { return {}; }
};

// Runs the analysis of a campaign's included recipients on a worker and moves the
// rejected ones, with their cause, to the excluded recipients (RecipientsAnalysisRun:
// the move is made on the worker, the GUI thread only takes the lists). The reports
// reach the GUI thread at most `ReportsPerSecond` times a second, then once with
// progress 2 after the move. The campaign's save waits while it runs. One analysis at a
// time. GUI thread.
class RecipientsAnalysis : public QObject
{
    Q_OBJECT

public:
    static constexpr int ReportsPerSecond = 20;
    using Factory = std::function<std::shared_ptr<RecipientsAnalyser>(CampaignManager&)>;
    using Report = std::function<void(const AddressAnalysis::Counts& counts, float progress)>;
    // At the end, after the move: how many recipients went, the undecided domains, and
    // whether the lists of blocked addresses could not be read (nothing then moved).
    using Finished = std::function<void(qsizetype excluded, int undecidedDomains, bool blockedListsUnread)>;

    explicit RecipientsAnalysis(std::weak_ptr<CampaignManager> campaign, QObject* parent = nullptr);
    ~RecipientsAnalysis() override;

    // The standard engine unless told otherwise.
    void setFactory(Factory factory) { m_factory = std::move(factory); }
    static std::shared_ptr<RecipientsAnalyser> standardAnalyser(CampaignManager& campaign);

    // False when one runs already or there is no campaign.
    bool start(const AddressAnalysis::Checks& checks, Report report, Finished finished);
    void stop();
    bool isRunning() const { return bool(m_analyser); }
    // Why the last run could not read the lists of blocked addresses (empty when it could).
    QString blockedListsCause() const { return m_blockedListsCause; }
    // Reports handed to the GUI thread by the last analysis, the final one included.
    int reportsSent() const { return m_reportsSent; }

private:
    std::weak_ptr<CampaignManager> m_campaign;
    Factory m_factory;
    std::shared_ptr<RecipientsAnalyser> m_analyser;
    QString m_blockedListsCause;
    int m_reportsSent = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
