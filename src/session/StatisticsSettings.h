#pragma once

#include <memory>

class StoreManager;

// The statistics choices the user keeps in the account's settings, shared by the
// campaign and global reports.
namespace StatisticsSettings {

// Whether test sends are counted in the reports; false without the setting.
bool isTestIncluded(const std::shared_ptr<StoreManager>& store);
// Stores the choice; false (logged) when it could not be stored.
bool setTestIncluded(const std::shared_ptr<StoreManager>& store, bool included);

} // namespace StatisticsSettings
