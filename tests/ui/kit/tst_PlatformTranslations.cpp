// Qt's own dialogs speak the interface's language once its catalogue is installed, and
// go back to English when the language has none.
#include "ScreenGrab.h"
#include "core/PlatformTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

namespace {

// Finds the label by the object name Qt's own file dialog gives it, so the lookup depends on Qt's
// widget dialog, not the native one.
QString labelText(const QFileDialog& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

// Without a button box the list is empty, which the caller's count of shown words catches.
QStringList buttonTexts(const QFileDialog& dialog)
{
    QStringList texts;
    if (const auto* box = dialog.findChild<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << button->text();
    return texts;
}

// The words come from the model behind the detail view, so they can be read even when that view is
// not the one on display.
QStringList headerTexts(const QFileDialog& dialog)
{
    QStringList texts;
    if (const auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int column = 0; column < tree->model()->columnCount(); ++column)
            texts << tree->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

} // namespace

class tst_PlatformTranslations : public QObject
{
    Q_OBJECT

private slots:
    // Translators belong to the application, which all tests share. Going back to English after
    // each one keeps a failed test from leaving French behind for the next.
    void cleanup() { PlatformTranslations::install(qApp, QStringLiteral("en")); }

    void theFrenchCatalogueIsInstalled()
    {
        // Looks for the catalogue by itself, so a missing file is reported with the folder
        // searched and not as untranslated words elsewhere.
        QVERIFY2(QFile::exists(PlatformTranslations::catalogueFolder() + QStringLiteral("/qtbase_fr.qm")),
                 qPrintable(PlatformTranslations::catalogueFolder()));
    }

    // The open dialog a person sees when choosing a file, in French: every word of it.
    void anOpenDialogSpeaksFrench()
    {
        // Comes before the dialog is built, so that its widgets take their texts from the
        // catalogue from the start.
        QVERIFY(PlatformTranslations::install(qApp, QStringLiteral("fr")));
        QTemporaryDir folder;
        QFile(folder.filePath(QStringLiteral("contacts.csv"))).open(QIODevice::WriteOnly);
        QFileDialog dialog(nullptr, QStringLiteral("Importer"), folder.path(), QStringLiteral("CSV (*.csv)"));
        // A native dialog is drawn by the system and has no Qt labels or buttons to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.resize(720, 460);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The file list may need some time, so this waits up to ten seconds for the four columns.
        QTRY_COMPARE_WITH_TIMEOUT(headerTexts(dialog).size(), 4, 10'000);

        // Open is listed with and without its mnemonic mark, since a button's text() keeps the
        // ampersand.
        const QStringList english{
            QStringLiteral("Look in:"), QStringLiteral("File name:"), QStringLiteral("Files of type:"),
            QStringLiteral("&Open"),    QStringLiteral("Open"),       QStringLiteral("Cancel"),
            QStringLiteral("Name"),     QStringLiteral("Size"),       QStringLiteral("Date Modified")};
        const QStringList shown = QStringList{labelText(dialog, "lookInLabel"), labelText(dialog, "fileNameLabel"),
                                              labelText(dialog, "fileTypeLabel")} +
                                  buttonTexts(dialog) + headerTexts(dialog);
        // Three labels, two buttons and four columns. Had the button box or the tree not been
        // found, its list would be empty and the loop below would have nothing to object to; the
        // count makes that fail.
        QCOMPARE(shown.size(), 3 + 2 + 4);
        for (const QString& text : shown) {
            QVERIFY2(!text.isEmpty(), qPrintable(shown.join(u'|')));
            QVERIFY2(!english.contains(text), qPrintable(text + QStringLiteral(" is English in ") + shown.join(u'|')));
        }
        QVERIFY(!grabScreen(&dialog, QStringLiteral("platform_open_dialog_fr")).isEmpty());
    }

    void englishAndUnknownLanguagesLeaveQtInEnglish_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("a language without a catalogue") << QStringLiteral("xx");
        QTest::newRow("none") << QString();
    }
    void englishAndUnknownLanguagesLeaveQtInEnglish()
    {
        QFETCH(QString, language);
        // French first: the next language must take its place, not add to it.
        QVERIFY(PlatformTranslations::install(qApp, QStringLiteral("fr")));
        // Proves that French is in force; otherwise finding English afterwards would show nothing.
        QVERIFY(QCoreApplication::translate("QFileDialog", "Look in:") != QStringLiteral("Look in:"));
        // False says that no catalogue was installed. The previous one must be gone all the same,
        // which the next two lines check.
        QVERIFY(!PlatformTranslations::install(qApp, language));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        // Qt keeps the standard buttons' words in another context than the dialog's labels, so
        // both are looked up.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    void aSecondInstallReplacesTheFirst()
    {
        QVERIFY(PlatformTranslations::install(qApp, QStringLiteral("fr")));
        QVERIFY(PlatformTranslations::install(qApp, QStringLiteral("fr")));
        // Translators are counted as direct children of the application; an install that merely
        // added its own would leave 2 here.
        QCOMPARE(qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    }
};

QTEST_MAIN(tst_PlatformTranslations)
#include "tst_PlatformTranslations.moc"
