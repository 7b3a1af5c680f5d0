#pragma once

#include "SettingsRecords.h"

#include <QString>

#include <functional>
#include <optional>

// Writes of the user settings file, flushed to the disk, on a serial queue of their
// own: a click that changes a setting (stay signed in, the last sign-in) does not wait
// for the disk. Until a write has landed, a read of that file answers what it will hold,
// so that the next query from any thread sees the change at once; writes land in the
// order they were asked for.
class UserSettingsWriter
{
public:
    UserSettingsWriter() = delete;

    // Why a write failed (empty when it landed), on the GUI thread.
    using Done = std::function<void(const QString& failure)>;

    // The settings a queued write will give the file, if one is queued.
    static std::optional<UserSettings> pending(const QString& path);
    // Queues the write; `done`, when given, hears of a failure only.
    static void write(const QString& path, const UserSettings& settings, Done failed = {});
    // Writes once the queued writes have landed; true when this one did.
    static bool writeNow(const QString& path, const UserSettings& settings, QString* error);
    // Waits until every queued write has landed (the end of the application, tests).
    static void finish();
};
