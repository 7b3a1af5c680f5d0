// Installing the check lists of the contact import into the data root.
#include "ui/shell/CheckList.h"

#include "core/Log.h"

#include "LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns a marker instead of an empty array when the file cannot be opened, so a file that was
// not installed shows up in a failed comparison and is not mistaken for an empty one.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A failing QVERIFY here returns from this helper only: the test is marked as failed, but its
// caller carries on. The bytes reach the disk when the local QFile is destroyed at the end of the
// function.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class CheckListTest : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the tests of the class, which is why init() has to empty it.
    QTemporaryDir m_dir;
    QString source() const { return m_dir.filePath(QStringLiteral("resources")); }
    QString destination() const { return m_dir.filePath(QStringLiteral("root/CheckList")); }

private slots:
    // Runs before each test. Only the source folder is created again; the destination stays
    // absent, so installMissing() has to make it itself.
    void init()
    {
        QDir(source()).removeRecursively();
        QDir(m_dir.filePath(QStringLiteral("root"))).removeRecursively();
        QVERIFY(QDir().mkpath(source()));
        for (const QString& name : CheckList::names())
            write(QDir(source()).filePath(name + QStringLiteral(".qv")), "list of " + name.toUtf8());
    }

    void missingFilesAreCopiedExistingOnesKept()
    {
        // The result lists the names that were copied. On an empty destination that is the full
        // list, in the order of names().
        QCOMPARE(CheckList::installMissing(source(), destination()), CheckList::names());
        for (const QString& name : CheckList::names())
            QCOMPARE(read(QDir(destination()).filePath(name + ".qv")), "list of " + name.toUtf8());

        // The user deleted one and changed another: only the deleted one comes back.
        QVERIFY(QFile::remove(QDir(destination()).filePath(QStringLiteral("genders.qv"))));
        write(QDir(destination()).filePath(QStringLiteral("tlds.qv")), "my own tlds");
        // The edited tlds.qv counts as present whatever its content, so only the deleted list is
        // reported as copied.
        QCOMPARE(CheckList::installMissing(source(), destination()), QStringList{QStringLiteral("genders")});
        QCOMPARE(read(QDir(destination()).filePath(QStringLiteral("tlds.qv"))), QByteArray("my own tlds"));
        QCOMPARE(read(QDir(destination()).filePath(QStringLiteral("genders.qv"))), QByteArray("list of genders"));
        // The copies can be changed by their owner.
        QVERIFY(QFileInfo(QDir(destination()).filePath(QStringLiteral("genders.qv"))).isWritable());
    }

    void aFailedCopyIsLoggedAndTheOthersAreTried()
    {
        // One missing source and one blocked destination are set up together: the first has to
        // give a warning, the second an error, and neither may stop the remaining copies.
        QVERIFY(QFile::remove(QDir(source()).filePath(QStringLiteral("domains.qv"))));
        // A link to nowhere in place of one destination file makes its copy fail.
        QVERIFY(QDir().mkpath(destination()));
        QVERIFY(QFile::link(QDir(destination()).filePath(QStringLiteral("nowhere/at/all")),
                            QDir(destination()).filePath(QStringLiteral("firstnames.qv"))));
        // Created after the set-up, so that the count of one error covers the installation alone.
        LogCapture log;
        QCOMPARE(CheckList::installMissing(source(), destination()), (QStringList{"tlds", "genders"}));
        QCOMPARE(log.messages(QVLog::Error).size(), 1);
        QVERIFY(log.messages(QVLog::Error)
                    .first()
                    .startsWith(QStringLiteral("ERREUR LORS DE LA CREATION DE LA CHECKLIST : ")));
        QVERIFY(log.has(QVLog::Warn, QStringLiteral("No check list domains.qv")));
    }

    void withoutSourcesNothingHappens()
    {
        QCOMPARE(CheckList::installMissing(m_dir.filePath(QStringLiteral("absent")), destination()), QStringList());
        // init() removed the root folder, so its absence here shows that a missing source folder
        // does not even leave an empty destination behind.
        QVERIFY(!QDir(destination()).exists());
        // The sources do exist this time; the empty destination path alone makes the call return
        // nothing.
        QCOMPARE(CheckList::installMissing(source(), QString()), QStringList());
    }
};

QTEST_MAIN(CheckListTest)
#include "tst_CheckList.moc"
