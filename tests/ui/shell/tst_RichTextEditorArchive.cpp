// Unpacking the rich-text editor archive into the support folder at launch.
#include "ui/shell/RichTextEditorArchive.h"

#include "templates/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Missing parent folders are made first. WriteOnly truncates, so a second write to the same path
// replaces the content. The file closes when the helper returns, so the bytes are on disk before
// the next step. It returns void because QVERIFY leaves a function with a bare return.
void write(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Paths are relative to the folder and sorted, since QDirIterator promises no order. Hidden files
// are listed too, so a leftover dot file would fail a check that the folder is empty.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

} // namespace

class RichTextEditorArchiveTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class. init() clears only its "root" subfolder; the zip files
    // that tests write beside "root" stay until overwritten or until the object goes.
    QTemporaryDir m_dir;
    // Two levels below m_dir, so an entry that climbs out of the support folder still lands inside
    // the temporary folder, where a test can look for it.
    QString support() const { return m_dir.filePath(QStringLiteral("root/VI4")); }

private slots:
    void init()
    {
        QDir(m_dir.filePath(QStringLiteral("root"))).removeRecursively();
        QVERIFY(QDir().mkpath(support()));
    }

    void theBundledArchiveReplacesAStaleEditor()
    {
        write(support() + QStringLiteral("/ckeditor/stale.js"), "old");
        write(support() + QStringLiteral("/other.txt"), "kept");
        Error error;
        QVERIFY2(RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), support(), &error),
                 qPrintable(error.description()));
        // The editor Debian installs, with jQuery, packed at build time.
        const QStringList files = filesUnder(support());
        for (const char* expected :
             {"ckeditor/ckeditor.js", "ckeditor/lang/fr.js", "ckeditor/jquery/jquery.min.js", "other.txt"})
            QVERIFY2(files.contains(QLatin1String(expected)), expected);
        QVERIFY(!files.contains(QStringLiteral("ckeditor/stale.js")));
    }

    void anArchiveReachingOutsideIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("badEntry");
        // From root/VI4, "ckeditor/.." is VI4 again and the next ".." is root, so this entry aims
        // at root/escaped.js.
        QTest::newRow("parent") << QStringLiteral("ckeditor/../../escaped.js");
        QTest::newRow("absolute") << m_dir.filePath(QStringLiteral("escaped.js"));
        // On Linux a backslash is an ordinary character in a file name, on Windows a separator;
        // the entry must be refused either way.
        QTest::newRow("backslash") << QStringLiteral("ckeditor\\..\\..\\escaped.js");
    }

    void anArchiveReachingOutsideIsRefusedWhole()
    {
        QFETCH(QString, badEntry);
        const QString archive = m_dir.filePath(QStringLiteral("bad.zip"));
        QString reason;
        // The good entry comes first: an unpacker that wrote entries as it read them would leave
        // ckeditor.js behind, and the check for an empty folder would fail.
        write(archive,
              ZipWriter::archive({{QStringLiteral("ckeditor/ckeditor.js"), "editor"}, {badEntry, "evil"}}, &reason));
        QVERIFY2(reason.isEmpty(), qPrintable(reason));

        Error error;
        QVERIFY(!RichTextEditorArchive::install(archive, support(), &error));
        QVERIFY(!error.isNull());
        QVERIFY(filesUnder(support()).isEmpty());
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("root/escaped.js"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("escaped.js"))));
    }

    // The launch unpacks only when the copy is not this archive's, or not whole.
    void theEditorIsUnpackedAgainOnlyWhenItsCopyIsNotThisArchives()
    {
        const QString archive = m_dir.filePath(QStringLiteral("editor.zip"));
        QString reason;
        write(archive, ZipWriter::archive({{QStringLiteral("ckeditor/ckeditor.js"), "editor 1"}}, &reason));
        bool unpacked = false;
        QVERIFY(RichTextEditorArchive::installIfChanged(archive, support(), &unpacked));
        QVERIFY(unpacked);
        // unpacked is still true from the first call, so this call must set it to false itself.
        QVERIFY(RichTextEditorArchive::installIfChanged(archive, support(), &unpacked));
        QVERIFY(!unpacked);

        // A copy with a file gone is unpacked again.
        QVERIFY(QFile::remove(support() + QStringLiteral("/ckeditor/ckeditor.js")));
        QVERIFY(RichTextEditorArchive::installIfChanged(archive, support(), &unpacked));
        QVERIFY(unpacked);
        QVERIFY(QFile::exists(support() + QStringLiteral("/ckeditor/ckeditor.js")));

        // Another version's archive replaces the copy.
        write(archive, ZipWriter::archive({{QStringLiteral("ckeditor/ckeditor.js"), "editor 2"}}, &reason));
        // Both archives have the same path, the same entry name and eight bytes of content, so the
        // change has to be noticed by something other than names or sizes.
        QVERIFY(RichTextEditorArchive::installIfChanged(archive, support(), &unpacked));
        QVERIFY(unpacked);
        QFile editor(support() + QStringLiteral("/ckeditor/ckeditor.js"));
        QVERIFY(editor.open(QIODevice::ReadOnly));
        QCOMPARE(editor.readAll(), QByteArray("editor 2"));
    }

    void aMissingArchiveIsAnError()
    {
        Error error;
        QVERIFY(!RichTextEditorArchive::install(QStringLiteral(":/ckeditor/none.zip"), support(), &error));
        QVERIFY(!error.isNull());
    }
};

QTEST_GUILESS_MAIN(RichTextEditorArchiveTest)
#include "tst_RichTextEditorArchive.moc"
