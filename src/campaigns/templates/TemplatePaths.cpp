#include "TemplatePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace TemplatePaths {

QString safeFileName(const QString& name)
{
    QString text = name;
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        text.truncate(cut);
    const qsizetype slash = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    if (slash >= 0)
        text = text.mid(slash + 1);
    if (text.isEmpty() || text == u"." || text == u"..")
        return QString();
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    return text;
}

bool isStrictlyInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString prefix = cleanFolder.endsWith(u'/') ? cleanFolder : cleanFolder + u'/';
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

QString fileInside(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || safeFileName(name) != name)
        return QString();
    const QString path = QDir(folder).filePath(name);
    return isStrictlyInside(path, folder) ? path : QString();
}

} // namespace TemplatePaths
