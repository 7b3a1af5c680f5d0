#pragma once

// One change to the signed-in user's settings of the open account, stored at once.
#include <functional>
#include <memory>

class MainUserSettingEntity;
class QString;
class StoreManager;

namespace UserSettingsEdit {

// Applies `change` to the user's settings and writes them. False, with the setting
// named in the log, when no account is open or the write is refused; the settings in
// memory keep the change either way, as the rest of the session reads them from there.
bool apply(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
           const QString& settingName);
// The same without waiting for the database: the change is made in memory at once, a copy
// of the row is written by a worker, and `done` hears on the GUI thread whether it was
// stored (false at once, on the GUI thread too, without an account). Called on the GUI thread.
// Later changes win on disk: a change asked for while an earlier one is on its way is never
// overwritten by it (the earlier one then hears how the later one went).
void applyLater(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
                const QString& settingName, std::function<void(bool stored)> done);
// How many of those writes have not answered yet (GUI thread): while some are on their
// way, the row on disk may still hold an earlier change.
int unansweredLaterWrites();

} // namespace UserSettingsEdit
