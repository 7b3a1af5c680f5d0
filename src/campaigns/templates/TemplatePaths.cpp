#include "TemplatePaths.h"

#include "core/FilePath.h"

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

QString fileInside(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || safeFileName(name) != name)
        return QString();
    const QString path = QDir(folder).filePath(name);
    return FilePath::isStrictlyInside(path, folder) ? path : QString();
}

} // namespace TemplatePaths
