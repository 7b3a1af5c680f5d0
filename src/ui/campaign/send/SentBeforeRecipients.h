#pragma once

#include <QList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class CampaignRecipientEntity;

// What the test-and-send page reads of the recipients of a campaign sent before: how
// many were added since (no send yet), and whether one address added was not sent to
// before (with duplicate removal on, only such an address is sent). A million
// recipients take a while: read off the GUI thread, and given up, without a result, once
// `cancelled` turns true.
namespace SentBeforeRecipients {

struct Reading
{
    quint64 added = 0;
    bool unsentAddress = false;
};

// `checkAddresses`: whether the addresses are compared (duplicate removal on); without
// it `unsentAddress` is left false. `known`: what an analysis read of each recipient
// already (RecipientsAnalysisRun::keptReadings), in the same order; a recipient it does
// not tell about is read.
std::optional<Reading> read(const QList<std::shared_ptr<CampaignRecipientEntity>>& recipients, bool checkAddresses,
                            const std::atomic<bool>& cancelled, const std::vector<quint8>& known = {});

} // namespace SentBeforeRecipients
