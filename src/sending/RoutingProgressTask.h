#pragma once

#include "core/Task.h"

#include <functional>
#include <memory>

class RoutingProgressManager;

// The open account's sending-progress task: one tick of the account's progress manager
// every 5 s (tests may shorten the period of the tasks made from then on).
class RoutingProgressTask : public Task
{
public:
    // The account's progress manager; null before it is made.
    using ProgressManager = std::function<std::shared_ptr<RoutingProgressManager>()>;

    explicit RoutingProgressTask(ProgressManager progressManager);

    QString className() const override { return QStringLiteral("RoutingProgressTask"); }
    void execute() override;
    double interval() const override;

    static void setDefaultInterval(double seconds);
    static double defaultInterval();

private:
    ProgressManager m_progressManager;
};
