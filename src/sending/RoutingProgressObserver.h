#pragma once

class RoutingProgressManager;
struct RoutingProgressSend;

// Told each time the progress manager stores the record of a send (the campaigns list
// and the send history screens), on the thread that stored it.
class RoutingProgressObserver
{
public:
    virtual ~RoutingProgressObserver() = default;

    virtual void managerDidChange(RoutingProgressManager& /*manager*/, const RoutingProgressSend& /*send*/) {}
};
