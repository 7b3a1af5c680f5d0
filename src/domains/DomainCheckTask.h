#pragma once

#include "DomainManager.h"

#include "core/Task.h"

// The open account's sending-domain task: every 60 s, the service checks the account's
// sending domains (DomainManager::checkDomains).
class DomainCheckTask : public Task
{
public:
    explicit DomainCheckTask(DomainManager::Account account);

    QString className() const override { return QStringLiteral("DomainCheckTask"); }
    void execute() override;
    double interval() const override;

    // The interval of every domain-check task (60 s unless a test shortens it).
    static void setDefaultInterval(double seconds);
    static double defaultInterval();

private:
    DomainManager::Account m_account;
};
