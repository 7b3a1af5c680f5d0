#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes zip archives with minizip: the catalogue's template archives, and in tests
// archives of any shape (names are written as given, unchecked).
namespace ZipWriter {

struct Entry
{
    // The path in the archive; a name ending in "/" is a folder.
    QString name;
    QByteArray data;
    // A Unix symbolic link whose target is `data`.
    bool symbolicLink = false;
};

// The archive's bytes; empty (with the reason) when it could not be made.
QByteArray archive(const QList<Entry>& entries, QString* error = nullptr);

} // namespace ZipWriter
