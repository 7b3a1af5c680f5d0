// Qt's file dialog in French keeps every column title whole once the application
// watches its dialogs; without it "Dernière modification" is cut.
#include "ScreenGrab.h"
#include "core/PlatformTranslations.h"
#include "ui/kit/ShownTexts.h"
#include "ui/widgets/FileDialogColumns.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// The faults the cut-text detector finds in the dialog's column titles.
QStringList headerFaults(QFileDialog& dialog)
{
    QStringList found;
    for (const ShownTextFault& fault : shownTextFaults(&dialog)) {
        if (fault.widget.contains(QLatin1String("QHeaderView")))
            found << fault.text + QStringLiteral(": ") + fault.why;
    }
    return found;
}

struct OpenDialog
{
    explicit OpenDialog(const QString& folder)
        : dialog(nullptr, QStringLiteral("Importer"), folder, QStringLiteral("CSV (*.csv)"))
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.resize(720, 460);
        dialog.show();
    }
    QFileDialog dialog;
};

} // namespace

class tst_FileDialogColumns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt's dialogs keep their columns' widths in Qt's own settings file, from one
        // dialog to the next: the test's start from none.
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/QtProject.conf"));
        QVERIFY(PlatformTranslations::install(qApp, QStringLiteral("fr")));
    }
    void cleanupTestCase() { PlatformTranslations::install(qApp, QStringLiteral("en")); }

    void everyColumnTitleReadsWholeInFrench()
    {
        QTemporaryDir folder;
        QFile(folder.filePath(QStringLiteral("contacts.csv"))).open(QIODevice::WriteOnly);
        {
            // Qt's widths alone: the detector sees the cut title.
            OpenDialog shown(folder.path());
            QVERIFY(QTest::qWaitForWindowExposed(&shown.dialog));
            QVERIFY2(!headerFaults(shown.dialog).isEmpty(), "Qt's own widths no longer cut a French title");
        }
        FileDialogColumns::install(qApp);
        FileDialogColumns::install(qApp); // once is enough
        OpenDialog shown(folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(&shown.dialog));
        QCOMPARE(headerFaults(shown.dialog), QStringList());
        const auto* tree = shown.dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(tree);
        QCOMPARE(tree->header()->count(), 4);
        QVERIFY(!grabScreen(&shown.dialog, QStringLiteral("platform_open_dialog_fr_columns")).isEmpty());
    }
};

QTEST_MAIN(tst_FileDialogColumns)
#include "tst_FileDialogColumns.moc"
