// Qt's file dialog writes a file's size, type and date in the interface's language, not
// in the system's: a French interface on an English system shows "2,0 ko", "Fichier csv"
// and a French date, as every other screen does; an English one keeps the system's names.
#include "ScreenGrab.h"
#include "core/PlatformTranslations.h"
#include "core/Strings.h"
#include "ui/widgets/FileDialogColumns.h"
#include "ui/widgets/NamedFileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// The texts of the dialog's row for `name`: name, size, type, date.
QStringList rowTexts(QFileDialog* dialog, const QString& name)
{
    const auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return {};
    const QAbstractItemModel* model = tree->model();
    const QModelIndex root = tree->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        if (model->index(row, 0, root).data().toString() != name)
            continue;
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << model->index(row, column, root).data().toString();
        return texts;
    }
    return {};
}

// The size, type and date cells narrower than their text (Qt elides them): the cut-text
// detector leaves Qt's dialog to Qt.
QStringList cutCells(QFileDialog* dialog)
{
    QStringList cut;
    const auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return {QStringLiteral("(no list)")};
    const QAbstractItemModel* model = tree->model();
    for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
        for (int column = 1; column < 4; ++column) {
            const QModelIndex index = model->index(row, column, tree->rootIndex());
            const QString text = index.data().toString();
            const int room =
                tree->header()->sectionSize(column) - 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
            if (tree->fontMetrics().horizontalAdvance(text) > room)
                cut << text;
        }
    }
    return cut;
}

} // namespace

class tst_FileDialogTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        // The system speaks English; the interface is chosen by each case.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(m_folder.isValid());
        QFile file(m_folder.filePath(QStringLiteral("contacts.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2000, 'a'));
        file.flush(); // or closing the file writes, and dates it now
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 3, 7), QTime(14, 5)), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("exports")));
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      QStringLiteral("/QtProject.conf"));
        FileDialogColumns::install(qApp);
    }
    void cleanup()
    {
        PlatformTranslations::install(qApp, QStringLiteral("en"));
        Strings::setLanguage(QStringLiteral("en"));
    }

    void sizesTypesAndDatesSpeakTheInterfacesLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("folderType");
        QTest::addColumn<QString>("date");
        QTest::newRow("French") << QStringLiteral("fr") << QStringLiteral("2,0 ko") << QStringLiteral("Fichier csv")
                                << QStringLiteral("Dossier") << QStringLiteral("07/03/2026 14:05");
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("2.0 kB") << QStringLiteral("CSV document")
                                 << QStringLiteral("Folder") << QStringLiteral("03/07/2026 14:05");
    }
    void sizesTypesAndDatesSpeakTheInterfacesLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, size);
        QFETCH(QString, type);
        QFETCH(QString, folderType);
        QFETCH(QString, date);
        Strings::setLanguage(language);
        PlatformTranslations::install(qApp, language);

        QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QStringLiteral("Importer"), m_folder.path());
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->resize(760, 460);
        NamedFileDialog::open(dialog, QStringLiteral("importDialog"), [](const QString&) {});
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(dialog, QStringLiteral("contacts.csv")).size(), 4, 10'000);
        // The size and the date come once the model's thread has read the file.
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(dialog, QStringLiteral("contacts.csv")).value(1), size, 10'000);
        const QStringList texts = rowTexts(dialog, QStringLiteral("contacts.csv"));
        QCOMPARE(texts.value(2), type);
        QCOMPARE(texts.value(3).replace(QChar(0x202F), u' ').replace(QChar(0xA0), u' '), date);
        QCOMPARE(rowTexts(dialog, QStringLiteral("exports")).value(2), folderType);
        // Every cell whole once the columns have followed the rows.
        QTRY_COMPARE_WITH_TIMEOUT(cutCells(dialog), QStringList(), 10'000);
        QVERIFY(!grabScreen(dialog, QStringLiteral("file_dialog_texts_") + language).isEmpty());
        dialog->close();
    }
};

QTEST_MAIN(tst_FileDialogTexts)
#include "tst_FileDialogTexts.moc"
