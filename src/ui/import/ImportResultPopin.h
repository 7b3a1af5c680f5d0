#pragma once

#include "ui/screen/popins/ChoicePopinController.h"

#include <memory>

namespace addressrows {
struct Counts;
}

// The popin that tells, once an import has ended, what it left out: the counts of the
// source's lines (contacts imported, lines refused, blank lines), the first lines refused
// with their reasons, and the addresses left beside the one taken from a cell or a card.
// One button; `next` runs once it is answered or closed. Made, not shown.
namespace ImportResultPopin {

std::shared_ptr<ChoicePopinController> make(const addressrows::Counts& counts, ChoicePopinController::Block next);

} // namespace ImportResultPopin
