#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The request body files of `folder` that this process (a service running in it) holds
// open, as "/proc/self/fd/N" paths: named ones, and unnamed ones, which show as
// "#inode (deleted)".
inline QStringList openBodyFiles(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath() + u'/';
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    QStringList open;
    for (const QString& descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(descriptor));
        const QString name = target.mid(canonical.size());
        if (target.startsWith(canonical) && (name.startsWith(u'#') || name.startsWith(u"request-body-")))
            open.append(descriptors.filePath(descriptor));
    }
    return open;
}
