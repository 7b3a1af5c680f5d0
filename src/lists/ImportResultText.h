#pragma once

#include "AddressRowsImport.h"
#include "core/InterfaceNumbers.h"

#include <QString>

// What an import tells the person, in the interface's language and number form: the
// contacts imported, the lines refused and the blank lines, then the first refused lines
// with their numbers (or spans) and reasons.
namespace importresult {

// How many refused lines the text names; the log names more.
constexpr int kNamedInText = 5;

// One number as the interface writes it ("12,345" / "12 345"): InterfaceNumbers::count,
// under the name the blacklists' import still calls.
inline QString number(qint64 value)
{
    return InterfaceNumbers::count(value);
}
// "line 4: no valid address", "line 2: a quote … runs to line 9 …", "lines 5 to 7: …".
QString refusalText(const addressrows::Counts::Refused& refused);
// The three counts, then the first refused lines.
QString summary(const addressrows::Counts& counts);
// The first refused lines, the cells and the cards of several addresses alone; empty
// when none.
QString details(const addressrows::Counts& counts);

} // namespace importresult
