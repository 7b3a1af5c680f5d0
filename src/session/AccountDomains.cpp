/*
 * Keeps the session's domain list, the account record in memory and the stored sign-in record in
 * step. An edit copies the list, changes the copy and passes it to takeDomains, which sets the
 * first two before a save is made or queued. The default domain lives in the main metadata and the
 * always-ask choice in a settings row, each with its own save. When one of those saves fails,
 * memory keeps the stored value, except that a removed domain does not stay the default.
 */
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

// Makes the list the session's and writes it into the account record in memory.
void takeDomains(StoreManager& manager, const Domains& domains)
{
    // The list is replaced whole. Null entries stay in it but get no record: three entries with
    // one null give two records.
    manager.setSessionObject(&StoreManager::SessionObjects::domains, domains);
    QJsonArray records;
    for (const std::shared_ptr<Domain>& domain : domains) {
        if (domain)
            records.append(domain->toJsonObject());
    }
    // Both lambdas hold the records by reference, so the edit has to run before this function
    // returns.
    manager.updateStore([&records](Store& store) {
        editSelectedAccount(store, [&records](Account& account) { account.domains = records; });
    });
}

bool recordSaved(bool saved)
{
    if (!saved)
        QV_LOG_ERROR("[DOMAINS] The account's sending domains could not be stored");
    return saved;
}

// Writes the session's list into the account record and saves the stored sign-in record.
bool storeDomains(StoreManager& manager, const Domains& domains)
{
    takeDomains(manager, domains);
    return recordSaved(manager.save());
}

// The same, the stored record written by its queue; `done` hears on the GUI thread.
void storeDomainsLater(StoreManager& manager, const Domains& domains, std::function<void(bool saved)> done)
{
    takeDomains(manager, domains);
    // Memory has already changed at this point, so a failed write is logged and reported but takes
    // nothing back.
    manager.saveLater([done = std::move(done)](bool saved) {
        recordSaved(saved);
        if (done)
            done(saved);
    });
}

Domains withoutDomain(Domains domains, const QString& uid)
{
    // The list came by value, so the caller's own is untouched. Null entries go along with the
    // matching domain.
    domains.removeIf([&uid](const std::shared_ptr<Domain>& domain) { return !domain || domain->uid() == uid; });
    return domains;
}

bool saveDefaults(MainMetadata& metadata, const QString& sending, const QString& tracking, const QString& object)
{
    // The three values change together. They are kept first because the save needs the new ones in
    // the metadata object, and a failed save has to put the old ones back.
    const QString sendingBefore = metadata.SendingDomain_ID();
    const QString trackingBefore = metadata.TrackingDomain_ID();
    const QString objectBefore = metadata.ObjectDomain_ID();
    metadata.setSendingDomain_ID(sending);
    metadata.setTrackingDomain_ID(tracking);
    metadata.setObjectDomain_ID(object);
    if (metadata.saveToMetadata())
        return true;
    QV_LOG_ERROR("[DOMAINS] The default sending domain could not be stored");
    // New campaigns keep the default that is stored, not one lost at the next start.
    metadata.setSendingDomain_ID(sendingBefore);
    metadata.setTrackingDomain_ID(trackingBefore);
    metadata.setObjectDomain_ID(objectBefore);
    return false;
}

// A default that names a domain the account no longer has would be given to the next
// campaigns: the account's own default takes its place. False when that could not be stored.
bool forgetDefault(StoreManager& manager, const QString& uid)
{
    const std::shared_ptr<MainMetadata> metadata = manager.mainMetadata();
    // Having nothing to forget counts as success, so removing a domain that is not the default
    // does not report a failure here.
    if (!metadata || metadata->SendingDomain_ID().compare(uid, Qt::CaseInsensitive) != 0)
        return true;
    if (saveDefaults(*metadata, QString(), QString(), QString()))
        return true;
    // Not stored, but this session never gives the removed domain to a campaign either.
    metadata->setSendingDomain_ID(QString());
    metadata->setTrackingDomain_ID(QString());
    metadata->setObjectDomain_ID(QString());
    return false;
}

} // namespace

QList<std::shared_ptr<Domain>> domains(const StoreManager& manager)
{
    return manager.domains();
}

qint64 domainCredits(const StoreManager& manager)
{
    // The local copy keeps the license and its account alive while the credits are read.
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

void addLater(StoreManager& manager, const std::shared_ptr<Domain>& domain, std::function<void(bool stored)> done)
{
    // A null domain changes nothing, and its false goes through the main thread's queue rather
    // than straight from this call.
    if (!domain) {
        if (done)
            runOnMainThreadAsync([done = std::move(done)] { done(false); });
        return;
    }
    Domains domains = manager.domains();
    domains.append(domain);
    storeDomainsLater(manager, domains, std::move(done));
}

bool remove(StoreManager& manager, const QString& uid)
{
    const bool stored = storeDomains(manager, withoutDomain(manager.domains(), uid));
    // forgetDefault stands first so that it runs even when the record was not stored. The other
    // way round, the && would skip it and leave the removed domain as the default.
    return forgetDefault(manager, uid) && stored;
}

void removeLater(StoreManager& manager, const QString& uid, std::function<void(bool stored)> done)
{
    // Arguments are evaluated before the call, so the default is already dealt with when the list
    // is taken and the save queued. Its result waits in the callback: a saved record with a
    // default that could not be stored still gives false.
    storeDomainsLater(manager, withoutDomain(manager.domains(), uid),
                      [defaultForgotten = forgetDefault(manager, uid), done = std::move(done)](bool saved) {
                          if (done)
                              done(saved && defaultForgotten);
                      });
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
    // No domain means three empty values, which stand for the account's own default.
    if (!domain)
        return saveDefaults(*metadata, QString(), QString(), QString());
    return saveDefaults(*metadata, domain->uid(), domain->effectiveTrackingDomain(), domain->effectiveImgDomain());
}

void checkAll(StoreManager& manager)
{
    const std::shared_ptr<TaskManager> tasks = manager.taskManager();
    if (!tasks)
        return;
    // Tasks of other kinds are passed over, and so are domain checks that have not been started.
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
    // The row is written from this object, so it takes the choice before the save. Without a
    // repository nothing is written and the earlier value, possibly none, is put back below.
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
    // The worker writes from a copy, so it does not read the live settings while the GUI thread
    // may be using them.
    auto row = std::static_pointer_cast<MainCampSettingsEntity>(settings->copyWithZone());
    row->setAlwaysAskDomain(ask);
    runInBackground([settings = std::move(settings), repository = std::move(repository), row = std::move(row), ask,
                     done = std::move(done)]() mutable {
        // The lambda is mutable so that the repository can be moved out of it below. From a const
        // capture the move would be a copy, and the worker could then release the last reference.
        const bool stored = repository->updateCampSetting(*row);
        if (!stored)
            QV_LOG_ERROR("[DOMAINS] The always-ask choice could not be stored");
        // The repository is let go of on the GUI thread, as it was taken.
        runOnMainThreadAsync([settings, repository = std::move(repository), ask, stored, done] {
            // The live settings change only here, after a successful write, so a failure has
            // nothing to undo.
            if (stored)
                settings->setAlwaysAskDomain(ask);
            if (done)
                done(stored);
        });
    });
}

} // namespace AccountDomains
