/*
 * Reads and writes two settings files and derives the application's folders from them. The paths
 * file sits at a fixed place under the documents folder and names the root folder; the user
 * settings and the store lie below that root, so asking for their paths reads the paths file
 * first. A missing or damaged file is replaced by defaults on reading. Changes to the user
 * settings go through UserSettingsWriter, whose pending record is consulted before the disk, so a
 * read sees a change still on its way.
 */
#include "SettingsManager.h"

#include "AtomicFile.h"
#include "FilePath.h"
#include "Log.h"
#include "UserDefaults.h"
#include "UserSettingsWriter.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

const QString kDataFolder = QStringLiteral("Data");

// Text says only that the bytes are valid UTF-8; whether they make a usable record is decided
// later by fromJson. Missing and Damaged both lead to defaults, but a damaged file is first moved
// aside.
enum class FileState
{
    Text,
    Missing,
    Damaged
};

// The bytes of a settings file when it is there and is valid UTF-8.
FileState readUtf8File(const QString& path, QByteArray* bytes, QString* reason)
{
    QFile file(path);
    // Tested before opening, so that a file that exists but cannot be opened counts as damaged and
    // not as missing.
    if (!file.exists())
        return FileState::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return FileState::Damaged;
    }
    *bytes = file.readAll();
    // readAll() returns what it got even when reading fails, so the error has to be asked for
    // separately; otherwise a truncated content could pass for the whole file.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return FileState::Damaged;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result is converted to a QString, so this line has to
    // come before hasError(). The caller receives the raw bytes, not this text.
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        *reason = QStringLiteral("not valid UTF-8");
        return FileState::Damaged;
    }
    return FileState::Text;
}

// Keeps a file that cannot be read under a dated name beside it, so that replacing it
// with the defaults loses nothing a person could still recover.
QString moveAside(const QString& path, QString* error)
{
    const QString base =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString target = base;
    // The stamp counts whole seconds, so a second damaged file in the same second gets "-2" after
    // it, the next "-3". If the names up to "-99" are taken the loop stops, and rename() then
    // fails, as QFile does not replace an existing file.
    for (int attempt = 2; QFile::exists(target) && attempt < 100; ++attempt)
        target = base + QLatin1Char('-') + QString::number(attempt);
    QFile file(path);
    if (!file.rename(target)) {
        *error = file.errorString();
        return {};
    }
    return target;
}

// What differs between the two settings files when one is read or created. The messages are log
// patterns whose %1 receives the folder, or the error for the last one.
struct SettingsFile
{
    QString folder;
    QString path;
    const char* createdMessage;
    const char* unableMessage;
    const char* folderErrorPattern;
};

// Returns the stored record, or freshly made defaults when the file is missing or was moved aside.
// None means that the text was refused, that a damaged file could not be moved, or that the folder
// could not be created.
template <typename Record, typename MakeDefault, typename Save>
std::optional<Record> readSettingsFile(const SettingsFile& file, MakeDefault makeDefault, Save save)
{
    QByteArray bytes;
    QString reason;
    switch (readUtf8File(file.path, &bytes, &reason)) {
    case FileState::Text: {
        Error error;
        std::optional<Record> record = Record::fromJson(bytes, &error);
        // A readable text that fromJson refuses stays in place and is not replaced by defaults;
        // each read reports it again until the file changes.
        if (!record)
            QV_LOG_ERROR("%1", error);
        return record;
    }
    case FileState::Damaged: {
        QString moveError;
        const QString target = moveAside(file.path, &moveError);
        if (target.isEmpty()) {
            QV_LOG_ERROR("Unreadable settings file %1 (%2) could not be moved aside: %3", file.path, reason, moveError);
            // Stops here because writing the defaults would replace the only copy of the damaged
            // file.
            return std::nullopt;
        }
        QV_LOG_ERROR("Unreadable settings file %1 (%2) moved to %3, defaults written", file.path, reason, target);
        break;
    }
    case FileState::Missing:
        break;
    }

    QString folderError;
    const bool created = FilePath::makePath(file.folder, &folderError);
    QV_LOG_DEBUG(created ? file.createdMessage : file.unableMessage, file.folder);
    if (!created) {
        QV_LOG_ERROR(file.folderErrorPattern, folderError);
        return std::nullopt;
    }
    Record record = makeDefault();
    // The record is returned whether or not the save succeeds; if no file was written, the next
    // read finds it missing and makes the defaults again.
    save(record);
    return record;
}

bool writeSettingsFile(const QString& path, const QByteArray& json, QString* error,
                       AtomicFile::Sync sync = AtomicFile::Sync::ToDisk)
{
    // A null path stands for an unknown data root, which happens when the paths settings cannot be
    // read. It is refused before AtomicFile sees it.
    if (path.isNull()) {
        if (error)
            *error = QStringLiteral("no data root");
        return false;
    }
    return AtomicFile::write(path, json, error, sync);
}

// Turns the reason into an Error whose code separates an unknown root (NoDataRoot) from a failed
// write (WriteFailed). It keeps the default sync to disk, unlike the saving of defaults.
bool saveSettingsFile(const QString& path, const QByteArray& json, Error* error)
{
    QString reason;
    if (writeSettingsFile(path, json, &reason))
        return true;
    if (error)
        *error =
            Error::withDescription(SettingsManager::ErrorDomain,
                                   path.isNull() ? SettingsManager::NoDataRoot : SettingsManager::WriteFailed, reason);
    return false;
}

} // namespace

