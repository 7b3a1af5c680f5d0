// The contact details asked before a send: OK waits for valid details and a country,
// the request carries the twelve members, an accepted update goes on with the send and
// a refused one keeps the popin open; closing sends nothing.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/account/CheckAccountContactPopinController.h"
#include "ui/settings/account/ContactFormView.h"

#include <QTest>

using namespace settingstest;

// Most tests start from a holder whose telephone is too short, complete it by typing, and then
// save or close. The outcome is read in three places: the requests the account's server received,
// the count of calls to the callback given to open(), and the login kept in the manager's store.
class tst_ContactCheckPopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;
    // Counts how often the popin let the send go on; init() sets it back to zero for each test.
    int m_saved = 0;

    std::shared_ptr<CheckAccountContactPopinController> open(SignedInAccount& account)
    {
        auto popin = CheckAccountContactPopinController::open(m_navigator, account.manager, [this] { ++m_saved; });
        popin->view()->show();
        return popin;
    }
    // Selecting first makes the typed keys replace the old text. With an empty text no key is
    // sent, so the old text stays, selected, until a Backspace removes it.
    static void typeIn(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_saved = 0;
    }
    void cleanup()
    {
        // The navigator is a member and outlives the test function, so the popins it holds are
        // released here, before the home folder goes and before the next test starts.
        m_navigator.popins.clear();
        m_home.reset();
    }

    void okWaitsForAFullTelephone()
    {
        // One digit after the prefix is too short, while "+33 12" below is enough to enable OK.
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1")));
        const auto popin = open(account);
        TarvonelTextfield* phone = popin->formView()->field(ContactForm::Phone);
        QVERIFY(!popin->okButton()->isEnabled());
        // The errors show from the start, the telephone's with its own message.
        QVERIFY(phone->isError());
        QCOMPARE(phone->errorMessage(), Strings::text(QStringLiteral("VmSettingsAccount_InvalidPhone")));
        QVERIFY(!popin->formView()->field(ContactForm::City)->isError());
        grabScreen(popin->view(), QStringLiteral("popin_account_contact_check"));

        typeIn(phone, QStringLiteral("+33 12"));
        QVERIFY(popin->okButton()->isEnabled());
        QVERIFY(!phone->isError());
        typeIn(popin->formView()->field(ContactForm::City), QString());
        QTest::keyClick(popin->formView()->field(ContactForm::City), Qt::Key_Backspace);
        QVERIFY(!popin->okButton()->isEnabled());
        QVERIFY(popin->formView()->field(ContactForm::City)->isError());
        // Clicking the disabled OK sends nothing.
        popin->actionSave();
        // The save was called directly, as a mouse click has no effect on a disabled button; the
        // action has to check the form itself.
        QVERIFY(account.server.requests().isEmpty());
    }

    void okWaitsForACountry()
    {
        // The telephone is complete here, so the country is the only thing that can hold OK back.
        Login login = frenchHolder(QStringLiteral("+33 1 45 67 89 00"));
        login.country = QStringLiteral("ZZ");
        SignedInAccount account(login);
        const auto popin = open(account);
        // The code "ZZ" matches no country, which leaves the form's country empty instead of
        // falling back to another.
        QVERIFY(!popin->form().country());
        QVERIFY(!popin->okButton()->isEnabled());
        popin->formView()->countryMenu()->selectItemWithKey(QStringLiteral("FR"));
        // Selecting the key is followed by an explicit call that passes the choice on to the form,
        // as a pick in the open list would.
        popin->formView()->selectedItem(popin->formView()->countryMenu());
        QVERIFY(popin->okButton()->isEnabled());
        QVERIFY(!popin->formView()->stateMenu()->isEnabled());
    }

    void acceptedDetailsGoOnWithTheSend()
    {
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1")));
        const auto popin = open(account);
        typeIn(popin->formView()->field(ContactForm::Phone), QStringLiteral("+33 123"));
        QTest::mouseClick(popin->okButton(), Qt::LeftButton);
        // OK is disabled as soon as it is clicked, before the answer, so a second click can't send
        // the details twice; the single body counted below confirms it.
        QVERIFY(!popin->okButton()->isEnabled());
        QVERIFY(waitUntil([&] { return m_saved > 0; }, 30'000));
        QCOMPARE(m_saved, 1);
        QVERIFY(popin->isClosed());

        const QList<QJsonObject> bodies = account.bodies(QStringLiteral("/users/update"));
        QCOMPARE(bodies.size(), 1);
        const QJsonObject body = bodies.first();
        QCOMPARE(body.size(), 12);
        QVERIFY(body.contains(QStringLiteral("State")));
        // State is sent as an explicit null for a country without one, and counts among the
        // twelve. A missing key would read as undefined, for which isNull() is false.
        QVERIFY(body.value(QStringLiteral("State")).isNull());
        QCOMPARE(body.value(QStringLiteral("Country")).toString(), QStringLiteral("FR"));
        QCOMPARE(body.value(QStringLiteral("Phone")).toString(), QStringLiteral("+33 123"));
        QCOMPARE(body.value(QStringLiteral("Gender")).toInt(), 0);
        QCOMPARE(body.value(QStringLiteral("UserID")).toString(), UserID);
        // The session's record holds what was sent, and the account its new name.
        const Store store = account.manager->store();
        QCOMPARE(store.login.phone, QStringLiteral("+33 123"));
        QCOMPARE(store.license->account->displayName, QStringLiteral("Élise Marchand"));
    }

    void aRefusedUpdateKeepsThePopinOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 400;
        QTest::newRow("server error") << 500;
    }
    void aRefusedUpdateKeepsThePopinOpen()
    {
        QFETCH(int, status);
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1")));
        // The answer is set before the save so that the first request already meets it. Both rows
        // send the same body and differ only in status.
        account.server.answer(QStringLiteral("/users/update"), status, R"({"Code":4})");
        const auto popin = open(account);
        typeIn(popin->formView()->field(ContactForm::Phone), QStringLiteral("+33 123"));
        popin->actionSave();
        // A refusal never calls the callback, so the end of saving is what the test waits for.
        QVERIFY(waitUntil([&] { return !popin->isSaving(); }, 30'000));
        QCOMPARE(m_saved, 0);
        QVERIFY(!popin->isClosed());
        QVERIFY(popin->errorLabel()->isVisible());
        QVERIFY(popin->okButton()->isEnabled());
        // The typed number isn't kept when the service refuses it: the record still holds the old
        // one, while OK is enabled for another try.
        QCOMPARE(account.manager->store().login.phone, QStringLiteral("+33 1"));
        grabScreen(popin->view(), QStringLiteral("popin_account_contact_check_failed"));
    }

    void closingSendsNothing()
    {
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1")));
        const auto popin = open(account);
        // With a valid telephone the form could be sent, so only the closing explains why no
        // request leaves.
        typeIn(popin->formView()->field(ContactForm::Phone), QStringLiteral("+33 123"));
        QTest::mouseClick(popin->closeButton(), Qt::LeftButton);
        QVERIFY(popin->isClosed());
        // Lets the event loop run for a moment, so that a request or callback queued by the
        // closing would show up in the checks below.
        QTest::qWait(50);
        QCOMPARE(m_saved, 0);
        QVERIFY(account.server.requests().isEmpty());
    }
};

QTEST_MAIN(tst_ContactCheckPopin)
#include "tst_ContactCheckPopin.moc"
