// The save-template popin: its two rules on the name (not empty; not one of the
// caller's names, in any letter case, when the caller forbids them), what a caller reads
// when they do not block, and its answers.
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/SaveTemplatePopinController.h"

#include <QTest>

using namespace PopinTest;

namespace {

// In mixed case, so that "SPRING SALE" and "newsletter" in the rows below match only when letter
// case is ignored.
const QStringList kExisting{QStringLiteral("Spring sale"), QStringLiteral("Newsletter")};

// The edits, one after the other, as the field receives them.
void typeEach(QLineEdit* field, const QStringList& edits)
{
    // setText replaces the whole text, so each entry is a complete field value and not a
    // keystroke. QLineEdit signals a change only when the text differs: an empty entry needs a
    // non-empty one before it to count as an edit.
    for (const QString& text : edits)
        field->setText(text);
}

} // namespace

class TestSaveTemplatePopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> m_window;
    // Made from the window's content, so it is declared after the window and released before it.
    std::unique_ptr<MainWindowRegistration> m_registration;
    // What the popins answered, oldest first, as "save:" or "cancel:" followed by the popin's
    // value at that moment.
    QStringList m_answers;

    std::shared_ptr<SaveTemplatePopinController> show(bool existError, const QStringList& names = kExisting)
    {
        return SaveTemplatePopinController::displayWithForbiddenNames(
            names, existError,
            [this](SaveTemplatePopinController* popin) { m_answers << QStringLiteral("save:") + popin->value(); },
            [this](SaveTemplatePopinController* popin) { m_answers << QStringLiteral("cancel:") + popin->value(); });
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
        m_answers.clear();
    }
    void cleanup()
    {
        // The reverse of init(): the registration goes while the window whose content it was given
        // still exists.
        m_registration.reset();
        m_window.reset();
    }

    void theNameFollowsTheTwoRules_data()
    {
        QTest::addColumn<bool>("existError");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("alreadyExist");
        const QStringList none;
        QTest::newRow("a free name") << true << kExisting << QStringList{"Summer"} << true << QString() << false;
        QTest::newRow("an existing name, other case, error on")
            << true << kExisting << QStringList{"SPRING SALE"} << false << QStringLiteral("Template_Exists") << true;
        // With the error off, an existing name leaves the button as it was. "Spring" enables it,
        // and "Spring sale" then keeps it enabled, though alreadyExist() turns true for the caller
        // to read.
        QTest::newRow("an existing name, error off, after a valid one")
            << false << kExisting << QStringList{"Spring", "Spring sale"} << true << QString() << true;
        // The same rule from the other side: the field goes straight from empty to an existing
        // name, so the button, off at the start, stays off and no message shows.
        QTest::newRow("an existing name, error off, pasted in the empty field")
            << false << kExisting << QStringList{"newsletter"} << false << QString() << true;
        // "S" comes first so that the field is emptied by an edit, which is what brings the
        // message.
        QTest::newRow("the last character deleted")
            << true << kExisting << QStringList{"S", ""} << false << QStringLiteral("Template_Name_Mandatory") << false;
        QTest::newRow("typing again clears the message")
            << true << kExisting << QStringList{"S", "", "Su"} << true << QString() << false;
        // The name is not trimmed before the empty check: three spaces count as text.
        QTest::newRow("spaces are a name") << true << kExisting << QStringList{"   "} << true << QString() << false;
        QTest::newRow("without names, only the empty rule")
            << true << none << QStringList{"Spring sale"} << true << QString() << false;
    }
    void theNameFollowsTheTwoRules()
    {
        QFETCH(bool, existError);
        QFETCH(QStringList, names);
        QFETCH(QStringList, edits);
        QFETCH(bool, saveEnabled);
        QFETCH(QString, error);
        QFETCH(bool, alreadyExist);
        auto popin = show(existError, names);
        // Holds for all rows: a popin just opened has an empty name and cannot save.
        QVERIFY(!popin->saveButton()->isEnabled());
        typeEach(popin->subInputText(), edits);
        QCOMPARE(popin->saveButton()->isEnabled(), saveEnabled);
        QCOMPARE(popin->isError(), !error.isEmpty());
        // The error column holds a key for Strings::text, not the message; an empty key means that
        // no message is expected.
        QCOMPARE(popin->inputText()->errorMessage(), error.isEmpty() ? QString() : Strings::text(error));
        QCOMPARE(popin->alreadyExist(), alreadyExist);
        // The field leaves the message its room, and takes the whole box back without one.
        QCOMPARE(popin->subInputText()->width() < popin->inputText()->width(), !error.isEmpty());
        // One row is enough for the picture. currentDataTag() is a plain char pointer, so the
        // QByteArray on the other side makes this compare the text and not the addresses.
        if (QTest::currentDataTag() == QByteArrayLiteral("an existing name, other case, error on"))
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_save_template_error")).isEmpty());
        popin->close();
    }

    void saveAndCancelAnswerWithTheNameAsTyped()
    {
        auto popin = show(true);
        popin->subInputText()->setText(QStringLiteral(" Summer "));
        click(popin->saveButton());
        // The spaces around the name reach the caller: "save:" plus " Summer " gives "save: Summer
        // ".
        QCOMPARE(m_answers, QStringList{QStringLiteral("save: Summer ")});
        QVERIFY(!popin->isDisplayed());

        auto other = show(true);
        click(other->cancelButton());
        // Nothing was typed in the second popin, so nothing follows the prefix. last() is used
        // because the save answer is still in the list.
        QCOMPARE(m_answers.last(), QStringLiteral("cancel:"));
        QVERIFY(!other->isDisplayed());
    }
};

QTEST_MAIN(TestSaveTemplatePopin)
#include "tst_SaveTemplatePopin.moc"
