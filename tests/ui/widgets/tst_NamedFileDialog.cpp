// Where the file dialogs open: a person's folders, never the one the program was
// started from, and the folder of the last file chosen once there is one.
#include "ui/widgets/NamedFileDialog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_NamedFileDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_programFolder;
    QTemporaryDir m_home;
    QString m_startedIn;

    static QString opened(QFileDialog* dialog) { return QDir(dialog->directory()).canonicalPath(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programFolder.isValid() && m_home.isValid());
        m_startedIn = QDir::currentPath();
        // The program started from its own folder, for a person whose home holds documents.
        QVERIFY(QDir::setCurrent(m_programFolder.path()));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.config")));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_startedIn); }

    void aDialogWithoutAFolderOpensInTheDocumentsThenWhereTheLastFileWasChosen()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QFileInfo(documents).isDir());
        QString chosen;
        auto* first = new QFileDialog(nullptr, QStringLiteral("Import"));
        first->setFileMode(QFileDialog::ExistingFile);
        NamedFileDialog::open(first, QStringLiteral("firstDialog"), [&chosen](const QString& path) { chosen = path; });
        QCOMPARE(opened(first), QDir(documents).canonicalPath());
        QVERIFY(opened(first) != QDir(m_programFolder.path()).canonicalPath());

        // A file chosen elsewhere: the next dialogs open beside it (Qt's own dialogs
        // remember the folder a person went to; the others are given this one).
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("Exports")));
        const QString file = m_home.filePath(QStringLiteral("Exports/contacts.csv"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.close();
        emit first->fileSelected(file);
        QCOMPARE(chosen, file);
        first->close();
        QCOMPARE(QDir(NamedFileDialog::startFolder()).canonicalPath(),
                 QDir(m_home.filePath(QStringLiteral("Exports"))).canonicalPath());

        // A folder the caller gives is kept.
        auto* third = new QFileDialog(nullptr, QStringLiteral("Export"));
        third->setDirectory(m_home.path());
        NamedFileDialog::open(third, QStringLiteral("thirdDialog"), [](const QString&) {});
        QCOMPARE(opened(third), QDir(m_home.path()).canonicalPath());
        third->close();
    }

    // A dialog destroyed writes no settings file of Qt's (its flush stopped the window for
    // close to a second on a busy disk): only the folder it opens in is kept, here.
    void aDialogClosedWritesNoSettingsFile()
    {
        const QString config = m_home.path() + QStringLiteral("/.config");
        auto* dialog = new QFileDialog(nullptr, QStringLiteral("Import"));
        NamedFileDialog::open(dialog, QStringLiteral("closedDialog"), [](const QString&) {});
        QPointer<QFileDialog> watched(dialog);
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QDirIterator files(config, {QStringLiteral("QtProject.conf")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }
};

QTEST_MAIN(tst_NamedFileDialog)
#include "tst_NamedFileDialog.moc"
