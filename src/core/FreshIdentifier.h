#pragma once

#include <QString>

// A new short identifier (the 22-character form of a random version-4 UUID) for rows
// written by the thousand: drawn from a per-thread generator seeded once from the
// system, instead of one system call per identifier. Identifiers name rows; they are
// not secrets.
QString freshRowIdentifier();