// Nothing is cached: each call reads the file again, and a call that finds none creates it. The
// getters built on rootFolderPath() share that cost and that side effect.
std::optional<PathsSettings> SettingsManager::paths()
{
    const SettingsFile file{pathsSettingsDirectory(), pathsSettingsPath(), "Paths settings created : %1",
                            "Unable to create paths settings : %1", "%1"};
    return readSettingsFile<PathsSettings>(
        file,
        [] {
            return PathsSettings{defaultRootFolderPath(), {}, {}, {}};
        },
        // The defaults, written whole but not waited onto the disk (a first start would
        // wait for two flushes before its window): a file lost in a crash is made again,
        // the same, at the next start.
        [](const PathsSettings& settings) {
            writeSettingsFile(pathsSettingsPath(), settings.toJson(), nullptr, AtomicFile::Sync::None);
        });
}

bool SettingsManager::savePathsSettings(const PathsSettings& settings, Error* error)
{
    return saveSettingsFile(pathsSettingsPath(), settings.toJson(), error);
}

std::optional<UserSettings> SettingsManager::settings()
{
    const QString folder = userSettingsDirectory();
    if (folder.isNull())
        return std::nullopt; // no data root: reading the paths settings said why
    // Joined from the folder already found, as userSettingsPath() would read the paths file a
    // second time.
    const SettingsFile file{folder, FilePath::join(folder, QStringLiteral("users.config")),
                            "User settings created : %1", "Unable to create user settings : %1", "Error: %1"};
    // The queued record is newer than the file. If setStaySignedIn(true) is followed at once by
    // setCurrentLoginId(), the second call has to start from the first one's record; starting from
    // the file, it would write the old flag back.
    if (std::optional<UserSettings> queued = UserSettingsWriter::pending(file.path))
        return queued;
    // The defaults, as the paths settings': not waited onto the disk (on a busy disk the
    // first start's window would stand still seconds for the file and its folder), and a
    // file lost in a crash is made again, the same, at the next read.
    return readSettingsFile<UserSettings>(
        file, [] { return UserSettings{}; },
        [&file](const UserSettings& settings) {
            writeSettingsFile(file.path, settings.toJson(), nullptr, AtomicFile::Sync::None);
        });
}

bool SettingsManager::saveUserSettings(const UserSettings& settings, Error* error)
{
    const QString path = userSettingsPath();
    // Goes through saveSettingsFile() for its NoDataRoot error; nothing is queued.
    if (path.isNull())
        return saveSettingsFile(path, settings.toJson(), error);
    // After the writes already queued, so that an older one does not land over it.
    QString reason;
    if (UserSettingsWriter::writeNow(path, settings, &reason))
        return true;
    if (error)
        *error = Error::withDescription(ErrorDomain, WriteFailed, reason);
    return false;
}

QString SettingsManager::documentDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString SettingsManager::defaultRootFolderPath()
{
    return FilePath::join(documentDirectory(), QStringLiteral("Tarvonel Desktop"));
}

QString SettingsManager::pathsSettingsDirectory()
{
    return FilePath::join(documentDirectory(), QStringLiteral(".tarvonel"));
}

QString SettingsManager::pathsSettingsPath()
{
    return FilePath::join(pathsSettingsDirectory(), QStringLiteral("paths.config"));
}

QString SettingsManager::userSettingsDirectory()
{
    return FilePath::join(rootFolderPath(), QStringLiteral("Settings"));
}

QString SettingsManager::userSettingsPath()
{
    return FilePath::join(userSettingsDirectory(), QStringLiteral("users.config"));
}

QString SettingsManager::rootFolderPath()
{
    const std::optional<PathsSettings> settings = paths();
    // A null text when the paths settings cannot be read, which settings() and the save functions
    // take as having no data root.
    return settings ? settings->rootFolderPath : QString();
}

QString SettingsManager::storeFolderPath()
{
    return FilePath::join(rootFolderPath(), kDataFolder);
}

QString SettingsManager::storeFilePath()
{
    // The %1 is left in the result, which is a pattern to be completed and not yet a file's path.
    // The same holds for invoicesFilePath().
    return FilePath::join(storeFolderPath(), QStringLiteral("store.%1"));
}

QString SettingsManager::invoicesFilePath()
{
    return FilePath::join(storeFolderPath(), QStringLiteral(".inv.%1"));
}

QString SettingsManager::buttonThemesFolderPath()
{
    return storeFolderPath();
}

bool SettingsManager::staySignedIn()
{
    const std::optional<UserSettings> user = settings();
    // Settings that cannot be read count as not staying signed in.
    return user && user->staySignedIn;
}

void SettingsManager::setStaySignedIn(bool staySignedIn, WriteRefused refused)
{
    // The file is written whole, so a change starts from the full current record and alters one
    // field. When no record can be had, nothing is queued and `refused` is not called.
    std::optional<UserSettings> user = settings();
    if (!user)
        return;
    user->staySignedIn = staySignedIn;
    UserSettingsWriter::write(userSettingsPath(), *user, std::move(refused));
}

std::optional<QString> SettingsManager::currentLoginId()
{
    const std::optional<UserSettings> user = settings();
    // None has two meanings here: no login is stored, or the settings could not be read.
    return user ? user->currentLoginId : std::nullopt;
}

void SettingsManager::setCurrentLoginId(const std::optional<QString>& loginId)
{
    std::optional<UserSettings> user = settings();
    if (!user)
        return;
    // An empty optional clears the stored login.
    user->currentLoginId = loginId;
    UserSettingsWriter::write(userSettingsPath(), *user);
}

void SettingsManager::finishWrites()
{
    UserSettingsWriter::finish();
    UserDefaults::finishWrites();
}
