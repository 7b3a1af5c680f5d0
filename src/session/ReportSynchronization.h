#pragma once

#include <QDateTime>
#include <QString>

struct AccountContext;

// When the open account's statistics were last synchronised, as the report screens show
// it: kept in the account's local settings.
namespace ReportSynchronization {

// Invalid when the account has never been synchronised (or has no local settings).
QDateTime lastSynchronizeDate(const AccountContext& context);
// Records the moment and writes the settings; false when they could not be written.
bool setLastSynchronizeDate(const AccountContext& context, const QDateTime& date);
// "Last synchronisation: <how long ago>", relative to now (the present moment when
// invalid); without an account, as if never synchronised.
QString synchroMessage(const AccountContext* context, const QDateTime& now = QDateTime());

} // namespace ReportSynchronization
