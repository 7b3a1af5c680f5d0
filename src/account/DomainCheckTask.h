#pragma once

#include "core/Task.h"

// The session's sending-domain task: every 60 s, the store manager has the service
// check the account's sending domains.
class DomainCheckTask : public Task
{
public:
    using Task::Task;

    QString className() const override { return QStringLiteral("DomainCheckTask"); }
    void execute() override;
    double interval() const override { return 60.0; }
};
