/*
 * Compiles both splitters once, as the header's extern declarations require.
 */
#include "LineSplitter.h"

template class BasicLineSplitter<char16_t>;
template class BasicLineSplitter<char>;
