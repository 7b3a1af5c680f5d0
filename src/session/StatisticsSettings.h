#pragma once

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

class StoreManager;

// The statistics choices the user keeps in the account's settings, shared by the
// campaign and global reports.
namespace StatisticsSettings {

// Whether test sends are counted in the reports; false without the setting.
bool isTestIncluded(const std::shared_ptr<StoreManager>& store);
// Stores the choice; false (logged) when it could not be stored.
bool setTestIncluded(const std::shared_ptr<StoreManager>& store, bool included);
// The same without waiting for the database: the session's choice changes at once and a
// worker stores it; `done` hears on the GUI thread whether it was stored. Refused, the
// session's choice goes back to what it was, unless a later choice changed it since.
void setTestIncludedLater(const std::shared_ptr<StoreManager>& store, bool included,
                          std::function<void(bool stored)> done);

// The global report's period as the account's main metadata remembers it: the picker's
// range number and, for a range of the user's own dates (0), its two dates.
struct Period
{
    std::optional<qint64> range;
    QDateTime start; // invalid when absent
    QDateTime end;
};
Period globalReportPeriod(const std::shared_ptr<StoreManager>& store);
// Stores and writes the period; false (logged) when it could not be written.
bool setGlobalReportPeriod(const std::shared_ptr<StoreManager>& store, const Period& period);

} // namespace StatisticsSettings
