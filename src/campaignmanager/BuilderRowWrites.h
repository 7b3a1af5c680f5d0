#pragma once

#include <QString>

#include <functional>
#include <memory>

class CampaignManager;

// The builder's writes of a campaign's rows and icon files, off the GUI thread and in the
// order they were asked for: each runs on the campaign's builder row queue, then its
// continuation runs on the main thread. Meanwhile the write counts as a write of the
// send's message, so that a message that replaces it waits.
namespace BuilderRowWrites {

// Runs on the queue with the campaign; true when everything was written.
using Work = std::function<bool(CampaignManager& campaign)>;
// On the main thread, once the work has run.
using Done = std::function<void(bool written)>;

// Called on any thread (begun on the main thread). The work holds the campaign until its continuation, which
// lets go of it on the main thread. Without a campaign, `done` gets false at once.
void write(std::shared_ptr<CampaignManager> campaign, const QString& sendID, Work work, Done done = {});

} // namespace BuilderRowWrites
