// The name popin: which names OK accepts, what the delegate reads, the error state and
// the progress mode.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QTest>

using namespace PopinTest;

namespace {

// Writes each answer down as "yes:" or "no:" followed by the value at the moment of the call. The
// value is kept untrimmed, and one shared list also keeps the order of the answers.
class Answers : public QObject, public EditNamePopinDelegate
{
public:
    QStringList events;
    void choseYes(EditNamePopinController* popin) override { events << QStringLiteral("yes:") + popin->value(); }
    void choseNo(EditNamePopinController* popin) override { events << QStringLiteral("no:") + popin->value(); }
};

// Replaces the text with real key presses instead of setText(), so the popin reacts as it does to
// a person typing. Backspace deletes the whole selection first, so the field passes through the
// empty state and then through each partly typed name. With an empty text the deletion alone
// remains.
void typeOver(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

} // namespace

class TestEditNamePopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okFollowsTheTypedName_data();
    void okFollowsTheTypedName();
    void opensWithTheValueSelectedAndOkDisabled();
    void mandatoryTextNarrowsTheInputAndComesBack();
    void okReportsTheTypedValueAndCloses();
    void progressKeepsThePopinOpenUntilTheCallerCloses();
    void cancelClosesAndVanishedDelegateHearsNothing();

private:
    std::shared_ptr<EditNamePopinController> show(Answers* answers, const QString& value = QStringLiteral("Customers"));

    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
};

void TestEditNamePopin::init()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // A field gets keyboard focus only in the active window, and the tests check hasFocus() and
    // type into the field, so nothing starts before the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
}

void TestEditNamePopin::cleanup()
{
    // The registration goes first, while the content view it was built on still exists.
    m_registration.reset();
    m_window.reset();
}

// Sets the popin up completely before displaying it. The delegate is passed as a plain pointer and
// stays owned by the test, which can thus destroy it while the popin is open. The default value
// "Customers" is not among the forbidden names, so a test starts from an acceptable name.
std::shared_ptr<EditNamePopinController> TestEditNamePopin::show(Answers* answers, const QString& value)
{
    auto popin = PopinContentController::create<EditNamePopinController>(QStringLiteral("New list"), value);
    popin->setCaption(QStringLiteral("Name of the list"));
    popin->setYes(QStringLiteral("Create"));
    popin->setNo(QStringLiteral("Cancel"));
    popin->setForbiddenNames({QStringLiteral("Clients"), QStringLiteral("VIP")});
    popin->setEditNameDelegate(answers);
    PopinManager::instance().display(popin);
    return popin;
}

// Names are compared without surrounding blanks and without regard to case: " vip " becomes "vip"
// and meets the forbidden "VIP". Three blanks trim to nothing, so they count as a missing name and
// not as one in use. "Clients2" passes although it begins with "Clients", because only whole names
// are compared.
void TestEditNamePopin::okFollowsTheTypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("error");
    // The reason shown beside the field: a refusal always says why.
    QTest::addColumn<QString>("reason");
    const QString taken = Strings::text(QStringLiteral("UcEditName_NameInUse"));
    const QString required = Strings::text(QStringLiteral("SharingSetDisplayName_DisplayName_Mandatory"));
    QTest::newRow("forbidden, other case") << QStringLiteral("CLIENTS") << false << true << taken;
    QTest::newRow("forbidden, lower case") << QStringLiteral("clients") << false << true << taken;
    QTest::newRow("forbidden with blanks around") << QStringLiteral(" vip ") << false << true << taken;
    QTest::newRow("blanks only") << QStringLiteral("   ") << false << true << required;
    QTest::newRow("empty") << QString() << false << true << required;
    QTest::newRow("free name") << QStringLiteral("Clients2") << true << false << QString();
}

void TestEditNamePopin::okFollowsTheTypedName()
{
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    QFETCH(bool, error);
    QFETCH(QString, reason);
    Answers answers;
    auto popin = show(&answers);
    typeOver(popin->subEditionTextField(), typed);
    // Read directly after the last key press, so the button, the error state and the reason must
    // all be up to date without a turn of the event loop.
    QCOMPARE(popin->orangeButton()->isEnabled(), okEnabled);
    QCOMPARE(popin->editionTextField()->isError(), error);
    QCOMPARE(popin->editionTextField()->errorMessage(), reason);
    popin->close();
}

