// The sign-in and notifications page: the password editor's checks and its request,
// and the notification recipients' button against the stored values.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "account/BCrypt.h"
#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/account/AccountMailViewController.h"
#include "ui/settings/account/PasswordForm.h"

#include <QTest>

using namespace settingstest;

namespace {

const QString Current = QStringLiteral("old-secret");

} // namespace

class tst_AccountMail : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;

    std::unique_ptr<SignedInAccount> account()
    {
        auto made = std::make_unique<SignedInAccount>(frenchHolder());
        made->manager->updateStore([](Store& store) {
            store.uhash = BCrypt::hashPassword(Current, 4);
            store.license->account->routingRecipient = QStringLiteral("routing@atelier.example");
            store.license->account->subscriptionRecipient = QStringLiteral("billing@atelier.example");
            store.license->account->invoiceRecipient = QStringLiteral("billing@atelier.example");
        });
        return made;
    }
    std::shared_ptr<AccountMailViewController> show(SignedInAccount& account)
    {
        auto page = std::make_shared<AccountMailViewController>(m_navigator, account.context);
        page->view()->show();
        page->viewDidAppear();
        return page;
    }
    static void typeIn(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void passwordRules_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("currentError");
        QTest::addColumn<QString>("newError");
        QTest::addColumn<QString>("confirmationError");
        QTest::newRow("valid") << Current << "abcdef"
                               << "abcdef"
                               << ""
                               << ""
                               << "";
        QTest::newRow("five characters") << Current << "abcde"
                                         << "abcde"
                                         << ""
                                         << "VmSettingsAccount_PasswordLength"
                                         << "";
        QTest::newRow("confirmation differs") << Current << "abcdef"
                                              << "abcdeg"
                                              << ""
                                              << ""
                                              << "VmSettingsAccount_InvalidConfirmPassword";
        QTest::newRow("wrong current") << "guess"
                                       << "abcdef"
                                       << "abcdef"
                                       << "VmSettingsAccount_IncorrectPassword"
                                       << ""
                                       << "";
        QTest::newRow("empty current") << ""
                                       << "abcdef"
                                       << "abcdef"
                                       << "VmSettingsAccount_Mandatory"
                                       << ""
                                       << "";
    }
    void passwordRules()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(QString, currentError);
        QFETCH(QString, newError);
        QFETCH(QString, confirmationError);
        PasswordForm form([](const QString& text) { return text == Current; });
        form.setCurrent(current);
        form.currentEditingEnded();
        form.setNew(fresh);
        form.setConfirmation(confirmation);
        QCOMPARE(form.currentError(), currentError);
        QCOMPARE(form.newError(), newError);
        QCOMPARE(form.confirmationError(), confirmationError);
        QCOMPARE(form.canSubmit(), currentError.isEmpty() && newError.isEmpty() && confirmationError.isEmpty());
    }

    void changingTheNewPasswordEmptiesTheConfirmation()
    {
        PasswordForm form([](const QString&) { return true; });
        form.setCurrent(Current);
        form.currentEditingEnded();
        form.setNew(QStringLiteral("abcdef"));
        form.setConfirmation(QStringLiteral("abcdef"));
        QVERIFY(form.canSubmit());
        QVERIFY(form.setNew(QStringLiteral("abcdefg")));
        QVERIFY(form.confirmation().isEmpty());
        QVERIFY(!form.canSubmit());
    }

    void theEditorSendsTheChangeWithItsProof()
    {
        auto signedIn = account();
        const auto page = show(*signedIn);
        QVERIFY(!page->isPasswordEditorShown());
        page->actionPassButtonUpdate();
        QVERIFY(page->isPasswordEditorShown());
        typeIn(page->currentPasswordField(), QStringLiteral("guess"));
        // Leaving the field checks it.
        QTest::keyClick(page->currentPasswordField(), Qt::Key_Return);
        typeIn(page->newPasswordField(), QStringLiteral("abcdef"));
        QVERIFY(page->currentPasswordField()->isError());
        typeIn(page->confirmationField(), QStringLiteral("abcdef"));
        QVERIFY(!page->passwordOKButton()->isActivated());
        typeIn(page->currentPasswordField(), Current);
        QTest::keyClick(page->currentPasswordField(), Qt::Key_Return);
        QVERIFY(!page->currentPasswordField()->isError());
        // A change of the new password after the confirmation empties it.
        typeIn(page->newPasswordField(), QStringLiteral("lantern-42"));
        QVERIFY(page->confirmationField()->text().isEmpty());
        typeIn(page->confirmationField(), QStringLiteral("lantern-42"));
        QVERIFY(page->passwordOKButton()->isActivated());
        grabScreen(page->view(), QStringLiteral("settings_account_mail"));

        // Cancelling empties the editor.
        page->actionPassButtonCancel();
        QVERIFY(!page->isPasswordEditorShown());
        page->actionPassButtonUpdate();
        QVERIFY(page->currentPasswordField()->text().isEmpty());
        QVERIFY(!page->passwordOKButton()->isActivated());
    }

    void aRefusedPasswordChangeKeepsTheRecord()
    {
        auto signedIn = account();
        signedIn->server.answer(QStringLiteral("/users/password/update"), 403, R"({"Code":1})");
        const QString before = *signedIn->manager->store().uhash;
        const auto page = show(*signedIn);
        page->actionPassButtonUpdate();
        typeIn(page->currentPasswordField(), Current);
        QTest::keyClick(page->currentPasswordField(), Qt::Key_Return);
        typeIn(page->newPasswordField(), QStringLiteral("lantern-42"));
        typeIn(page->confirmationField(), QStringLiteral("lantern-42"));
        page->actionPassButtonOK();
        QVERIFY(waitUntil([&] { return !page->isChangingPassword(); }, 30'000));
        QCOMPARE(*signedIn->manager->store().uhash, before);
        QVERIFY(page->passwordOKButton()->isActivated());
    }

    void theAddressEditorOffersOnlyANewValidAddress()
    {
        auto signedIn = account();
        const QString stored = *signedIn->manager->store().username;
        const auto page = show(*signedIn);
        QVERIFY(!page->isMailEditorShown());
        page->actionEmailButtonUpdate();
        QVERIFY(page->isMailEditorShown());
        QCOMPARE(page->mailUpdateField()->text(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        QVERIFY(!page->mailUpdateField()->isError());
        typeIn(page->mailUpdateField(), QStringLiteral("not an address"));
        QVERIFY(!page->mailOKButton()->isActivated());
        // The button stays off, and the field says why.
        QVERIFY(page->mailUpdateField()->isError());
        QCOMPARE(page->mailUpdateField()->errorMessage(), Strings::text("VmSettingsAccount_InvalidEmail"));
        grabScreen(page->view(), QStringLiteral("settings_account_mail_invalid"));
        typeIn(page->mailUpdateField(), QStringLiteral("claire@atelier.example"));
        QVERIFY(page->mailOKButton()->isActivated());
        QVERIFY(!page->mailUpdateField()->isError());
        grabScreen(page->view(), QStringLiteral("settings_account_mail_editor"));
        typeIn(page->mailUpdateField(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        // A typed address is not kept by a cancelled editor, nor by a new showing.
        typeIn(page->mailUpdateField(), QStringLiteral("claire@atelier.example"));
        page->actionEmailButtonCancel();
        QVERIFY(!page->isMailEditorShown());
        page->actionEmailButtonUpdate();
        QCOMPARE(page->mailUpdateField()->text(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        page->viewDidAppear();
        QVERIFY(!page->isMailEditorShown());
    }

    void theAddressChangeFollowsTheServiceAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("taken");
        QTest::newRow("accepted") << 200 << true;
        QTest::newRow("address already in use") << 409 << false;
        QTest::newRow("server error") << 500 << false;
    }

    void theAddressChangeFollowsTheServiceAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, taken);
        auto signedIn = account();
        const QString before = *signedIn->manager->store().username;
        signedIn->server.answer(QStringLiteral("/users/username"), status,
                                status == 200 ? R"({"Code":0})" : R"({"Code":1})");
        const auto page = show(*signedIn);
        page->actionEmailButtonUpdate();
        typeIn(page->mailUpdateField(), QStringLiteral("claire@atelier.example"));
        page->actionEmailButtonOK();
        QVERIFY(page->isChangingUsername());
        QVERIFY(!page->mailOKButton()->isActivated());
        QVERIFY(waitUntil([&] { return !page->isChangingUsername(); }, 30'000));
        const QList<QJsonObject> bodies = signedIn->bodies(QStringLiteral("/users/username"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("Username")).toString(), QStringLiteral("claire@atelier.example"));
        QCOMPARE(bodies.first().value(QStringLiteral("UserID")).toString(), signedIn->manager->store().login.uid);
        QCOMPARE(*signedIn->manager->store().username, taken ? QStringLiteral("claire@atelier.example") : before);
        // The editor stays open; a refusal lets the user try again.
        QVERIFY(page->isMailEditorShown());
        QCOMPARE(page->mailOKButton()->isActivated(), !taken);
    }

    void recipientsButtonFollowsChangesAndValidity()
    {
        auto signedIn = account();
        const auto page = show(*signedIn);
        QVERIFY(!page->notificationsButton()->isActivated());
        typeIn(page->recipientField(2), QStringLiteral("invoices@atelier.example"));
        QVERIFY(page->notificationsButton()->isActivated());
        QVERIFY(!page->recipientField(0)->isError());
        typeIn(page->recipientField(0), QStringLiteral("not an address"));
        QVERIFY(!page->notificationsButton()->isActivated());
        QVERIFY(page->recipientField(0)->isError());
        QCOMPARE(page->recipientField(0)->errorMessage(), Strings::text("VmSettingsAccount_InvalidEmail"));
        QVERIFY(!page->recipientField(1)->isError());
        grabScreen(page->view(), QStringLiteral("settings_account_mail_invalid_recipient"));
        typeIn(page->recipientField(0), QStringLiteral("routing@atelier.example"));
        QVERIFY(!page->recipientField(0)->isError());
        typeIn(page->recipientField(2), QStringLiteral("billing@atelier.example"));
        // Back to the stored values: nothing to update.
        QVERIFY(!page->notificationsButton()->isActivated());

        typeIn(page->recipientField(2), QStringLiteral("invoices@atelier.example"));
        page->actionUpdateButton();
        QVERIFY(!page->recipientField(0)->isEnabled());
        QVERIFY(waitUntil([&] { return !page->isUpdatingNotifications(); }, 30'000));
        const QList<QJsonObject> bodies = signedIn->bodies(QStringLiteral("/users/account/notifications"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("InvoiceRecipient")).toString(),
                 QStringLiteral("invoices@atelier.example"));
        QCOMPARE(bodies.first().value(QStringLiteral("AccountID")).toString(), AccountID);
        QCOMPARE(signedIn->manager->store().license->account->invoiceRecipient,
                 QStringLiteral("invoices@atelier.example"));
        QVERIFY(page->recipientField(0)->isEnabled());
        QVERIFY(!page->notificationsButton()->isActivated());
    }
};

QTEST_MAIN(tst_AccountMail)
#include "tst_AccountMail.moc"
