#pragma once

#include <memory>

class Navigator;
class StoreManager;

namespace IncludeTestRefusal {

// Tells the person, over the report, that the include-tests choice (`included`) could not
// be saved in the account's database of `store`, and why; the report went back to the
// saved choice.
void tell(Navigator* navigator, bool included, const std::shared_ptr<StoreManager>& store);

} // namespace IncludeTestRefusal
