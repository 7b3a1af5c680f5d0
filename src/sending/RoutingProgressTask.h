#pragma once

#include "core/Task.h"

// The session's sending-progress task: every 5 s, one poll of the session's progress
// manager.
class RoutingProgressTask : public Task
{
public:
    using Task::Task;

    QString className() const override { return QStringLiteral("RoutingProgressTask"); }
    void execute() override;
    double interval() const override { return 5.0; }
};
