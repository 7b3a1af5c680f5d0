// The image files of a builder document: one name in three spaces, a store cascading to
// the spaces below, the bytes encoded by the name's extension, and names from the
// document that never reach outside the space folders.
#include "ui/campaign/builder/image/ImageSpaceStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Paints a flat blue image with a yellow pixel in every seventh column, on row x % height. In a 60
// by 40 picture the pixel of column 42 lands on row 2. A height of zero with a positive width
// would divide by zero.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    for (int x = 0; x < width; x += 7)
        image.setPixel(x, x % height, qRgb(250, 250, 0));
    return image;
}

// Gives at most the first size bytes. A file that cannot be opened and a file with no content both
// give an empty array, so callers cannot tell the two apart.
QByteArray head(const QString& path, int size = 8)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

QString format(const QString& path)
{
    const QByteArray bytes = head(path);
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("JPEG");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("PNG");
    // TIFF files start with II when their numbers are little-endian and with MM when they are
    // big-endian, and either is accepted.
    if (bytes.startsWith("II*") || bytes.startsWith("MM"))
        return QStringLiteral("TIFF");
    return bytes.isEmpty() ? QStringLiteral("none") : QStringLiteral("other");
}

// Lists files at any depth as paths relative to root. Folders themselves are not listed, so a
// space folder left empty does not show. Hidden files are included, so a stray one would make a
// comparison fail.
QStringList allFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // The iterator promises no order. Sorting lets the tests compare the result with a literal
    // list.
    files.sort();
    return files;
}

} // namespace

