/*
 * Maps a name and a type to one file under ":/html/" and reads it whole on each call.
 */
#include "HtmlResources.h"

#include <QFile>

namespace HtmlResources {

std::optional<QString> text(const QString& name, const QString& type)
{
    QFile file(QStringLiteral(":/html/%1.%2").arg(name, type));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace HtmlResources
