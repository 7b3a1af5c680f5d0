#pragma once

#include <span>

// The constant rows behind CountriesStates (internal to this library).
namespace CountriesStatesData {

struct TablePair
{
    const char* key;
    const char* value; // UTF-8
};

extern const std::span<const TablePair> usStates;
extern const std::span<const TablePair> caStates;
extern const std::span<const TablePair> auStates;
extern const std::span<const TablePair> esStates;
extern const std::span<const TablePair> countries;
extern const std::span<const TablePair> phonePrefixes;

} // namespace CountriesStatesData
