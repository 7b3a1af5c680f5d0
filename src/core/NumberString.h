#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace NumberString {

// The value of a hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(QChar c);

// A hexadecimal number as a scanner reads one: leading blanks skipped, an optional
// "0x" or "0X" before digits, then as many digits as there are, the value saturating
// at the largest 32-bit one. No digit: no number.
std::optional<quint32> scanHex(QStringView text);

// The number grouped by thousands, with at most two decimals (rounded half to even),
// using the interface's "ThousandSeparator" and "DecimalSeparator" texts.
QString stringWithThousandAndDecimalFormat(double number);

} // namespace NumberString
