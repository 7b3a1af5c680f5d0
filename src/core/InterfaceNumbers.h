#pragma once

#include "NumberText.h"

// Counts and rates in the interface's language (NumberText with its style).
namespace InterfaceNumbers {

NumberStyle style();
QString count(qint64 value);
QString percent(qint64 part, qint64 whole);
QString percentOf(double percent);
QString countAndPercent(qint64 part, qint64 whole);

} // namespace InterfaceNumbers
