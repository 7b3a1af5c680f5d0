#pragma once

#include "ImportTarget.h"
#include "ListContactsImport.h"
#include "core/TaskNotification.h"

#include <memory>

class DatabaseConnection;

namespace listimport {

// A table of an open database connection as a source of the contacts screen's
// imports. The table is opened by the first reading, off the main thread; addresses
// are corrected with `corrections`.
std::shared_ptr<Reader> readerOf(std::shared_ptr<DatabaseConnection> connection, const QString& table,
                                 TaskNotificationFactory notices, EmailCorrections corrections);

} // namespace listimport
