#pragma once

#include <QString>

namespace StringFileSystem {

// "file://" followed by the path exactly as it is, without escaping.
inline QString stringForLocal(const QString& path)
{
    return QStringLiteral("file://") + path;
}

} // namespace StringFileSystem
