#include "DomainCheckTask.h"

DomainCheckTask::DomainCheckTask(DomainManager::Account account)
    : m_account(std::move(account))
{
}

void DomainCheckTask::execute()
{
    DomainManager::checkDomains(m_account);
}
