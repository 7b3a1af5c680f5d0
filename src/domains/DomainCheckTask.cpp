/*
 * Runs one checkDomains pass per execution for the account given at construction, and reads its
 * interval from one shared atomic, so a new value reaches existing tasks too.
 */
#include "DomainCheckTask.h"

#include <atomic>

namespace {
std::atomic<double> g_interval = 60.0;
} // namespace

DomainCheckTask::DomainCheckTask(DomainManager::Account account)
    : m_account(std::move(account))
{
}

void DomainCheckTask::execute()
{
    DomainManager::checkDomains(m_account);
}

double DomainCheckTask::interval() const
{
    return g_interval.load();
}

void DomainCheckTask::setDefaultInterval(double seconds)
{
    g_interval = seconds;
}

double DomainCheckTask::defaultInterval()
{
    return g_interval.load();
}
