/*
 * Keeps the panel factories in two process-wide tables, one for edition panels and one for the
 * general column, and maps screen states to edition kinds. Registration fills an entry, and lookup
 * hands back whatever it holds at that moment.
 */
#include "BuilderPanelRegistry.h"

#include <array>
#include <optional>

namespace {

// A function-local static is built on first call, so registering works even during the static
// initialisation of another source file.
std::array<BuilderPanelRegistry::EditionFactory, 5>& editions()
{
    static std::array<BuilderPanelRegistry::EditionFactory, 5> registered;
    return registered;
}

std::array<BuilderPanelRegistry::SlotFactory, 3>& generalSlots()
{
    static std::array<BuilderPanelRegistry::SlotFactory, 3> registered;
    return registered;
}

} // namespace

void BuilderPanelRegistry::registerEditionPanel(Edition edition, EditionFactory factory)
{
    // The enumerators start at 1 and the array at 0: Social (5) lands in entry 4.
    editions()[static_cast<std::size_t>(edition) - 1] = std::move(factory);
}

void BuilderPanelRegistry::registerGeneralPanel(Slot slot, SlotFactory factory)
{
    generalSlots()[static_cast<std::size_t>(slot) - 1] = std::move(factory);
}

// An unregistered kind gives an empty function; test it before calling, as calling it throws.
const BuilderPanelRegistry::EditionFactory& BuilderPanelRegistry::editionFactory(Edition edition)
{
    return editions()[static_cast<std::size_t>(edition) - 1];
}

const BuilderPanelRegistry::SlotFactory& BuilderPanelRegistry::generalFactory(Slot slot)
{
    return generalSlots()[static_cast<std::size_t>(slot) - 1];
}

std::optional<BuilderPanelRegistry::Edition> BuilderPanelRegistry::editionForState(int state)
{
    switch (state) {
    case 1:
        return Edition::Module;
    case 2:
    case 7:
        return Edition::Image;
    case 3:
        return Edition::Content;
    case 4:
    case 6:
        return Edition::Button;
    case 5:
        return Edition::Social;
    default:
        return std::nullopt;
    }
}
