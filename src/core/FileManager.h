#pragma once

#include <QString>
#include <QUrl>

// File-type tests by extension. Each takes a path or an address and compares the
// extension of its last component, lower-cased, with the listed texts.
class FileManager
{
public:
    FileManager() = delete;

    static bool isCSVFile(const QString& path); // "csv"
    static bool isXLSFile(const QString& path); // "xls"
    static bool isXLSXFile(const QString& path); // "xlsx"
    static bool isTXTFile(const QString& path); // "txt"
    static bool isPNGFile(const QString& path); // "png"
    static bool isJPGFile(const QString& path); // "jpg" or "jpeg"
    static bool isTIFFFile(const QString& path); // "tiff" only, not "tif"
    static bool isGIFFile(const QString& path); // "gif"

    static bool isCSVFile(const QUrl& url) { return isCSVFile(url.path()); }
    static bool isXLSFile(const QUrl& url) { return isXLSFile(url.path()); }
    static bool isXLSXFile(const QUrl& url) { return isXLSXFile(url.path()); }
    static bool isTXTFile(const QUrl& url) { return isTXTFile(url.path()); }
    static bool isPNGFile(const QUrl& url) { return isPNGFile(url.path()); }
    static bool isJPGFile(const QUrl& url) { return isJPGFile(url.path()); }
    static bool isTIFFFile(const QUrl& url) { return isTIFFFile(url.path()); }
    static bool isGIFFile(const QUrl& url) { return isGIFFile(url.path()); }
};
