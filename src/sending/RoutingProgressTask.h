#pragma once

#include "account/SessionTask.h"

// The session's sending-progress task: one tick of the session's progress manager every
// 5 s (tests may shorten the period of the tasks made from then on).
class RoutingProgressTask : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString className() const override { return QStringLiteral("RoutingProgressTask"); }
    void execute() override;
    double interval() const override;

    static void setDefaultInterval(double seconds);
    static double defaultInterval();
};
