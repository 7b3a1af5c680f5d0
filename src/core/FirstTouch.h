#pragma once

#include <cstddef>

// Writes zeros over `bytes` of memory from several threads, each its own part. On this
// platform the first write to a fresh page costs far more than the write itself, and
// pages are put in place faster side by side than one after another; a list of a
// million entries is so made ready before it is filled in order.
void firstTouchInParts(void* memory, std::size_t bytes);
