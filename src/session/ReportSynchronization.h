#pragma once

#include <QDateTime>

struct AccountContext;

// When the open account's statistics were last synchronised, as the report screens show
// it: kept in the account's local settings.
namespace ReportSynchronization {

// Invalid when the account has never been synchronised (or has no local settings).
QDateTime lastSynchronizeDate(const AccountContext& context);
// Records the moment and writes the settings; false when they could not be written.
bool setLastSynchronizeDate(const AccountContext& context, const QDateTime& date);

} // namespace ReportSynchronization
