// The popins and the keyboard: Escape closes (through the popin's own dismissing answer
// when it has one), Return gives the one confirming answer, a locked popin ignores
// both, a text box of several lines keeps its Return, and the first field to type in
// has the focus on opening. An address nothing opens is told in a popin, copyable.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"
#include "ui/screen/popins/LinkNotOpenedPopinController.h"
#include "ui/screen/popins/PopinButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace PopinTest;

namespace {

// A popin built from a few parts: a text box of one or several lines, and confirming
// buttons that count their presses.
class PartsPopin : public PopinContentController
{
    Q_OBJECT

public:
    // Only the two choices are kept here. The widgets are made in loadView(), so box and line are
    // null until the view is loaded, and the tests read them after display().
    PartsPopin(int confirms, bool lines)
        : PopinContentController(QStringLiteral("Parts"))
        , m_confirms(confirms)
        , m_lines(lines)
    {
    }

    // Clicks on all the confirming buttons together, so 0 with two buttons means that neither was
    // pressed.
    int presses = 0;
    // A count rather than a flag, so that a popin closed twice by one key would show as 2.
    int closes = 0;
    // loadView() sets either box or line, depending on m_lines, and the other one stays null. The
    // view owns both as their parent.
    QPlainTextEdit* box = nullptr;
    QLineEdit* line = nullptr;

    void didClose() override { ++closes; }

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->resize(400, 200);
        // A label and a read-only field first: neither is a place to type.
        auto* readOnly = new QLineEdit(QStringLiteral("read only"), view);
        // Made before the field to type in, so a focus rule that simply took the first line edit
        // would stop here and fail the tests.
        readOnly->setReadOnly(true);
        readOnly->setGeometry(20, 10, 200, 24);
        if (m_lines) {
            box = new QPlainTextEdit(view);
            box->setGeometry(20, 40, 360, 100);
        } else {
            line = new QLineEdit(view);
            line->setGeometry(20, 40, 360, 24);
        }
        // The buttons are laid from right to left: the first at x = 280, a second at 170. Each is
        // 100 wide, which leaves a gap of 10 between them.
        for (int i = 0; i < m_confirms; ++i) {
            auto* button = PopinButtons::makeConfirmButton(view);
            button->setGeometry(280 - i * 110, 160, 100, 28);
            // A press is only counted and does not close the popin. That is why the row where
            // Return presses the button still expects an open popin.
            connect(button, &QAbstractButton::clicked, this, [this] { ++presses; });
        }
        return view;
    }

private:
    int m_confirms;
    bool m_lines;
};

// Null when no widget of the application has the focus. The tests send their keys here, so a key
// goes where a person's typing would go.
QWidget* focused()
{
    return QApplication::focusWidget();
}

} // namespace

class TestPopinsKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // The notice is installed once for the whole run, since the tests on addresses rely on it.
    // cleanupTestCase() takes it away again by setting an empty teller.
    void initTestCase() { HelpLinks::installNotOpenedNotice(); }
    void cleanupTestCase() { LinkOpening::setNotOpenedTeller({}); }

    // Each test, and each data row, gets a new window. The wait for it to be active matters
    // because Qt reports a focus widget only in an active window, and the keys are sent to that
    // widget.
    void init()
    {
        m_window = std::make_unique<MainWindow>(QSize(1024, 700));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
    }

    void cleanup()
    {
        // The registration was made from the window's content, so it goes before the window does.
        m_registration.reset();
        m_window.reset();
    }

    // The answer column names the callback expected to run. An empty one means that no callback
    // runs and that the popin stays open, so one column drives both checks.
    void aQuestionAnswersEscapeAndReturn_data()
    {
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Return: yes") << "Delete"
                                     << "Cancel" << int(Qt::Key_Return) << "yes";
        QTest::newRow("keypad Enter: yes") << "Delete"
                                           << "Cancel" << int(Qt::Key_Enter) << "yes";
        QTest::newRow("Escape: no") << "Delete"
                                    << "Cancel" << int(Qt::Key_Escape) << "no";
        QTest::newRow("Escape without buttons: closed") << ""
                                                        << "" << int(Qt::Key_Escape) << "cancel";
        QTest::newRow("Return without a yes: still open") << ""
                                                          << "Close" << int(Qt::Key_Return) << "";
    }

    void aQuestionAnswersEscapeAndReturn()
    {
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(int, key);
        QFETCH(QString, answer);
        QStringList answers;
        // Makes a callback that adds its own word to the shared list. The word is copied into the
        // callback, while the list is held by reference and so has to outlive the popin's answers.
        const auto noting = [&answers](const QString& what) {
            return [&answers, what](ChoicePopinController*) { answers << what; };
        };
        // An empty cell of the table becomes a null string for that button's title. The three
        // callbacks write to the same list, so the test sees which of them ran.
        auto popin = ChoicePopinController::displayWithTitle(
            QStringLiteral("Question"), QStringLiteral("Delete the list?"), yes.isEmpty() ? QString() : yes,
            no.isEmpty() ? QString() : no, QVariant(), false, nullptr, noting(QStringLiteral("yes")),
            noting(QStringLiteral("no")), noting(QStringLiteral("cancel")));
        QVERIFY(popin->isDisplayed());
        QVERIFY(focused());
        QTest::keyClick(focused(), Qt::Key(key));
        // The whole list is compared: if one key gave two answers, the joined text would be
        // "yes,cancel", say, and the row would fail.
        QCOMPARE(answers.join(','), answer);
        QCOMPARE(popin->isDisplayed(), answer.isEmpty());
        popin->close();
    }

    void theNamePopinTypesAtOnceAndConfirmsWithReturn()
    {
        // Notes each answer in order, with the typed value read at the moment of the answer. It is
        // declared before both popins, which hold it as their delegate, so it outlives these local
        // pointers.
        struct Answers : QObject, EditNamePopinDelegate
        {
            QStringList events;
            void choseYes(EditNamePopinController* popin) override
            {
                events << QStringLiteral("yes:") + popin->value();
            }
            void choseNo(EditNamePopinController*) override { events << QStringLiteral("no"); }
        } answers;
        auto popin = PopinContentController::create<EditNamePopinController>(QStringLiteral("New list"), QString());
        popin->setCaption(QStringLiteral("Name of the list"));
        popin->setYes(QStringLiteral("Create"));
        popin->setNo(QStringLiteral("Cancel"));
        popin->setEditNameDelegate(&answers);
        PopinManager::instance().display(popin);
        // The cast gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(focused(), static_cast<QWidget*>(popin->subEditionTextField()));
        // No click comes first: the text reaches the field only because the field has the focus on
        // opening.
        QTest::keyClicks(focused(), QStringLiteral("Customers"));
        grabScreen(m_window.get(), QStringLiteral("popin_new_list_typed"));
        QTest::keyClick(focused(), Qt::Key_Return);
        // Comparing the full list also shows that closing after a yes does not send a no as well.
        QCOMPARE(answers.events, QStringList{QStringLiteral("yes:Customers")});
        QVERIFY(!popin->isDisplayed());

        // Escape: the cancelling answer, and the window's own controls are free again.
        auto again = PopinContentController::create<EditNamePopinController>(QStringLiteral("New list"), QString());
        again->setYes(QStringLiteral("Create"));
        again->setNo(QStringLiteral("Cancel"));
        again->setEditNameDelegate(&answers);
        PopinManager::instance().display(again);
        QTest::keyClick(focused(), Qt::Key_Escape);
        // The list still holds the earlier "yes:Customers", so only its last entry is looked at.
        QCOMPARE(answers.events.last(), QStringLiteral("no"));
        QVERIFY(!again->isDisplayed());
        // The overlay that carries the popins must be hidden once the last one closes, or it would
        // still cover the window's content.
        QVERIFY(!controllerOf(m_window->content)->window()->isVisible());
    }

    // The columns confirms, lines and locked describe the popin, key and shift the keystroke, and
    // presses and open the expected result.
    void partsDecideWhatTheKeysDo_data()
    {
        QTest::addColumn<int>("confirms");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("open");
        QTest::newRow("one confirm: Return presses it")
            << 1 << false << false << int(Qt::Key_Return) << false << 1 << true;
        QTest::newRow("two confirms: Return cannot choose")
            << 2 << false << false << int(Qt::Key_Return) << false << 0 << true;
        QTest::newRow("text box: Return is a new line")
            << 1 << true << false << int(Qt::Key_Return) << false << 0 << true;
        // With no confirming button and no dismissing answer, Escape closes the popin directly.
        // The locked row below differs only by the lock, so the lock alone explains its opposite
        // result.
        QTest::newRow("head close only: Escape closes")
            << 0 << false << false << int(Qt::Key_Escape) << false << 0 << false;
        QTest::newRow("locked: Escape does nothing") << 0 << false << true << int(Qt::Key_Escape) << false << 0 << true;
        // The same popin as in the first row, where a plain Return gives 1 press. With Shift the
        // count must stay at 0.
        QTest::newRow("with Shift: not an answer") << 1 << false << false << int(Qt::Key_Return) << true << 0 << true;
    }

    void partsDecideWhatTheKeysDo()
    {
        QFETCH(int, confirms);
        QFETCH(bool, lines);
        QFETCH(bool, locked);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, presses);
        QFETCH(bool, open);
        auto popin = PopinContentController::create<PartsPopin>(confirms, lines);
        popin->setLockButtons(locked);
        PopinManager::instance().display(popin);
        // The first place to type has the focus, past the read-only field.
        QWidget* typing = lines ? static_cast<QWidget*>(popin->box) : popin->line;
        QCOMPARE(focused(), typing);
        QTest::keyClick(typing, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(popin->presses, presses);
        QCOMPARE(popin->isDisplayed(), open);
        // A popin that stays open must not have been told of a close, and one that closed must
        // have been told exactly once.
        QCOMPARE(popin->closes, open ? 0 : 1);
        // The box starts empty, so a single Return that reaches it leaves exactly one line break.
        if (lines)
            QCOMPARE(popin->box->toPlainText(), QStringLiteral("\n"));
        popin->close();
    }

    // A field whose own Return acts (a check of what was typed) keeps it: the popin's
    // confirmation does not run as well.
    void aFieldThatAnswersReturnKeepsIt()
    {
        // The same parts as the row where Return gives 1 press, so the 0 expected below comes from
        // marking the field.
        auto popin = PopinContentController::create<PartsPopin>(1, false);
        PopinManager::instance().display(popin);
        // Done after display(), because the field does not exist before the view is loaded.
        PopinButtons::setAnswersReturn(popin->line);
        QTest::keyClick(popin->line, Qt::Key_Return);
        QCOMPARE(popin->presses, 0);
        QVERIFY(popin->isDisplayed());
        popin->close();
    }

    // A popin of pages (the settings) leaves the focus to them: no field is entered, and
    // left, before the person chooses one.
    void aContainerOfPagesEntersNoField()
    {
        // Has a field that could take the focus, and differs from its base only in declining it. A
        // popin without such a field would prove nothing.
        struct Pages : PartsPopin
        {
            Pages()
                : PartsPopin(0, false)
            {
            }
            bool focusesFirstField() const override { return false; }
        };
        auto popin = PopinContentController::create<Pages>();
        PopinManager::instance().display(popin);
        QVERIFY(focused() != popin->line);
        QTest::keyClick(focused(), Qt::Key_Escape);
        QVERIFY(!popin->isDisplayed());
    }

    void keysOnTheOverlayReachTheTopPopin()
    {
        auto popin = PopinContentController::create<PartsPopin>(0, false);
        PopinManager::instance().display(popin);
        QWidget* overlay = controllerOf(m_window->content)->window();
        // Moves the focus off the popin's own widgets, so Escape arrives at the overlay, which has
        // to pass it on to the popin.
        overlay->setFocus();
        QTest::keyClick(overlay, Qt::Key_Escape);
        QVERIFY(!popin->isDisplayed());
        QCOMPARE(popin->closes, 1);
    }

    // An address that no browser or mail program opens is told, with the address to use
    // by hand (a mail's recipient, never its body) in a field where it can be selected,
    // and a button that copies it; Return closes the notice.
    void anAddressNothingOpensIsToldAndCopied_data()
    {
        // shown is the exact text expected in the field and on the clipboard. hidden is a word
        // that must appear in neither the caption nor the field, and an empty one skips that
        // check.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hidden");
        for (const char* language : {"en", "fr"}) {
            QTest::addRow("%s, web page", language) << language << "https://help.example/faq"
                                                    << "https://help.example/faq"
                                                    << "";
            // Only the recipient is left of the whole mailto address: the subject and the body are
            // dropped.
            QTest::addRow("%s, mail", language)
                << language << "mailto:support@example.com?subject=Log&body=secret%20lines"
                << "support@example.com"
                << "secret";
        }
    }

    void anAddressNothingOpensIsToldAndCopied()
    {
        QFETCH(QString, language);
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QFETCH(QString, hidden);
        Strings::setLanguage(language);
        // The language is shared by the whole program, so the guard sets it back to English even
        // when a failed check leaves the test early.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        m_window->resize(1024, 768);
        // Rows in both languages copy the same address. Without clearing, text left by an earlier
        // row could pass for a working copy button.
        QGuiApplication::clipboard()->clear();
        // Stands in for the desktop and refuses every address, so no browser or mail program is
        // started. It is removed once the address has been tried.
        LinkOpening::setOpener([](const QUrl&) { return false; });
        QVERIFY(!HelpLinks::open(QUrl(address)));
        LinkOpening::setOpener({});
        QTRY_VERIFY(topFrame(m_window->content));
        // The cast gives null if the popin on top is of another kind, which the next check
        // catches.
        auto* notice = qobject_cast<LinkNotOpenedPopinController*>(topFrame(m_window->content)->content());
        QVERIFY(notice);
        QCOMPARE(notice->title(), Strings::text(QStringLiteral("HelpLinks_NotOpenedTitle")));
        QVERIFY(notice->captionLabel()->isVisible());
        QLineEdit* field = notice->addressField();
        QVERIFY(field->isVisible() && field->isEnabled() && field->isReadOnly());
        QCOMPARE(field->text(), shown);
        // Whole in its field, and selectable.
        QVERIFY2(field->fontMetrics().horizontalAdvance(shown) < field->contentsRect().width(), qPrintable(shown));
        field->selectAll();
        QCOMPARE(field->selectedText(), shown);
        if (!hidden.isEmpty())
            QVERIFY(!notice->caption().contains(hidden) && !field->text().contains(hidden));
        // Checked before the click as well as after it, so that the label is known to appear
        // because of the copy.
        QVERIFY(!notice->copiedLabel()->isVisible());
        QTest::mouseClick(notice->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QVERIFY(notice->copiedLabel()->isVisible());
        // The copy button's title fits it in both languages.
        QVERIFY(notice->copyButton()->attributedTitle().size().width() < notice->copyButton()->width());
        grabScreen(m_window.get(), QStringLiteral("popin_link_not_opened_") + language +
                                       (hidden.isEmpty() ? QStringLiteral("_page") : QStringLiteral("_mail")));
        QTest::keyClick(focused(), Qt::Key_Return);
        QVERIFY(!notice->isDisplayed());
    }

    void anOpenedHelpAddressShowsNothing()
    {
        QList<QUrl> opened;
        // The opener writes to a local list by reference, so it is removed before the test ends
        // and the list goes.
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        QVERIFY(HelpLinks::open(QUrl(QStringLiteral("https://help.example/guide"))));
        LinkOpening::setOpener({});
        QCOMPARE(opened.size(), 1);
        QVERIFY(!topFrame(m_window->content));
    }

    // The desktop's opener starts even when no browser is set up, and only its end says
    // whether a program took the address: a failed end is told with the address.
    void anAddressTheDesktopCouldNotOpenIsToldOnceItSaysSo()
    {
        // xdg-open's status when no program handles the address.
        const int exitCode = 3;
        QTemporaryDir desktop;
        QVERIFY(desktop.isValid());
        const QString opener = desktop.filePath(QStringLiteral("xdg-open"));
        const QString mark = desktop.filePath(QStringLiteral("asked"));
        QFile script(opener);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its first argument, the address, to the mark file and then ends with
        // the failing status, so its last line reads "exit 3". The mark tells the test that the
        // opener really ran.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(mark).arg(exitCode).toUtf8());
        script.close();
        // Without the execute permission the script could not be started as a program. The call
        // replaces the whole set of permissions, so reading and writing are named too.
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The folder goes in front, so a search for xdg-open finds this script before the system's
        // own. The rest of the path is kept for other programs.
        qputenv("PATH", QFile::encodeName(desktop.path()) + ':' + path);
        const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
        const QString address = QStringLiteral("https://help.example/support");
        // True here means only that the opener was started: its failing status is not known yet.
        QVERIFY(HelpLinks::open(QUrl(address)));
        // Nothing is told before the desktop answered.
        QVERIFY(!topFrame(m_window->content));
        // Two waits, one for the script having run and one for the notice, so a failure shows
        // which step did not happen. Each ends as soon as its condition holds, and 20 seconds is
        // only the limit.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(topFrame(m_window->content), 20000);
        auto* notice = qobject_cast<LinkNotOpenedPopinController*>(topFrame(m_window->content)->content());
        QVERIFY(notice);
        QCOMPARE(notice->title(), Strings::text(QStringLiteral("HelpLinks_NotOpenedTitle")));
        QCOMPARE(notice->addressField()->text(), address);
        notice->close();
    }

private:
    // Declared before the registration, so that if both are still set when the test object goes,
    // the registration is destroyed first, as in cleanup().
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

QTEST_MAIN(TestPopinsKeyboard)
#include "tst_PopinsKeyboard.moc"
