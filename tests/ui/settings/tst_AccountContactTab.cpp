// The contact details tab: each showing loads the stored details, loaded values are not
// judged, the update button follows the changes and their errors, and a save keeps the
// accepted details in the session.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/account/AccountContactViewController.h"
#include "ui/settings/account/ContactFormView.h"

#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace settingstest;

// Each test signs in its own account, shows the tab on it and works through the real widgets. The
// account is declared before the tab in each test, so it is destroyed after the tab that uses its
// context and server.
class tst_AccountContactTab : public QObject
{
    Q_OBJECT

private:
    // Made anew before each test and each data row. It has to exist before a SignedInAccount is
    // built, since that writes a user default and database rows straight away.
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;

    std::shared_ptr<AccountContactViewController> show(SignedInAccount& account)
    {
        auto tab = std::make_shared<AccountContactViewController>(m_navigator, account.context);
        tab->view()->resize(900, 520);
        tab->view()->show();
        // Called by hand because no parent controller does it here. This call loads the stored
        // details into the form.
        tab->viewDidAppear();
        return tab;
    }
    static void typeIn(QLineEdit* field, const QString& text)
    {
        // Selecting first makes the typing replace the old text. With an empty text no key is
        // sent, so the old text stays selected and the caller has to press Backspace to clear it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void showsTheStoredDetailsWithoutJudgingThem()
    {
        // The telephone and the company are both empty, so this account starts with details that
        // the form's own rules would refuse.
        Login login = frenchHolder(QString());
        login.company = QString();
        login.gender = 1;
        SignedInAccount account(login);
        const auto tab = show(account);
        ContactFormView* form = tab->formView();
        QCOMPARE(form->field(ContactForm::Firstname)->text(), QStringLiteral("Élise"));
        QVERIFY(form->mrsButton()->isChecked());
        // An empty telephone takes the country's prefix; nothing shows an error yet.
        QCOMPARE(form->field(ContactForm::Phone)->text(), QStringLiteral("+33 "));
        QVERIFY(!form->showsError());
        QVERIFY(!tab->updateButton()->isActivated());
        QVERIFY(!form->stateMenu()->isEnabled());

        // A change elsewhere makes the form savable even with the stored empty company.
        typeIn(form->field(ContactForm::Phone), QStringLiteral("+33 1 45 67 89 00"));
        QVERIFY(tab->updateButton()->isActivated());
        // A field emptied by the user shows its error and stops the save.
        typeIn(form->field(ContactForm::City), QString());
        // The call above only selected the city, and this key deletes it. Going through a key
        // press makes it an edit by the user, which is judged, unlike a loaded value.
        QTest::keyClick(form->field(ContactForm::City), Qt::Key_Backspace);
        QVERIFY(form->field(ContactForm::City)->isError());
        QVERIFY(!tab->updateButton()->isActivated());
        // The company is still empty at this point. Correcting the one field the user had spoiled
        // is enough to activate the button again.
        typeIn(form->field(ContactForm::City), QStringLiteral("Lyon"));
        QVERIFY(tab->updateButton()->isActivated());

        // Showing the tab again drops the edits.
        tab->viewDidAppear();
        QCOMPARE(form->field(ContactForm::City)->text(), QStringLiteral("Paris"));
        QVERIFY(!tab->updateButton()->isActivated());
    }

    void aGenderChangeAloneCounts()
    {
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1 45 67 89 00")));
        const auto tab = show(account);
        // Clicks near the left edge instead of the centre, which is the default. A radio button
        // reacts on its indicator and label, and in a wide widget the centre can lie beyond both.
        QTest::mouseClick(tab->formView()->mrsButton(), Qt::LeftButton, {}, QPoint(6, 13));
        QVERIFY(tab->updateButton()->isActivated());
        // Returns to the stored gender 0, so there is no longer anything to save.
        QTest::mouseClick(tab->formView()->mrButton(), Qt::LeftButton, {}, QPoint(6, 13));
        QVERIFY(!tab->updateButton()->isActivated());
    }

    void savingKeepsTheAcceptedDetails()
    {
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1 45 67 89 00")));
        const auto tab = show(account);
        typeIn(tab->formView()->field(ContactForm::Firstname), QStringLiteral("Eloise"));
        typeIn(tab->formView()->address2Field(), QStringLiteral("Building B"));
        grabScreen(tab->view(), QStringLiteral("settings_account_contact"));
        QTest::mouseClick(tab->updateButton(), Qt::LeftButton);
        // Checked right after the click and before any waiting: the button is already off while
        // the request is under way, so a second click cannot send the details twice.
        QVERIFY(!tab->updateButton()->isActivated());
        // The wait has to keep the event loop running, because the reply arrives through it. The
        // limit turns a lost reply into a failed test instead of a hang.
        QVERIFY(waitUntil([&] { return !tab->isSaving(); }, 30'000));
        const QList<QJsonObject> bodies = account.bodies(QStringLiteral("/users/update"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().size(), 12);
        QCOMPARE(bodies.first().value(QStringLiteral("Address2")).toString(), QStringLiteral("Building B"));
        QCOMPARE(account.manager->store().login.firstname, QStringLiteral("Eloise"));
        // The session's display name was "Atelier Lumière". After the save it is made of the
        // accepted first and last names.
        QCOMPARE(account.manager->store().license->account->displayName, QStringLiteral("Eloise Marchand"));
        // The form now equals the record.
        QVERIFY(!tab->updateButton()->isActivated());
    }

    void aFailedSaveIsSaidAndLetsTheUserTryAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("said");
        // In French: nothing was wrong with the details when the service was away or the
        // session had ended, and the text does not ask to check them.
        Strings::setLanguage(QStringLiteral("fr"));
        const QString notSaved = Strings::text("UcSettingsAccountCoordinates_NotSaved") + u' ';
        // A 403 and a 500 give the same general message. The two rows after them start with the
        // "not saved" sentence and add the reason.
        QTest::newRow("refused") << 403 << QByteArray("{}")
                                 << Strings::text("UcSettingsAccountCoordinates_UpdateFailed");
        QTest::newRow("server error") << 500 << QByteArray("{}")
                                      << Strings::text("UcSettingsAccountCoordinates_UpdateFailed");
        QTest::newRow("service away") << 503 << QByteArray() << notSaved + Strings::text("ServiceFailure_Unreachable");
        // The body carries a code along with the 401 status, and the expected reason is the ended
        // session.
        QTest::newRow("session ended") << 401 << QByteArray(R"({"Code":8,"Message":"Unknown session"})")
                                       << notSaved + Strings::text("ServiceFailure_SessionEnded");
    }
    void aFailedSaveIsSaidAndLetsTheUserTryAgain()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, said);
        Strings::setLanguage(QStringLiteral("fr"));
        // Puts English back however the test ends, since a failed QVERIFY or QCOMPARE returns at
        // once. That is also why each row has to set French again.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1 45 67 89 00")));
        account.server.answer(QStringLiteral("/users/update"), status, answer);
        const auto tab = show(account);
        QVERIFY(!tab->failure()->isVisible());
        typeIn(tab->formView()->field(ContactForm::Firstname), QStringLiteral("Eloise"));
        tab->updateContactInfo();
        QVERIFY(waitUntil([&] { return !tab->isSaving(); }, 30'000));
        QCOMPARE(account.bodies(QStringLiteral("/users/update")).size(), 1);
        // The typed name still differs from the stored one, so the user can try again without
        // editing anything.
        QVERIFY(tab->updateButton()->isActivated());
        QCOMPARE(account.manager->store().login.firstname, QStringLiteral("Élise"));
        // Said beside the button; the form keeps what was typed.
        QVERIFY(tab->failure()->isVisible());
        QCOMPARE(tab->failure()->message(), said);
        QCOMPARE(tab->formView()->field(ContactForm::Firstname)->text(), QStringLiteral("Eloise"));
        // The row's name becomes part of the picture's name, so the rows do not overwrite each
        // other: "server error" gives settings_account_contact_server_error_fr.
        grabScreen(tab->view(), QStringLiteral("settings_account_contact_%1_fr")
                                    .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        // Accepted at the next try: the message goes.
        account.server.answer(QStringLiteral("/users/update"), 200, "{}");
        tab->updateContactInfo();
        // The old message goes as soon as the new attempt starts, before its answer is known. The
        // same check after the wait shows that it does not come back.
        QVERIFY(!tab->failure()->isVisible());
        QVERIFY(waitUntil([&] { return !tab->isSaving(); }, 30'000));
        QVERIFY(!tab->failure()->isVisible());
        QCOMPARE(account.manager->store().login.firstname, QStringLiteral("Eloise"));
    }

    // A city half typed when the person quits or signs out: the details are sent first,
    // and the quit goes on once the service took them.
    void detailsTypedButNotSentAreSavedBeforeLeaving()
    {
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1 45 67 89 00")));
        const auto tab = show(account);
        typeIn(tab->formView()->field(ContactForm::City), QStringLiteral("Lyo"));
        bool done = false;
        QString refused;
        // One of the two callbacks reports the outcome, and the wait below ends on either. A
        // refusal therefore fails at once and prints its message instead of running to the time
        // limit.
        tab->finish([&] { done = true; }, [&](const QString& message) { refused = message; });
        QVERIFY(waitUntil([&] { return done || !refused.isEmpty(); }, 30'000));
        QVERIFY2(done, qPrintable(refused));
        const QList<QJsonObject> bodies = account.bodies(QStringLiteral("/users/update"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("City")).toString(), QStringLiteral("Lyo"));
        QCOMPARE(account.manager->store().login.city, QStringLiteral("Lyo"));

        // Nothing changed since: leaving sends nothing more.
        done = false;
        tab->finish([&] { done = true; }, [&](const QString& message) { refused = message; });
        // No waiting here: with nothing left to send, finish calls back before it returns.
        QVERIFY(done);
        QCOMPARE(account.bodies(QStringLiteral("/users/update")).size(), 1);
    }

    // Details that cannot be kept stop the quit once, saying why; asked again, the quit
    // goes on without them.
    void detailsThatCannotBeKeptStopTheQuitOnce_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("service away") << QStringLiteral("Lyon") << 503 << 1;
        // The service would accept, yet no request is expected: an empty city is refused by the
        // form before anything is sent.
        QTest::newRow("city emptied") << QString() << 200 << 0;
    }
    void detailsThatCannotBeKeptStopTheQuitOnce()
    {
        QFETCH(QString, city);
        QFETCH(int, status);
        QFETCH(int, requests);
        SignedInAccount account(frenchHolder(QStringLiteral("+33 1 45 67 89 00")));
        account.server.answer(QStringLiteral("/users/update"), status, "{}");
        const auto tab = show(account);
        QLineEdit* field = tab->formView()->field(ContactForm::City);
        field->setFocus();
        field->selectAll();
        // Deletes the selected city in both rows. The row with a city then types it, and the other
        // leaves the field empty.
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!city.isEmpty())
            QTest::keyClicks(field, city);
        bool done = false;
        QString refused;
        tab->finish([&] { done = true; }, [&](const QString& message) { refused = message; });
        QVERIFY(waitUntil([&] { return done || !refused.isEmpty(); }, 30'000));
        QVERIFY(!done);
        QVERIFY(!refused.isEmpty());
        QCOMPARE(account.bodies(QStringLiteral("/users/update")).size(), requests);
        // A refusal leaves the user's text in the field, so it can still be corrected or sent
        // again.
        QCOMPARE(field->text(), city);
        // Cleared so that the last check sees only what the second call reports.
        refused.clear();
        tab->finish([&] { done = true; }, [&](const QString& message) { refused = message; });
        // The second call goes through at once, without a wait, although the details are still not
        // saved.
        QVERIFY(done);
        QVERIFY(refused.isEmpty());
    }
};

QTEST_MAIN(tst_AccountContactTab)
#include "tst_AccountContactTab.moc"
