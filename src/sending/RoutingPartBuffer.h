#pragma once

#include <QString>
#include <QUrl>

#include <limits>

// One file of an upload: where it is on disk, the form field name and file name it is
// announced under, its content type and, for a recipients file, its line count.
struct RoutingPartBuffer
{
    static constexpr quint64 NoCount = std::numeric_limits<quint64>::max();

    QUrl fileURL;
    QString name;
    QString filename;
    QString mimetype;
    quint64 count = NoCount;

    static RoutingPartBuffer partWithPath(const QString& path, const QString& name, const QString& filename,
                                          const QString& mimeType, quint64 count = NoCount)
    {
        return {QUrl::fromLocalFile(path), name, filename, mimeType, count};
    }
    QString path() const { return fileURL.toLocalFile(); }
};
