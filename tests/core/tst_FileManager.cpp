/*
 * Checks the predicates that tell a file's type from its extension, for paths and for URLs, and
 * the building of file addresses from local paths. One table drives the path checks.
 */
#include "core/FileManager.h"
#include "core/StringFileSystem.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Test = bool (*)(const QString&);

struct TypeCase
{
    const char* name;
    // The pointer type picks the QString overload when a row takes a predicate's address; the same
    // names also accept a QUrl.
    Test test;
    std::initializer_list<const char*> accepted;
    std::initializer_list<const char*> refused;
};

} // namespace

TEST(FileManager, FileTypesAreTestedByLowerCasedExtension)
{
    // Only the part after the last dot counts and it must match whole: "list.csv.txt" is no CSV
    // file. A name that is only a dot and letters, such as "/a/.csv", is refused too.
    const TypeCase cases[] = {
        {"csv",
         &FileManager::isCSVFile,
         {"/a/list.csv", "LIST.CSV", "x.Csv"},
         {"list.csv.txt", "csv", "/a/.csv", "list.tsv"}},
        {"xls", &FileManager::isXLSFile, {"book.xls", "BOOK.XLS"}, {"book.xlsx", "book.xl"}},
        {"xlsx", &FileManager::isXLSXFile, {"book.xlsx", "b.XLSX"}, {"book.xls"}},
        {"txt", &FileManager::isTXTFile, {"notes.txt", "N.TXT"}, {"notes.text"}},
        {"png", &FileManager::isPNGFile, {"i.png", "I.PNG"}, {"i.apng"}},
        {"jpg", &FileManager::isJPGFile, {"p.jpg", "p.JPEG", "p.Jpeg"}, {"p.jpe", "p.jfif"}},
        {"tiff", &FileManager::isTIFFFile, {"scan.tiff", "SCAN.TIFF"}, {"scan.tif"}},
        {"gif", &FileManager::isGIFFile, {"anim.gif", "ANIM.GIF"}, {"anim.giff"}},
    };
    for (const TypeCase& c : cases) {
        for (const char* path : c.accepted)
            EXPECT_TRUE(c.test(QString::fromUtf8(path))) << c.name << ": " << path;
        for (const char* path : c.refused)
            EXPECT_FALSE(c.test(QString::fromUtf8(path))) << c.name << ": " << path;
    }
}

TEST(FileManager, AddressesAreTestedByTheExtensionOfTheirPath)
{
    EXPECT_TRUE(FileManager::isJPGFile(QUrl(QStringLiteral("https://cdn.example.com/img/photo.JPEG?size=2#top"))));
    EXPECT_TRUE(FileManager::isCSVFile(QUrl::fromLocalFile(QStringLiteral("/home/u/my list.csv"))));
    // The ".png" is in the query, while the path is just "/".
    EXPECT_FALSE(FileManager::isPNGFile(QUrl(QStringLiteral("https://example.com/?file=a.png"))));
}

TEST(StringFileSystem, LocalAddressKeepsThePathUnescaped)
{
    // Spaces, accents and "#" stay as they are instead of being percent-encoded; a null path
    // leaves the bare scheme.
    EXPECT_EQ(StringFileSystem::stringForLocal(QStringLiteral("/home/u/My Docs/été #1.html")),
              QStringLiteral("file:///home/u/My Docs/été #1.html"));
    EXPECT_EQ(StringFileSystem::stringForLocal(QString()), QStringLiteral("file://"));
}
