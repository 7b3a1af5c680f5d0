#include "AccountDomains.h"

#include "SelectedAccountRecord.h"
#include "StoreManager.h"
#include "TaskManager.h"

#include "account/Account.h"
#include "account/Store.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "domains/Domain.h"
#include "domains/DomainCheckTask.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

#include <QJsonArray>

namespace AccountDomains {
namespace {

using Domains = QList<std::shared_ptr<Domain>>;

// Writes the session's list into the account record and saves the stored sign-in record.
bool storeDomains(StoreManager& manager, const Domains& domains)
{
    manager.setSessionObject(&StoreManager::SessionObjects::domains, domains);
    QJsonArray records;
    for (const std::shared_ptr<Domain>& domain : domains) {
        if (domain)
            records.append(domain->toJsonObject());
    }
    manager.updateStore([&records](Store& store) {
        editSelectedAccount(store, [&records](Account& account) { account.domains = records; });
    });
    if (manager.save())
        return true;
    QV_LOG_ERROR("[DOMAINS] The account's sending domains could not be stored");
    return false;
}

bool saveDefaults(MainMetadata& metadata, const QString& sending, const QString& tracking, const QString& object)
{
    metadata.setSendingDomain_ID(sending);
    metadata.setTrackingDomain_ID(tracking);
    metadata.setObjectDomain_ID(object);
    if (metadata.saveToMetadata())
        return true;
    QV_LOG_ERROR("[DOMAINS] The default sending domain could not be stored");
    return false;
}

} // namespace

QList<std::shared_ptr<Domain>> domains(const StoreManager& manager)
{
    return manager.domains();
}

qint64 domainCredits(const StoreManager& manager)
{
    const Store store = manager.store();
    return store.license && store.license->account ? store.license->account->domainCredits : 0;
}

bool add(StoreManager& manager, const std::shared_ptr<Domain>& domain)
{
    if (!domain)
        return false;
    Domains domains = manager.domains();
    domains.append(domain);
    return storeDomains(manager, domains);
}

bool remove(StoreManager& manager, const QString& uid)
{
    Domains domains = manager.domains();
    domains.removeIf([&uid](const std::shared_ptr<Domain>& domain) { return !domain || domain->uid() == uid; });
    bool stored = storeDomains(manager, domains);
    // A default that names a domain the account no longer has would be given to the
    // next campaigns: the account's own default takes its place.
    const std::shared_ptr<MainMetadata> metadata = manager.mainMetadata();
    if (metadata && metadata->SendingDomain_ID().compare(uid, Qt::CaseInsensitive) == 0)
        stored = saveDefaults(*metadata, QString(), QString(), QString()) && stored;
    return stored;
}

QString defaultDomain(const StoreManager& manager)
{
    const std::shared_ptr<MainMetadata> metadata = manager.mainMetadata();
    return metadata ? metadata->SendingDomain_ID() : QString();
}

bool setDefaultDomain(StoreManager& manager, const Domain* domain)
{
    const std::shared_ptr<MainMetadata> metadata = manager.mainMetadata();
    if (!metadata)
        return false;
    if (!domain)
        return saveDefaults(*metadata, QString(), QString(), QString());
    return saveDefaults(*metadata, domain->uid(), domain->effectiveTrackingDomain(), domain->effectiveImgDomain());
}

void checkAll(StoreManager& manager)
{
    const std::shared_ptr<TaskManager> tasks = manager.taskManager();
    if (!tasks)
        return;
    for (const std::shared_ptr<Task>& task : tasks->tasks()) {
        // The check only starts requests; their answers come back on the main thread.
        if (const auto check = std::dynamic_pointer_cast<DomainCheckTask>(task); check && check->isStarted())
            check->execute();
    }
}

std::optional<bool> alwaysAsk(const StoreManager& manager)
{
    const std::shared_ptr<MainCampSettingsEntity> settings = manager.mainCampSettingsEntity();
    return settings ? settings->AlwaysAskDomain() : std::nullopt;
}

bool setAlwaysAsk(StoreManager& manager, bool ask)
{
    const std::shared_ptr<MainCampSettingsEntity> settings = manager.mainCampSettingsEntity();
    const std::shared_ptr<MainRepository> repository = manager.mainRepository();
    if (!settings)
        return false;
    const std::optional<bool> previous = settings->AlwaysAskDomain();
    settings->setAlwaysAskDomain(ask);
    if (repository && repository->updateCampSetting(*settings))
        return true;
    QV_LOG_ERROR("[DOMAINS] The always-ask choice could not be stored");
    // The settings in memory stay those stored.
    settings->setAlwaysAskDomain(previous);
    return false;
}

void setAlwaysAskLater(StoreManager& manager, bool ask, std::function<void(bool stored)> done)
{
    std::shared_ptr<MainCampSettingsEntity> settings = manager.mainCampSettingsEntity();
    std::shared_ptr<MainRepository> repository = manager.mainRepository();
    if (!settings || !repository) {
        if (done)
            done(false);
        return;
    }
    auto row = std::static_pointer_cast<MainCampSettingsEntity>(settings->copyWithZone());
    row->setAlwaysAskDomain(ask);
    runInBackground([settings = std::move(settings), repository = std::move(repository), row = std::move(row), ask,
                     done = std::move(done)]() mutable {
        const bool stored = repository->updateCampSetting(*row);
        if (!stored)
            QV_LOG_ERROR("[DOMAINS] The always-ask choice could not be stored");
        // The repository is let go of on the GUI thread, as it was taken.
        runOnMainThreadAsync([settings, repository = std::move(repository), ask, stored, done] {
            if (stored)
                settings->setAlwaysAskDomain(ask);
            if (done)
                done(stored);
        });
    });
}

} // namespace AccountDomains
