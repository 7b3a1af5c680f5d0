#pragma once

#include "RecipientsMoves.h"
#include "lists/AddressAnalysis.h"

#include <memory>
#include <vector>

class CampaignManager;
class RecipientRecordRows;
class RecipientsAnalyser;

// One analysis of a campaign's included recipients, cut so that the GUI thread only
// takes lists and gives them back, whatever the number of recipients:
// - made on the GUI thread: it takes the campaign's lists as they are (shared, no
//   recipient copied);
// - `analyse` on a worker: the engine reads the recipients' packed entries (no map per
//   recipient), and the move of the rejected ones to the excluded recipients, with the
//   cause and the address the analysis wrote, is made on the run's own lists;
// - `apply` on the GUI thread: the run's lists take the campaign's place at once. When
//   the campaign's lists changed meanwhile, the rejected recipients move from the lists
//   as they are now instead (one pass over them).
// The recipients themselves must not be edited while the run analyses them.
class RecipientsAnalysisRun
{
public:
    explicit RecipientsAnalysisRun(CampaignManager& campaign);
    ~RecipientsAnalysisRun();
    RecipientsAnalysisRun(const RecipientsAnalysisRun&) = delete;
    RecipientsAnalysisRun& operator=(const RecipientsAnalysisRun&) = delete;

    // Worker. The reports of the analyser go to `progress` (the final one, 2.0, too).
    void analyse(RecipientsAnalyser& analyser, const AddressAnalysis::Checks& checks,
                 const AddressAnalysis::Progress& progress);
    // GUI thread, once analysed: the rejected recipients are among the campaign's
    // excluded ones. Answers how many moved.
    qsizetype apply(CampaignManager& campaign);
    // The lists the run still holds (the campaign's former ones once applied) are let go
    // on a worker: a million recipients take a while to release.
    void releaseInBackground();

    // The final counts of the analysis.
    const AddressAnalysis::Counts& counts() const { return m_counts; }
    // Once analysed: the included and excluded recipients as the run leaves them.
    const recipientsmoves::Lists& lists() const { return m_prepared; }

    // What the analysis read of a recipient, so that what follows it need not read the
    // recipient again: flags of Reading.
    enum Reading : quint8
    {
        Read = 1, // the flags below are known
        WithoutSend = 2, // "Send_ID" null or missing
        New = 4 // isNewRecipient
    };
    // Once analysed: the Reading flags of each recipient of lists().included, in order (0
    // for one the analysis did not read).
    const std::vector<quint8>& keptReadings() const { return m_keptReadings; }

private:
    qsizetype moveRejected(recipientsmoves::Lists& lists) const;

    recipientsmoves::Lists m_taken;
    recipientsmoves::Lists m_prepared;
    std::unique_ptr<RecipientRecordRows> m_rows;
    recipientsmoves::Selection m_rejected;
    // The excluded copy of each rejected recipient, in the order of m_rejected.
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> m_copies;
    std::vector<quint8> m_keptReadings;
    qsizetype m_moved = 0;
    AddressAnalysis::Counts m_counts;
};
