#pragma once

#include "account/SessionTask.h"

// The session's sending-domain task: every 60 s, the service checks the sending
// domains of the session's account (DomainManager::checkDomains).
class DomainCheckTask : public SessionTask
{
public:
    using SessionTask::SessionTask;

    QString className() const override { return QStringLiteral("DomainCheckTask"); }
    void execute() override;
    double interval() const override { return 60.0; }
};