// Each test builds a store on the folder under a fresh temporary root and judges it by the names
// it returns and the files found on disk. An empty returned name is how the store reports that it
// wrote nothing usable.
class TestImageFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so files of
    // one row cannot reach the next. Assigning the new directory destroys the previous
    // QTemporaryDir, which deletes its folder.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir(m_root->path()).mkpath(QStringLiteral("doc"));
    }

    void encodesByExtensionInEverySpace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("jpg") << "obj-a-photo.jpg"
                             << "JPEG";
        QTest::newRow("JPEG upper case") << "obj-a-photo.JPEG"
                                         << "JPEG";
        QTest::newRow("png") << "obj-a-photo.png"
                             << "PNG";
        QTest::newRow("tiff") << "obj-a-scan.tiff"
                              << "TIFF";
        // A name without a known extension keeps its spelling and gets PNG bytes; no extension is
        // appended.
        QTest::newRow("no extension") << "obj-a-photo"
                                      << "PNG";
        QTest::newRow("unknown extension") << "obj-a-photo.webp"
                                           << "PNG";
    }
    void encodesByExtensionInEverySpace()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        const ImageSpaceStore store = ImageSpaceStore::forFolder(folder());
        // Space 3 is the top of the cascade, so this one call has to fill all three folders. The
        // returned name must equal the one asked for.
        QCOMPARE(store.store(picture(60, 40), name, 3), name);
        for (const QString& path :
             {folder() + "/OriginalImages/" + name, folder() + "/ModifiedImages/" + name, folder() + '/' + name}) {
            // The global qualifier is needed because the fetched test column is also called format
            // and hides the function.
            QCOMPARE(::format(path), format);
            QCOMPARE(QImage(path).size(), QSize(60, 40));
        }
    }

    // A store writes its space and those below, never those above.
    void cascadesDownOnly_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QStringList>("files");
        // Space 3 is OriginalImages, 2 is ModifiedImages and 1 is the document folder itself. The
        // expected lists follow the case-sensitive order of allFiles, where M and O come before x.
        QTest::newRow("3") << 3 << QStringList{"ModifiedImages/x.png", "OriginalImages/x.png", "x.png"};
        QTest::newRow("2") << 2 << QStringList{"ModifiedImages/x.png", "x.png"};
        QTest::newRow("1") << 1 << QStringList{"x.png"};
    }
    void cascadesDownOnly()
    {
        QFETCH(int, space);
        QFETCH(QStringList, files);
        const ImageSpaceStore store = ImageSpaceStore::forFolder(folder());
        QCOMPARE(store.store(picture(10, 10), QStringLiteral("x.png"), space), QStringLiteral("x.png"));
        QCOMPARE(allFiles(folder()), files);
    }

    // Names decoded before they are checked: nothing is written or deleted outside.
    void refusesNamesLeavingTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x.png";
        // This name holds no slash until it is decoded, when it becomes ../../x.png. A check on
        // the raw text would let it through.
        QTest::newRow("escaped parents") << "..%2F..%2Fx.png";
        QTest::newRow("escaped separator") << "a%2Fb.png";
        QTest::newRow("backslash") << "a\\b.png";
        QTest::newRow("escaped backslash") << "..%5Cx.png";
        QTest::newRow("NUL") << "x%00.png";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("empty") << "";
    }
    void refusesNamesLeavingTheFolder()
    {
        QFETCH(QString, name);
        const ImageSpaceStore store = ImageSpaceStore::forFolder(folder());
        QVERIFY(store.store(picture(10, 10), name, 3).isEmpty());
        // Looking up a path must refuse the same names as storing does, or a reader could still be
        // led out of the folder.
        QVERIFY(store.filePath(name, 1).isEmpty());
        // The listing starts at the temporary root, one level above the document folder, so a file
        // written through a single parent step would show up.
        QCOMPARE(allFiles(m_root->path()), QStringList());
    }

    void previousFileGoesOnlyFromTheSpaces()
    {
        const ImageSpaceStore store = ImageSpaceStore::forFolder(folder());
        // Puts old.png in all three spaces, as the starting point for the removals below.
        QVERIFY(!store.store(picture(10, 10), QStringLiteral("old.png"), 3).isEmpty());
        // The file sits beside the document folder, exactly where ../outside.png points once the
        // escaped name is decoded.
        QFile outside(m_root->path() + QStringLiteral("/outside.png"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("keep");
        outside.close();

        // An escaped path as the previous name removes nothing.
        QVERIFY(
            !store.store(picture(10, 10), QStringLiteral("new.png"), 3, QStringLiteral("..%2Foutside.png")).isEmpty());
        QVERIFY(outside.exists());
        // The previous plain name goes from every space written.
        QVERIFY(!store.store(picture(10, 10), QStringLiteral("new.png"), 2, QStringLiteral("old.png")).isEmpty());
        // The last store started at space 2, so old.png left ModifiedImages and the document
        // folder but stays in OriginalImages. The new.png in OriginalImages comes from the earlier
        // store at space 3. The extra parentheses keep the macro from splitting the list at its
        // commas.
        QCOMPARE(allFiles(folder()), (QStringList{"ModifiedImages/new.png", "OriginalImages/new.png",
                                                  "OriginalImages/old.png", "new.png"}));
    }

    // The image is refused before any space is touched: the returned name is empty and no file,
    // not even an empty one, is left.
    void nullImageWritesNothing()
    {
        const ImageSpaceStore store = ImageSpaceStore::forFolder(folder());
        QVERIFY(store.store(QImage(), QStringLiteral("x.png"), 3).isEmpty());
        QCOMPARE(allFiles(folder()), QStringList());
    }

    void failedWriteStopsTheCascade()
    {
        // The document folder is a file: nothing can be written under it.
        const QString blocked = m_root->path() + QStringLiteral("/blocked");
        // Opening for writing creates an empty file at the path the store will take for its
        // folder, so no space folder can be made below it.
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const ImageSpaceStore store = ImageSpaceStore::forFolder(blocked);
        QVERIFY(store.store(picture(10, 10), QStringLiteral("x.png"), 3).isEmpty());
    }

    void nameFromSource_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("name");
        QTest::newRow("suffix") << "obj-abc-x.png?rand=XYZ"
                                << "obj-abc-x.png";
        QTest::newRow("file address") << "file:///a/b/obj-1-y%20z.jpg?rand=1"
                                      << "obj-1-y z.jpg";
        QTest::newRow("folder") << "Wizard/obj-2-k.gif"
                                << "obj-2-k.gif";
        // The result is empty, not x.png. The source is cut at its real slashes first and the
        // escapes are decoded afterwards, so a separator that appears only through decoding makes
        // the name unusable.
        QTest::newRow("escaped parents") << "..%2F..%2Fx.png"
                                         << "";
        QTest::newRow("escaped backslash") << "..%5C..%5Cx.png"
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void nameFromSource()
    {
        QFETCH(QString, src);
        QFETCH(QString, name);
        QCOMPARE(ImageSpaceStore::nameFromSource(src), name);
    }

    // The file part is the last piece of the source path. When nothing usable is left, as with an
    // empty source, a trailing slash or escaped separators, image.png takes its place, so an
    // import always gets a name.
    void newImportNamesTheSource_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("file");
        QTest::newRow("path") << "/home/me/photo one.jpg"
                              << "photo one.jpg";
        QTest::newRow("address path") << "/img/a/b.png"
                                      << "b.png";
        QTest::newRow("map") << "googlemaps.png"
                             << "googlemaps.png";
        QTest::newRow("nothing") << ""
                                 << "image.png";
        QTest::newRow("parent only") << "../"
                                     << "image.png";
        QTest::newRow("escaped parents") << "..%2F..%2Fx.png"
                                         << "image.png";
    }
    void newImportNamesTheSource()
    {
        QFETCH(QString, source);
        QFETCH(QString, file);
        const ImageSpaceStore::Import made = ImageSpaceStore::newImport(source);
        // The identifier has a fixed length of 22, which lets code take it out of a name by
        // position after the four characters of obj-.
        QCOMPARE(int(made.id.size()), 22);
        QCOMPARE(made.name, QStringLiteral("obj-%1-%2").arg(made.id, file));
        // The generated name must itself pass the check for plain names, otherwise the store would
        // refuse the import's own files.
        QVERIFY(!ImageSpaceStore::plainImageName(made.name).isEmpty());
    }

private:
    QString folder() const { return m_root->path() + QStringLiteral("/doc"); }

    std::unique_ptr<QTemporaryDir> m_root;
};

QTEST_MAIN(TestImageFiles)
#include "tst_ImageFiles.moc"
