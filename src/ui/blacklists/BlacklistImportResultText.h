#pragma once

#include "BlacklistEntriesGridModel.h"
#include "lists/AddressRowsImport.h"

#include <QString>

// What an import of blacklist entries tells the person, in numbers that add up: every
// line read is told (with an address, header, going on from the line before, refused or
// blank), then what became of the addresses found on them (imported, or set aside as
// repeated or not valid), then the first lines refused with their reasons.
namespace blacklistimportresult {

// `lines`: what became of the source's lines, when it has lines (`countsLines`);
// `found`: the addresses the reader handed over; `merged`: what the grid took of them.
QString text(const addressrows::Counts& lines, bool countsLines, qint64 found,
             const BlacklistEntriesGridModel::MergeCounts& merged);

} // namespace blacklistimportresult
