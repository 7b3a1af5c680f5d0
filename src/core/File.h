#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// Reading text files as lines in their detected character set, and emptying folders.
//
// Line rule: CR and LF each end a line and U+0000 characters are dropped, so a file
// with CR LF line ends has an empty line after each line, and a final line end gives
// a last empty line.
class File
{
public:
    File() = delete;

    // The whole file as UTF-8 text; an empty (not null) text when the file is missing
    // or is not valid UTF-8.
    static QString readFile(const QString& path);

    // Every line of the file; none for a null or empty path, a file that cannot be
    // read, or one whose character set cannot be detected or decoded.
    static std::optional<QStringList> getAllLinesOfFile(const QString& path);
    // The first line of the file, none when getAllLinesOfFile would give none. Reads
    // no further than that line.
    static std::optional<QString> getFirstLineOfFile(const QString& path);

    // Streams the lines of a file of any size with flat memory: they are exactly the
    // lines getAllLinesOfFile gives, handed over one at a time; `onLine` returns false
    // to stop. The character set is detected on a bounded sample, taken where the
    // first non-ASCII byte appears. False (and `error`) when the file cannot be read or
    // decoded; lines handed over before a decoding failure stay handed over. Stopping
    // early is not a failure.
    static bool forEachLine(const QString& path, const std::function<bool(const QString& line)>& onLine,
                            QString* error = nullptr);
    // The same, without making a QString of each line: the view is valid only during
    // the call.
    static bool forEachLineView(const QString& path, const std::function<bool(QStringView line)>& onLine,
                                QString* error = nullptr);
    // The same lines as UTF-8 bytes, valid only during the call: a plain ASCII or UTF-8
    // file's bytes are handed over as read (UTF-8 checked all the same), a file in
    // another character set is decoded and encoded again.
    static bool forEachUtf8Line(const QString& path, const std::function<bool(QByteArrayView line)>& onLine,
                                QString* error = nullptr);
    // The bytes forEachUtf8Line cuts into lines, handed over in pieces of any size as
    // they are read (a reader that cuts them itself goes through them in place). The
    // view is valid only during the call.
    static bool forEachUtf8Piece(const QString& path, const std::function<bool(QByteArrayView piece)>& onPiece,
                                 QString* error = nullptr);

    // Removes everything inside the folder; the folder itself stays. Failures are
    // logged and the removal goes on.
    static void removeAllFileOfDirectory(const QString& folder);
};
