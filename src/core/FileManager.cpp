/*
 * Tells file types by name alone, without opening the file: the tests share one helper that
 * lower-cases the path's extension and compares it with a fixed text.
 */
#include "FileManager.h"

#include "FilePath.h"

namespace {

bool hasExtension(const QString& path, QLatin1String expected)
{
    // Only the path's side is lower-cased, so `expected` must be given in lower case: "photo.PNG"
    // matches "png". A name without an extension matches none.
    return FilePath::extension(path).toLower() == expected;
}

} // namespace

bool FileManager::isCSVFile(const QString& path)
{
    return hasExtension(path, QLatin1String("csv"));
}
bool FileManager::isXLSFile(const QString& path)
{
    return hasExtension(path, QLatin1String("xls"));
}
bool FileManager::isXLSXFile(const QString& path)
{
    return hasExtension(path, QLatin1String("xlsx"));
}
bool FileManager::isTXTFile(const QString& path)
{
    return hasExtension(path, QLatin1String("txt"));
}
bool FileManager::isPNGFile(const QString& path)
{
    return hasExtension(path, QLatin1String("png"));
}
bool FileManager::isTIFFFile(const QString& path)
{
    return hasExtension(path, QLatin1String("tiff"));
}
bool FileManager::isGIFFile(const QString& path)
{
    return hasExtension(path, QLatin1String("gif"));
}

bool FileManager::isJPGFile(const QString& path)
{
    return hasExtension(path, QLatin1String("jpg")) || hasExtension(path, QLatin1String("jpeg"));
}
