#pragma once

#include "Error.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The records of the two settings files, "paths.config" and "users.config". Each is
// one compact JSON object whose keys are the field names; a field without a value is
// left out, unknown keys are ignored on reading and dropped by the next write.
namespace SettingsRecords {
// The error of a text that is not a valid record, with a description of why.
inline const QString ErrorDomain = QStringLiteral("SettingsRecords");
constexpr int InvalidRecord = 1;
} // namespace SettingsRecords

struct PathsSettings
{
    QString rootFolderPath; // required: the absolute path of the data root
    // Accepted on reading, never set by the application: kept only so that a file
    // written by an older version round-trips until the data root is moved.
    std::optional<QString> previousRootFolderPath;
    std::optional<QString> dataFolderPath;
    std::optional<QString> configurationPath;

    // Null when the text is not a JSON object with an absolute `rootFolderPath`;
    // `error` then says why.
    static std::optional<PathsSettings> fromJson(const QByteArray& json, Error* error = nullptr);
    QByteArray toJson() const;

    friend bool operator==(const PathsSettings&, const PathsSettings&) = default;
};

struct UserSettings
{
    bool staySignedIn = false; // required; read as a boolean or a number (non-zero is true)
    std::optional<QString> currentLoginId; // the sign-in used last

    static std::optional<UserSettings> fromJson(const QByteArray& json, Error* error = nullptr);
    QByteArray toJson() const;

    friend bool operator==(const UserSettings&, const UserSettings&) = default;
};
