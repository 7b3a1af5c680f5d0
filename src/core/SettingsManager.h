#pragma once

#include "SettingsRecords.h"

#include <QString>

#include <functional>

#include <optional>

// The two settings files and the paths that sit directly under the data root.
//
// "paths.config" (in the hidden folder ".tarvonel" of the user's Documents folder)
// says where the data root is; "users.config" (in the data root's "Settings" folder)
// holds the stay-signed-in flag and the last sign-in. Nothing is cached: every query
// reads and parses its file again, so a moved data root or a changed flag is seen by
// the very next call from any thread. Writes replace the whole file atomically; the
// two setters below write "users.config" on a queue of their own (UserSettingsWriter),
// whose queued content the queries answer until it has landed.
class SettingsManager
{
public:
    SettingsManager() = delete;

    // Why a save failed.
    static inline const QString ErrorDomain = QStringLiteral("SettingsManager");
    enum ErrorCode
    {
        NoDataRoot = 1,
        WriteFailed = 2
    };

    // Reads "paths.config". A missing file is created with the default root; a file
    // that is not valid UTF-8 is moved aside and replaced by the defaults; a file that
    // is not a valid record gives none and stays as it is.
    static std::optional<PathsSettings> paths();
    // True when the file was written; callers that only change a setting may ignore it.
    static bool savePathsSettings(const PathsSettings& settings, Error* error = nullptr);

    // The same for "users.config"; none as well when there is no data root.
    static std::optional<UserSettings> settings();
    static bool saveUserSettings(const UserSettings& settings, Error* error = nullptr);

    static QString documentDirectory();
    static QString defaultRootFolderPath();
    static QString pathsSettingsDirectory();
    static QString pathsSettingsPath();

    // The paths below hang off the data root: null when there is none.
    static QString userSettingsDirectory();
    static QString userSettingsPath();
    static QString rootFolderPath();
    static QString storeFolderPath();
    // Patterns with one placeholder ("%1") for the sign-in identifier.
    static QString storeFilePath();
    static QString invoicesFilePath();
    static QString buttonThemesFolderPath();

    // Why a queued write failed, on the GUI thread.
    using WriteRefused = std::function<void(const QString& failure)>;

    static bool staySignedIn();
    static void setStaySignedIn(bool staySignedIn, WriteRefused refused = {});
    static std::optional<QString> currentLoginId();
    // No value removes the key from the file.
    static void setCurrentLoginId(const std::optional<QString>& loginId);
    // Waits for the queued writes (the end of the application).
    static void finishWrites();
};
