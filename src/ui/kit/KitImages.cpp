#include "ui/kit/KitImages.h"

#include "ui/kit/DrawnImages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QStringList>

namespace KitImages {

namespace {

// Read as the format its name says first: an image reader left to guess asks every image
// plugin before its own formats, loading all their libraries for a PNG. A file whose
// content is of another format is still read.
QImage readImage(const QString& path)
{
    // A drawn image has no file: a reader opened on none would only warn.
    if (!QFileInfo::exists(path))
        return QImage();
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image.load(path);
    return image;
}

} // namespace

QImage imageNamed(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(name); it != cache.constEnd())
        return *it;

    const QString fileName = QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".png") : name;
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/resources/images/");
    folders << QStringLiteral(":/images/");
    QImage image;
    for (const QString& folder : std::as_const(folders)) {
        image = readImage(folder + fileName);
        if (!image.isNull())
            break;
    }
    // Without a PNG, a drawing kept as SVG renders at twice its size, as the kit's own
    // drawings do.
    if (image.isNull() && QFileInfo(name).suffix().isEmpty()) {
        for (const QString& folder : std::as_const(folders)) {
            if (!QFileInfo::exists(folder + name + QStringLiteral(".svg")))
                continue;
            QImageReader svg(folder + name + QStringLiteral(".svg"), "svg");
            if (!svg.canRead())
                continue;
            svg.setScaledSize(svg.size() * 2);
            image = svg.read();
            image.setDevicePixelRatio(2);
            break;
        }
    }
    // Images without a file are the kit's own drawings.
    if (image.isNull())
        image = DrawnImages::imageNamed(QFileInfo(fileName).completeBaseName());
    cache.insert(name, image);
    return image;
}

} // namespace KitImages
