#pragma once

#include <QString>

namespace NumberString {

// The number grouped by thousands, with at most two decimals (rounded half to even),
// using the interface's "ThousandSeparator" and "DecimalSeparator" texts.
QString stringWithThousandAndDecimalFormat(double number);

} // namespace NumberString
