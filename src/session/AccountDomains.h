#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Domain;
class StoreManager;

// The open account's sending domains as the domains settings change them: the list the
// session and its checks hold, the account record it is stored with, the default domain
// of new campaigns and whether campaigns always ask for one. Main thread only.
namespace AccountDomains {

QList<std::shared_ptr<Domain>> domains(const StoreManager& manager);
// The account's domain credits; 0 without an account record.
qint64 domainCredits(const StoreManager& manager);

// Appends the domain to the session's list and to the account record, then writes the
// stored sign-in record. False (logged) when the record could not be written; the
// domain is listed all the same, as the service holds it.
bool add(StoreManager& manager, const std::shared_ptr<Domain>& domain);
// The same without waiting for the stored record: the domain is listed at once, the
// record is written by its queue, and `done` hears on the GUI thread whether it was.
void addLater(StoreManager& manager, const std::shared_ptr<Domain>& domain, std::function<void(bool stored)> done);
// Takes the domain out of the session's list and the account record, writes the stored
// record, and forgets the account's default domain when it was this one. False (logged)
// when something could not be written.
bool remove(StoreManager& manager, const QString& uid);
// The same without waiting for the stored record; `done` hears on the GUI thread whether
// the record and the default were stored.
void removeLater(StoreManager& manager, const QString& uid, std::function<void(bool stored)> done);

// The default sending domain of new campaigns; empty for the account's own default.
QString defaultDomain(const StoreManager& manager);
// Makes the domain (its sending, tracking and image hosts) the default; none gives back
// the account's default. False (logged) when it could not be stored.
bool setDefaultDomain(StoreManager& manager, const Domain* domain);

// Has the service check every sending domain of the account now, as the periodic
// check does (a domain just bought or renewed moves on without waiting a minute).
// Nothing while the account's tasks are not running.
void checkAll(StoreManager& manager);

// Whether every new campaign asks which domain to send from; none when never chosen.
std::optional<bool> alwaysAsk(const StoreManager& manager);
bool setAlwaysAsk(StoreManager& manager, bool ask);
// The same off the GUI thread: a copy of the settings row is written by a worker, and the
// settings in memory take the choice once it is stored; `done` hears on the GUI thread
// whether it was. Called on the GUI thread.
void setAlwaysAskLater(StoreManager& manager, bool ask, std::function<void(bool stored)> done);

} // namespace AccountDomains
