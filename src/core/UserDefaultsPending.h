#pragma once

#include <QString>
#include <QVariant>

#include <mutex>
#include <optional>

// The user defaults queued for the disk and not yet there, by file: what a read answers
// meanwhile. Kept by UserDefaults, filled by its queued writes.
namespace UserDefaultsPending {

void hold(const QString& path, const QVariantMap& values);
// The values are in the file (or were refused): they stop being pending, but for those a
// later write holds with another value.
void landed(const QString& path, const QVariantMap& values);
std::optional<QVariant> value(const QString& path, const QString& key);
void forget(const QString& path, const QString& key);
// Held by every write of the file, queued or at once: a value written at once and a queued
// one never land over each other half-way.
std::mutex& writing();

} // namespace UserDefaultsPending
