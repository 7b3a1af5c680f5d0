/*
 * Works out an image's height from the size of its modified file (kind 2) and, when that file is
 * wider than the box, writes a scaled copy as the final file (kind 1). The early returns leave
 * unset whatever the page should keep.
 */
#include "FinalImageSizing.h"

#include "core/Log.h"
#include "core/UUIDShort.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace FinalImageSizing {

namespace {

// The last path component of a source, without its reload suffix.
QString lastComponent(const QString& src)
{
    // "a/b/pic.png?rand=x" gives "pic.png".
    QString name = src.section(u'/', -1);
    const qsizetype rand = name.indexOf(QLatin1String("?rand="));
    return rand >= 0 ? name.left(rand) : name;
}

} // namespace

Result resize(const ImageSpaceStore& store, const Request& request, bool useOriginalSize)
{
    Result result;
    result.id = request.id;
    if (request.src.isEmpty()) {
        QV_LOG_DEBUG("ModuleEditionView WARNING img src pas trouvé dans les fichiers'");
        return result;
    }
    const QString name = ImageSpaceStore::nameFromSource(request.src);
    const QString modifiedPath = store.filePath(name, 2);
    const QSize image = modifiedPath.isEmpty() ? QSize() : QImageReader(modifiedPath).size();
    QV_LOG_DEBUG("im height : %1, wight : %2", image.height(), image.width());
    if (name.isEmpty())
        return result;
    const int boxWidth = int(request.boxWidth);
    if (!image.isValid() || image.width() <= 0) {
        QV_LOG_ERROR("ModuleImageEditionView retrieving img FAILED at path %1", modifiedPath);
        return result;
    }
    // No file is written here, the height alone follows the box: an image of 300 x 150 in a box
    // 400 wide gets 200.
    if (image.width() <= boxWidth) {
        result.height = int(double(image.height()) / image.width() * request.boxWidth);
        return result;
    }
    if (image.height() <= 0) {
        QV_LOG_ERROR("ModuleImageEditionView retrieving img FAILED at path %1", modifiedPath);
        return result;
    }
    // For an image of 1200 x 600 in a box of 600 x 250 the target is 600 x 250; with a box height
    // of 0, or the original size asked, it is 600 x 300.
    const bool proportional = useOriginalSize || request.boxHeight <= 0;
    const double height = proportional ? double(image.height()) / image.width() * boxWidth : request.boxHeight;
    // At least one pixel each way, since scaling to an empty size gives a null image.
    const QSize target(std::max(1, boxWidth), std::max(1, int(height)));
    QV_LOG_DEBUG("Image height : %1", target.height());
    result.height = target.height();
    // A final file already of that size is kept as it is.
    const QString finalPath = store.filePath(name, 1);
    if (QImageReader(finalPath).size() == target)
        return result;
    const QImage modified = store.read(name, 2);
    if (modified.isNull()) {
        QV_LOG_ERROR("ModuleImageEditionView retrieving img FAILED at path %1", modifiedPath);
        // Takes back the height set above, so that the page keeps the old one with the old file.
        result.height.reset();
        return result;
    }
    const QImage scaled = modified.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.rewritten = !store.store(scaled, name, 1).isEmpty();
    // Only a file written again needs the page to load it again.
    if (result.rewritten)
        result.src = lastComponent(request.src) + QStringLiteral("?rand=") + UUIDShort::UUIDShortString();
    if (!result.rewritten)
        QV_LOG_ERROR("ModuleEditionView : the final image %1 could not be written", name);
    return result;
}

} // namespace FinalImageSizing