void TestEditNamePopin::opensWithTheValueSelectedAndOkDisabled()
{
    Answers answers;
    auto popin = show(&answers);
    // Focus may arrive only after some events are handled, hence the retrying check.
    QTRY_VERIFY(popin->subEditionTextField()->hasFocus());
    QCOMPARE(popin->subEditionTextField()->selectedText(), QStringLiteral("Customers"));
    // "Customers" would be a valid name, yet OK stays off until something is typed.
    QVERIFY(!popin->orangeButton()->isEnabled());
    // One keystroke that leaves a valid name enables OK.
    QTest::keyClick(popin->subEditionTextField(), Qt::Key_End);
    // The End key has dropped the selection, so the digit is appended and gives "Customers2".
    // Typed over the selection it would have left just "2".
    QTest::keyClicks(popin->subEditionTextField(), QStringLiteral("2"));
    QVERIFY(popin->orangeButton()->isEnabled());
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_edit_name_popin")).isEmpty());
    popin->close();
}

void TestEditNamePopin::mandatoryTextNarrowsTheInputAndComesBack()
{
    Answers answers;
    auto popin = show(&answers);
    popin->setEnableMandatoryText(true);
    // Measured while the name is still valid. It is the width of the whole field, which the inner
    // input fills as long as no mandatory text takes up room beside it.
    const int fullWidth = popin->editionTextField()->width();
    typeOver(popin->subEditionTextField(), QString());
    QCOMPARE(popin->editionTextField()->errorMessage(),
             Strings::text(QStringLiteral("SharingSetDisplayName_DisplayName_Mandatory")));
    QVERIFY(popin->subEditionTextField()->width() < fullWidth);
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("shell_edit_name_popin_mandatory")).isEmpty());
    // The field is already empty, so typing can start at once. The input must regain exactly its
    // full width, not just grow.
    QTest::keyClicks(popin->subEditionTextField(), QStringLiteral("Partners"));
    QCOMPARE(popin->subEditionTextField()->width(), fullWidth);
    QVERIFY(!popin->editionTextField()->isError());

    // With the error display off, an invalid name only disables OK.
    popin->setEnableError(false);
    // "vip" is refused because of the forbidden "VIP", and OK still has to go off. Only the
    // display of the reason is suppressed, not the check itself.
    typeOver(popin->subEditionTextField(), QStringLiteral("vip"));
    QVERIFY(!popin->orangeButton()->isEnabled());
    QVERIFY(!popin->editionTextField()->isError());
    popin->close();
}

void TestEditNamePopin::okReportsTheTypedValueAndCloses()
{
    Answers answers;
    auto popin = show(&answers);
    typeOver(popin->subEditionTextField(), QStringLiteral("  Partners "));
    click(popin->orangeButton());
    // The delegate reads the name exactly as typed, with two blanks before and one after. Trimming
    // is applied when names are checked, not to value(), so a caller that wants the clean name has
    // to use trimmedValue().
    QCOMPARE(answers.events, QStringList{QStringLiteral("yes:  Partners ")});
    QCOMPARE(popin->trimmedValue(), QStringLiteral("Partners"));
    QVERIFY(!popin->isDisplayed());
}

void TestEditNamePopin::progressKeepsThePopinOpenUntilTheCallerCloses()
{
    Answers answers;
    auto popin = show(&answers);
    popin->setProgress(true);
    typeOver(popin->subEditionTextField(), QStringLiteral("Partners"));
    click(popin->orangeButton());
    QCOMPARE(answers.events, QStringList{QStringLiteral("yes:Partners")});
    QVERIFY(popin->isDisplayed());
    // OK is off once it has answered, so the same name cannot be sent twice while the caller is
    // working.
    QVERIFY(!popin->orangeButton()->isEnabled());
    // Cancel still closes it.
    click(popin->greyButton());
    // The earlier "yes" stays in the list, so a delegate must expect a "no" after a "yes" when the
    // person cancels during the progress.
    QCOMPARE(answers.events.last(), QStringLiteral("no:Partners"));
    QVERIFY(!popin->isDisplayed());
}

void TestEditNamePopin::cancelClosesAndVanishedDelegateHearsNothing()
{
    auto answers = std::make_unique<Answers>();
    auto popin = show(answers.get());
    // The delegate dies while the popin is still displayed. The click on OK must then close the
    // popin without calling into the destroyed object.
    answers.reset();
    typeOver(popin->subEditionTextField(), QStringLiteral("Partners"));
    click(popin->orangeButton());
    QVERIFY(!popin->isDisplayed());
}

QTEST_MAIN(TestEditNamePopin)
#include "tst_EditNamePopin.moc"
