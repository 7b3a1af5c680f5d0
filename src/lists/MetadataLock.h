#pragma once

#include <QString>

#include <functional>

// Serialises the read-modify-write of one metadata file between threads (containers of
// the events road update the same list's counts at once): `block` runs while the lock
// of `key` (the file's account and object identifiers) is held.
void withMetadataLock(const QString& key, const std::function<void()>& block);
