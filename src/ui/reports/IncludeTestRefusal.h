#pragma once

class Navigator;

namespace IncludeTestRefusal {

// Tells the person, over the report, that the include-tests choice (`included`) could not
// be saved; the report went back to the saved choice.
void tell(Navigator* navigator, bool included);

} // namespace IncludeTestRefusal
