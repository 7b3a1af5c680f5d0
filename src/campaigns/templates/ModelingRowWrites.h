#pragma once

#include <functional>

class ModelingData;

// The builder's writes of a template's working copy (its Image rows and image files),
// off the GUI thread and in the order they were asked for: each runs on the working
// copy's row queue, then its continuation runs on the main thread. The working copy
// must outlive the work (destroying it runs what is left first); the continuation must
// not rely on it.
namespace ModelingRowWrites {

// Runs on the queue with the working copy; true when everything was written.
using Work = std::function<bool(ModelingData& data)>;
// On the main thread, once the work has run.
using Done = std::function<void(bool written)>;

// Called on the main thread. Without a working copy, `done` gets false at once.
void write(ModelingData* data, Work work, Done done = {});
// `done` on the main thread once every write asked for before has run (at once, still
// from the event loop, without a working copy or a write).
void afterPending(ModelingData* data, std::function<void()> done);

} // namespace ModelingRowWrites
