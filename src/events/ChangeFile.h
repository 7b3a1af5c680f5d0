#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Reading one change file: plain UTF-8, or compressed with a gzip or zlib header.
namespace ChangeFile {

// The UTF-8 text of a file. When the bytes are the file's own mapped memory, `owner`
// keeps the mapping alive for as long as the bytes are used.
struct Text
{
    QByteArray bytes;
    std::shared_ptr<void> owner;
};

enum class Failure
{
    Unreadable,
    NotText
};

// The file's text: its own bytes when they are UTF-8, otherwise the bytes inflated
// (gzip or zlib), when that gives UTF-8 within the size cap. `failure` and
// `description` say why there is none.
std::optional<Text> read(const QString& path, Failure* failure = nullptr, QString* description = nullptr);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

// The inflated bytes of a gzip or zlib stream; none when the stream is damaged,
// incomplete, or would inflate beyond `maximumSize` bytes.
std::optional<QByteArray> inflate(QByteArrayView compressed, qint64 maximumSize);

// The version a change file's name carries (the name without its folder and
// extension): underscores removed, padded on the right with "0" to 20 characters, the
// 18 characters from the third read as a decimal integer (0 when they hold none).
qint64 versionFromFileName(const QString& baseName);
// The version of a file path's name.
qint64 versionOfFile(const QString& path);
// The highest version of the files; 0 for none.
qint64 versionFromFiles(const QStringList& paths);
// The files in the order their changes were made: by version, then by name.
QStringList sortedByVersion(const QStringList& paths);

// The largest text a change file may give, plain or inflated: 256 MiB. A change file
// holds a few tens of MB; a larger one is refused rather than filling memory.
qint64 maximumTextSize();
// Tests lower it; 0 restores the default.
void setMaximumTextSize(qint64 bytes);

} // namespace ChangeFile
