// The paste contacts popin.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/import/CopyPasteContactsPopinController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Drives the paste contacts popin inside a real window and checks what it reports to its caller.
// Qt Test runs init before each test and cleanup after it, so a test starts with a fresh window,
// fresh hooks and empty records. A test calls show, acts on the popin's buttons and text area,
// then reads the records that the request's two callbacks fill: the texts handed over and the
// number of cancels.
class tst_PastePopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importActsOnlyWithText();
    void importHandsTheTextOverAsItStands();
    void quitAndCloseEachCancelOnce();
    void aLargePasteIsKeptWholeAndShownByItsFirstLines();

private:
    // The callbacks write into this object's members, so popins shown one after another in a test
    // add to the same records. The returned pointer keeps the popin alive once it has closed, so
    // that isDisplayed can still be asked.
    std::shared_ptr<CopyPasteContactsPopinController> show()
    {
        PasteContactsRequest request;
        request.didOk = [this](const QString& text) { m_texts.append(text); };
        request.didCancel = [this] { ++m_cancels; };
        auto popin = PopinContentController::create<CopyPasteContactsPopinController>(request);
        PopinManager::instance().display(popin);
        return popin;
    }

    std::unique_ptr<QWidget> m_window;
    // One entry per didOk call, in order, so its size is also the number of imports.
    QStringList m_texts;
    int m_cancels = 0;
};

void tst_PastePopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    // One test object runs all the tests: without this reset the records of the test before would
    // count in this one.
    m_texts.clear();
    m_cancels = 0;
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    // The window owns this widget, and the hook below captures it as a bare pointer, valid only as
    // long as m_window lives.
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 600);
    m_window->show();
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_PastePopin::cleanup()
{
    // The hooks go first, because the window's destruction deletes the content widget that one of
    // them returns.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

void tst_PastePopin::importActsOnlyWithText()
{
    auto popin = show();
    QVERIFY(!popin->importButton()->isEnabled());
    QTest::mouseClick(popin->importButton(), Qt::LeftButton);
    QVERIFY(m_texts.isEmpty());
    QVERIFY(popin->isDisplayed());
    QTest::keyClicks(popin->pasteText(), QStringLiteral("a"));
    QVERIFY(popin->importButton()->isEnabled());
    // Back to an empty text: the button has to follow the text both ways, not just come on at the
    // first key.
    QTest::keyClick(popin->pasteText(), Qt::Key_Backspace);
    QVERIFY(!popin->importButton()->isEnabled());
    // The quit button ends 10 points left of the import button.
    QCOMPARE(popin->quitButton()->geometry().right() + 1 + 10, popin->importButton()->x());
    popin->actionQuit();
}

void tst_PastePopin::importHandsTheTextOverAsItStands()
{
    // Line breaks alone count as text, and nothing is trimmed: three go in and three come out.
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"three blank lines", QStringLiteral("\n\n\n")},
        {"contacts with tabs", QStringLiteral("email\tname\nann@x.fr\tAnn\nbob@y.fr\tBob")},
    };
    for (const auto& entry : cases) {
        auto popin = show();
        popin->pasteText()->setPlainText(entry.text);
        QVERIFY2(popin->importButton()->isEnabled(), entry.name);
        // The picture is taken before the click below, which closes the popin.
        if (QString(entry.name) == QStringLiteral("contacts with tabs"))
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("paste_popin")).isEmpty());
        QTest::mouseClick(popin->importButton(), Qt::LeftButton);
        QCOMPARE(m_texts.last(), entry.text);
        QVERIFY(!popin->isDisplayed());
    }
    // Two cases, one entry each: a second didOk for the same click would pass the check on last()
    // but not this one.
    QCOMPARE(m_texts.size(), 2);
    QCOMPARE(m_cancels, 0);
}

void tst_PastePopin::quitAndCloseEachCancelOnce()
{
    auto popin = show();
    // With text present, quitting still drops it: m_texts stays empty to the end of the test.
    popin->pasteText()->setPlainText(QStringLiteral("ann@x.fr"));
    QTest::mouseClick(popin->quitButton(), Qt::LeftButton);
    QCOMPARE(m_cancels, 1);
    QVERIFY(!popin->isDisplayed());

    auto closed = show();
    // The frame's close button is the second way out, and it adds one cancel of its own, from 1 to
    // 2.
    closed->frame()->close(closed->frame()->closeButton());
    QCOMPARE(m_cancels, 2);
    QVERIFY(m_texts.isEmpty());
}

// Q_OBJECT stands in a .cpp here, so the generated moc file has to be included after the class.
QTEST_MAIN(tst_PastePopin)
#include "tst_PastePopin.moc"

// A file's worth of pasted contacts does not go into the text area, whose layout would
// stop the window: the popin keeps it whole, shows its first lines and its count, and
// hands it over unchanged; Clear gives the text area back.
void tst_PastePopin::aLargePasteIsKeptWholeAndShownByItsFirstLines()
{
    Strings::setLanguage(QStringLiteral("fr"));
    QString text;
    for (int i = 0; i < 40'000; ++i)
        text += QStringLiteral("contact%1@example.org;Prénom %1;\"Ville\"\n").arg(i);
    // 40,000 ended lines and this one make the 40,001 that the label is expected to count.
    text += QStringLiteral("last@example.org"); // no line end at the end
    QVERIFY(text.size() > 1'000'000);
    auto popin = show();
    QApplication::clipboard()->setText(text);
    popin->pasteText()->setFocus();
    popin->pasteText()->paste();
    // Each line of plain text is one block. The label below spells this count as 1000, so a change
    // of kLinesShown needs that text changed too.
    QCOMPARE(popin->pasteText()->document()->blockCount(), CopyPasteContactsPopinController::kLinesShown);
    QVERIFY(popin->pasteText()->isReadOnly());
    QVERIFY(popin->importButton()->isEnabled());
    QVERIFY(popin->largePasteLabel()->isVisible());
    // The counts in the language's form.
    const QString separator = Strings::text(QStringLiteral("ThousandSeparator"));
    // The separator comes from Strings, so the test holds for whichever character the language
    // uses between 1 and 000 and between 40 and 001.
    QCOMPARE(popin->largePasteLabel()->text(), QStringLiteral("Les 1") + separator +
                                                   QStringLiteral("000 premières lignes sur 40") + separator +
                                                   QStringLiteral("001 sont affichées ; toutes seront importées."));
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("paste_popin_large_fr")).isEmpty());

    // Cleared, the text area takes a small paste as before.
    QTest::mouseClick(popin->clearButton(), Qt::LeftButton);
    QVERIFY(!popin->importButton()->isEnabled());
    QVERIFY(!popin->pasteText()->isReadOnly());
    QApplication::clipboard()->setText(QStringLiteral("ann@x.fr"));
    popin->pasteText()->paste();
    QCOMPARE(popin->pasteText()->toPlainText(), QStringLiteral("ann@x.fr"));
    QVERIFY(!popin->largePasteLabel()->isVisible());

    // Pasted large again and imported: the whole text, as it stands.
    popin->pasteText()->clear();
    // The small paste replaced the clipboard's content, so the large text has to be put there
    // again.
    QApplication::clipboard()->setText(text);
    popin->pasteText()->paste();
    QTest::mouseClick(popin->importButton(), Qt::LeftButton);
    // One entry only: the first large paste was cleared, not imported.
    QCOMPARE(m_texts.size(), 1);
    QVERIFY(m_texts.last() == text);
    QCOMPARE(m_cancels, 0);
    Strings::setLanguage(QStringLiteral("en"));
}
