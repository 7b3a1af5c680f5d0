#pragma once

#include "core/Error.h"

#include <QString>

#include <functional>
#include <memory>

class CampaignManager;

// The requests that act on a campaign once it has been uploaded: sending the rest of a
// manual split test with the winner the user picked, asking which send won an
// automatic split test, and cancelling a send. Each goes through the session's main API
// client and answers on the main thread; an empty callback is skipped.
namespace RoutingSplitRest {

using Done = std::function<void()>;
using Failure = std::function<void(const Error& error)>;

// GET re/api/splitWinner/<campaign>/send/<send>. On success the campaign metadata names
// the winner (SplitWinnerSend, State 3) and the index entry is refreshed before
// `success`; on failure nothing changes.
void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& fromSendId, Done success,
                              Failure failure);
// GET re/api/campaigns/<campaign>/sends. `success` receives the winning send; an answer
// that names none fails with no error, one that cannot be read with the reading error.
void winnerSendOf(const QString& campaignID, std::function<void(const QString& winner)> success, Failure failure);
// POST re/api/sends/<send>/cancel, without body; the send's new state comes back through
// the progress poll. The campaign only names the log lines.
void cancelRoutingSend(const QString& sendID, const QString& fromCampaignId, Done success, Failure failure);

} // namespace RoutingSplitRest
