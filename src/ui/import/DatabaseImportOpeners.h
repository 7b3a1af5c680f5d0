#pragma once

#include "DatabaseImportFlow.h"
#include "core/TaskNotification.h"

#include <QStringList>

#include <functional>
#include <memory>

class MainLocal;
class MainRepository;
class Navigator;

// The database roads of the screens: the connection and table popins, then the table
// read off the main thread. A reading that fails shows its error and changes nothing.
namespace databaseimportopeners {

// Into a blacklist: the addresses of the table's address column (the one holding the
// most addresses among its first rows) reach `addEmails` on the main thread.
void importBlacklistEntries(Navigator& navigator, std::shared_ptr<MainLocal> mainLocal, TaskNotificationFactory notices,
                            std::function<void(const QStringList&)> addEmails, DatabaseConnector connector = {});

// Into a list's contacts, every column but the address one becoming a new field of the
// list; `done` hears on the main thread whether contacts were added.
void importListContacts(Navigator& navigator, std::shared_ptr<MainLocal> mainLocal,
                        std::shared_ptr<MainRepository> mainRepository, TaskNotificationFactory notices,
                        const QString& listID, const QString& accountID, std::function<void(bool imported)> done,
                        DatabaseConnector connector = {});

} // namespace databaseimportopeners
