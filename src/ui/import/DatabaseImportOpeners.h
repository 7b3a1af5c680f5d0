#pragma once

#include "DatabaseImportFlow.h"
#include "core/TaskNotification.h"

#include <QStringList>

#include <functional>
#include <memory>

class Navigator;
class StoreManager;

namespace listimport {
class Reader;
}

// The database roads of the screens: the connection and table popins, then the table
// read off the main thread. A reading that fails shows its error and changes nothing.
// The store remembers the last connection of each driver; without one nothing is.
namespace databaseimportopeners {

// Into a blacklist: the addresses of the table's address column (the one holding the
// most addresses among its first rows) reach `addEmails` on the main thread.
void importBlacklistEntries(Navigator& navigator, std::shared_ptr<StoreManager> store, TaskNotificationFactory notices,
                            std::function<void(const QStringList&)> addEmails, DatabaseConnector connector = {});

// For a list's contacts: the chosen table as a source of the contacts screen's imports,
// read later off the main thread with the account's address corrections.
void chooseListContactsTable(Navigator& navigator, std::shared_ptr<StoreManager> store, TaskNotificationFactory notices,
                             std::function<void(const std::shared_ptr<listimport::Reader>&)> didChoose,
                             std::function<void()> didCancel, DatabaseConnector connector = {});

} // namespace databaseimportopeners
