// Fuzz target of the settings files, "paths.config" and "users.config": the input's
// first byte says which file the rest is. The record read from the text is written
// and read again unchanged; and the file read at start-up either gives that record,
// or (not UTF-8) is moved aside whole and replaced by the defaults, or (not a valid
// record) is left as it is: no settings file is ever lost.
#include "core/SettingsManager.h"
#include "core/SettingsRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QTemporaryDir& home()
{
    static QTemporaryDir folder;
    return folder;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(bytes) == bytes.size());
}

template <typename Record> void checkRoundTrip(const QByteArray& bytes)
{
    const std::optional<Record> record = Record::fromJson(bytes);
    if (!record)
        return;
    const QByteArray written = record->toJson();
    const std::optional<Record> reread = Record::fromJson(written);
    check(reread.has_value() && *reread == *record);
    check(reread->toJson() == written);
}

// The files beside `path` that hold `bytes` (the copy moved aside).
bool keptAside(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    for (const QFileInfo& other :
         QDir(info.absolutePath()).entryInfoList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files)) {
        if (readBytes(other.filePath()) == bytes)
            return true;
    }
    return false;
}

template <typename Record, typename Read> void checkStartUp(const QString& path, const QByteArray& bytes, Read read)
{
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    writeBytes(path, bytes);
    const std::optional<Record> record = read();
    const bool utf8 = QUtf8StringView(bytes).isValidUtf8();
    if (!utf8) {
        check(keptAside(path, bytes));
        check(record.has_value());
        check(Record::fromJson(readBytes(path)) == record);
    } else {
        check(record == Record::fromJson(bytes));
        check(readBytes(path) == bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings live under the documents folder of a home of the run's own.
    qputenv("HOME", QFile::encodeName(home().path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home().filePath(QStringLiteral(".config"))));
    qunsetenv("XDG_DOCUMENTS_DIR");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        checkRoundTrip<UserSettings>(bytes);
        // The paths settings point the user settings into the run's home.
        const QString root = home().filePath(QStringLiteral("root"));
        writeBytes(SettingsManager::pathsSettingsPath(), PathsSettings{root, {}, {}, {}}.toJson());
        check(SettingsManager::userSettingsPath().startsWith(root));
        checkStartUp<UserSettings>(SettingsManager::userSettingsPath(), bytes,
                                   [] { return SettingsManager::settings(); });
    } else {
        checkRoundTrip<PathsSettings>(bytes);
        checkStartUp<PathsSettings>(SettingsManager::pathsSettingsPath(), bytes,
                                    [] { return SettingsManager::paths(); });
    }
    return 0;
}
