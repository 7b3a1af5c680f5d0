#pragma once

#include <functional>
#include <memory>
#include <optional>

class StoreManager;

// The optional features the user switches on in the extensions screen, one flag each
// in the user's settings row; other screens read the flags to offer the feature.
namespace ExtensionSwitches {

enum Feature
{
    SplitTest = 0,
    Analytics = 1,
    InboxPreview = 2,
    Api = 3,
    ShopConnector = 4,
    StoreConnector = 5,
    BlogConnector = 6,
    FormBuilder = 7,
    FeatureCount = 8
};

// The stored state; none when the flag was never written (or without an account or
// for a code outside the features).
std::optional<bool> state(const std::shared_ptr<StoreManager>& store, int feature);
// A flag that was never written counts as off.
inline bool isOn(const std::shared_ptr<StoreManager>& store, int feature)
{
    return state(store, feature).value_or(false);
}
// Sets the flag and writes the user's settings row at once (for a code outside the
// features the row is written unchanged). False (logged) when it could not be stored:
// the session's row then keeps the flag as it was.
bool setOn(const std::shared_ptr<StoreManager>& store, int feature, bool on);
// The same without waiting for the database: the session's flag changes at once and a
// worker writes the row; `done` hears on the GUI thread whether it was stored. Refused,
// the session's flag goes back to what it was, unless a later switch changed it since.
void setOnLater(const std::shared_ptr<StoreManager>& store, int feature, bool on,
                std::function<void(bool stored)> done);

} // namespace ExtensionSwitches
