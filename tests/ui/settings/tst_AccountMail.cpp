// The sign-in and notifications page: the password editor's checks and its request,
// the notification recipients' button against the stored values, and what each section
// says when the service refuses its change.
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "account/BCrypt.h"
#include "account/PublicRSA.h"
#include "core/Strings.h"
#include "crypto/ServiceKeys.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/TarvonelSecureTextfield.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/SettingsPanelModel.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/SettingsTabsRegistration.h"
#include "ui/settings/account/AccountMailViewController.h"
#include "ui/settings/account/PasswordForm.h"

#include <QScopeGuard>
#include <QTest>

using namespace settingstest;

namespace {

// account() stores the hash of this text, so typing it passes the page's check of the current
// password, while another text such as "guess" fails it.
const QString Current = QStringLiteral("old-secret");

// The service's key pair, as the stand-in makes it: the credentials of a password change
// are encrypted with its certificate, and read back with it.
const ServiceKeys& keys()
{
    // Made on the first call and kept until the program ends. The certificate handed to the page
    // and the key that decrypts its request have to come from one pair, so a second pair made for
    // a later call could not read what was encrypted under the first.
    static const std::unique_ptr<ServiceKeys> made = [] {
        QString error;
        auto generated = ServiceKeys::generate(&error);
        // qFatal() ends the process with the generator's message, so the static never holds a null
        // pointer and the dereference in the return needs no check.
        if (!generated)
            qFatal("%s", qPrintable(error));
        return generated;
    }();
    return *made;
}

} // namespace

// Most tests take the same path: account() prepares a signed-in store, show() puts the page on
// screen, typeIn() and the page's action methods act as the user. The outcome is then read in up
// to three places: the page's widgets, the bodies that reached the server, and the manager's
// store. A change to the page usually has to keep all three in agreement.
class tst_AccountMail : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs init() and cleanup() around each data row, not just each test function, so
    // every row gets a new one and leaves none behind for the next.
    std::unique_ptr<TemporaryHome> m_home;
    // Pages receive it by reference, so it has to outlive them, which a member of the test object
    // does. It is shared by all the tests and never reset, and nothing here asserts on it.
    FakeNavigator m_navigator;

    // Returns an account whose password and three recipients are known to the tests. Keep the
    // result in a local declared before the page: locals are destroyed in reverse order, so the
    // page then goes before the account it works on.
    std::unique_ptr<SignedInAccount> account()
    {
        auto made = std::make_unique<SignedInAccount>(frenchHolder());
        // The store is filled before a page exists, because a page reads its recipients when it
        // appears. The billing address is stored twice on purpose of the checks below: they edit
        // the invoice recipient, which is field 2, and expect exactly that stored value to change
        // or to stay.
        made->manager->updateStore([](Store& store) {
            store.uhash = BCrypt::hashPassword(Current, 4);
            store.license->account->routingRecipient = QStringLiteral("routing@atelier.example");
            store.license->account->subscriptionRecipient = QStringLiteral("billing@atelier.example");
            store.license->account->invoiceRecipient = QStringLiteral("billing@atelier.example");
        });
        return made;
    }
    // No parent controller drives the page here, so its appearance is announced by hand. Calling
    // viewDidAppear() again later counts as a new showing: it closes an open editor and reloads
    // the stored values, as two tests below rely on.
    std::shared_ptr<AccountMailViewController> show(SignedInAccount& account)
    {
        auto page = std::make_shared<AccountMailViewController>(m_navigator, account.context);
        page->view()->show();
        page->viewDidAppear();
        return page;
    }
    // Replaces a field's content through key events instead of setText(). QLineEdit emits
    // textEdited only for edits made by a user, so this way the page reacts whether it listens to
    // that signal or to textChanged.
    static void typeIn(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        // Deletes the selection, and does nothing on an empty field. The text therefore passes
        // through the empty string and then grows by one character per key, and the page's checks
        // may run on each partial value; the tests look only at the final one.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private slots:
    // Data functions run after this one, so the texts that they look up are already English. The
    // panel test is the only one that switches the language, and it switches it back.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    // The three error columns hold string keys, not displayed texts, and an empty one means that
    // the field has no error. Every failing row breaks a single rule, so an error on a second
    // field would fail the row too.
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
        // Together with the six characters of the row above, this fixes the shortest accepted
        // password at six. The confirmation matches, so the length is the only thing wrong.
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
        // The check function would reject an empty text as well, since it differs from Current.
        // The row expects the mandatory error instead, so emptiness has to be looked at before the
        // password is compared.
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
        // The form receives its check of the current password as a function, so a plain comparison
        // is enough and these rules are tested without a page, a store or a hash.
        PasswordForm form([](const QString& text) { return text == Current; });
        form.setCurrent(current);
        // Setting the text and checking it are separate steps: this call stands for the user
        // leaving the field, which is when the current password is judged.
        form.currentEditingEnded();
        // The new password has to be set before the confirmation, because changing it empties the
        // confirmation. In the other order the "valid" row would end with an empty confirmation
        // and could not be submitted.
        form.setNew(fresh);
        form.setConfirmation(confirmation);
        QCOMPARE(form.currentError(), currentError);
        QCOMPARE(form.newError(), newError);
        QCOMPARE(form.confirmationError(), confirmationError);
        // Submission is allowed exactly when no field has an error: true for the "valid" row,
        // false for the other four.
        QCOMPARE(form.canSubmit(), currentError.isEmpty() && newError.isEmpty() && confirmationError.isEmpty());
    }

    void changingTheNewPasswordEmptiesTheConfirmation()
    {
        // Accepts any current password, so that only the new password and its confirmation decide
        // the result.
        PasswordForm form([](const QString&) { return true; });
        form.setCurrent(Current);
        form.currentEditingEnded();
        form.setNew(QStringLiteral("abcdef"));
        form.setConfirmation(QStringLiteral("abcdef"));
        QVERIFY(form.canSubmit());
        // The return value is true for this change, which empties the confirmation. "abcdefg" has
        // seven characters and would be valid by itself, so the missing confirmation is what stops
        // the submission below.
        QVERIFY(form.setNew(QStringLiteral("abcdefg")));
        QVERIFY(form.confirmation().isEmpty());
        QVERIFY(!form.canSubmit());
    }

    // Takes the editor through a wrong entry, its correction and a cancel, looking at the fields
    // and the button. The OK action is never called here; the request and its encrypted content
    // are checked in thePasswordChangeFollowsTheServiceAnswer().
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
        // New password and confirmation are both "abcdef" at this point, so the wrong current
        // password alone keeps the button off.
        QVERIFY(!page->passwordOKButton()->isActivated());
        typeIn(page->currentPasswordField(), Current);
        // Return ends the editing again, so the corrected text is checked and the error of "guess"
        // can go.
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
        // The editor was cancelled with three valid entries in it. Finding the field empty and the
        // button off after reopening shows that neither the texts nor the earlier approval
        // survive.
        QVERIFY(page->currentPasswordField()->text().isEmpty());
        QVERIFY(!page->passwordOKButton()->isActivated());
    }

    // The change reaches the service (with credentials it can read), and only its
    // acceptance changes the stored record; a refusal is said under the editor, which
    // keeps what was typed for another try.
    void thePasswordChangeFollowsTheServiceAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // What the page says: nothing for an accepted change, else the failure's text.
        QTest::addColumn<QString>("said");
        // Failures with a reason the user can understand get this sentence followed by the reason:
        // 403, 401 and 503 below. The 400 and 500 rows expect one general sentence with no prefix.
        const QString notSaved = Strings::text("UcSettingsAccountPassword_PasswordNotSaved") + u' ';
        // The empty last column is what marks this row as accepted, as the test derives its flag
        // from it. A failure row must therefore never have an empty text.
        QTest::newRow("accepted") << 200 << QByteArray(R"({"Code":0,"Token":"token-2"})") << QString();
        QTest::newRow("current password wrong") << 403 << QByteArray(R"({"Code":1,"Message":"Wrong current password"})")
                                                << notSaved + Strings::text("ServiceFailure_WrongPassword");
        QTest::newRow("session ended") << 401 << QByteArray(R"({"Code":8,"Message":"Unknown session"})")
                                       << notSaved + Strings::text("ServiceFailure_SessionEnded");
        // The body is empty, so the status alone has to lead to the "unreachable" text; there is
        // no JSON to read a code from.
        QTest::newRow("service away") << 503 << QByteArray() << notSaved + Strings::text("ServiceFailure_Unreachable");
        QTest::newRow("refused") << 400 << QByteArray(R"({"Code":4})")
                                 << Strings::text("UcSettingsAccountPassword_PasswordUpdateFailed");
        QTest::newRow("server error") << 500 << QByteArray(R"({"Code":500})")
                                      << Strings::text("UcSettingsAccountPassword_PasswordUpdateFailed");
    }
    // Sends one change per row and follows it from the typed fields to the decrypted request, then
    // to the store and the page. An accepted row returns early; the rest of the function is about
    // refusals and ends with a second try.
    void thePasswordChangeFollowsTheServiceAnswer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, said);
        const bool taken = said.isEmpty();
        // Has to be in place before the change is sent: the page encrypts for this certificate,
        // and keys() holds the matching private key, so the test can open the request.
        UserDefaults::setValue(PublicRSA::CertificateKey, QString::fromLatin1(keys().certificateDer().toBase64()));
        auto signedIn = account();
        signedIn->server.answer(QStringLiteral("/users/password/update"), status, answer);
        // A copy taken before the request, against which a refused change is compared further
        // down.
        const Store before = signedIn->manager->store();
        const auto page = show(*signedIn);
        page->actionPassButtonUpdate();
        typeIn(page->currentPasswordField(), Current);
        QTest::keyClick(page->currentPasswordField(), Qt::Key_Return);
        typeIn(page->newPasswordField(), QStringLiteral("lantern-42"));
        typeIn(page->confirmationField(), QStringLiteral("lantern-42"));
        QVERIFY(page->passwordOKButton()->isActivated());
        page->actionPassButtonOK();
        // The request is asynchronous: the action returns with the change still running, and the
        // answer is handled while waitUntil() waits. Checks on the intermediate state belong
        // before that wait.
        QVERIFY(page->isChangingPassword());
        QVERIFY(waitUntil([&] { return !page->isChangingPassword(); }, 30'000));

        const QList<QJsonObject> bodies = signedIn->bodies(QStringLiteral("/users/password/update"));
        QCOMPARE(bodies.size(), 1);
        // The Token field carries Base64 text around the encrypted credentials. decrypt() returns
        // an optional, so the check after it must come before the dereference; it fails the row if
        // the content was not encrypted for this key pair.
        const std::optional<QByteArray> sent =
            keys().decrypt(QByteArray::fromBase64(bodies.first().value(QStringLiteral("Token")).toString().toLatin1()));
        QVERIFY(sent);
        QCOMPARE(QJsonDocument::fromJson(*sent).object().value(QStringLiteral("password")).toString(),
                 QStringLiteral("lantern-42"));

        const Store after = signedIn->manager->store();
        // bcrypt salts its hashes, so two hashes of one password differ and an expected string
        // cannot be compared. Verifying the new password answers instead: it must match after
        // acceptance and must not after a refusal. A missing hash becomes an empty string here.
        QCOMPARE(BCrypt::verifyPassword(QStringLiteral("lantern-42"), after.uhash.value_or(QString())), taken);
        if (taken) {
            // The answer to an accepted change brings a new session token, which has to replace
            // the stored one along with the hash.
            QCOMPARE(after.login.token, QStringLiteral("token-2"));
            QVERIFY(!page->passwordFailure()->isVisible());
            // Done: the editor closes, emptied, and the page says the password changed.
            QVERIFY(!page->isPasswordEditorShown());
            QVERIFY(page->passwordChangedNotice()->isVisible());
            QVERIFY(page->currentPasswordField()->text().isEmpty());
            QVERIFY(page->newPasswordField()->text().isEmpty());
            grabScreen(page->view(), QStringLiteral("settings_account_mail_password_changed"));
            // Opening the editor again starts afresh.
            page->actionPassButtonUpdate();
            QVERIFY(!page->passwordChangedNotice()->isVisible());
            return;
        }
        // Comparing the strings is right here, because an untouched record is expected. Even
        // hashing the old password afresh would give another salt and fail this line.
        QCOMPARE(after.uhash, before.uhash);
        QCOMPARE(after.credentials, before.credentials);
        QCOMPARE(after.login.token, before.login.token);
        QVERIFY(page->passwordFailure()->isVisible());
        QCOMPARE(page->passwordFailure()->message(), said);
        QVERIFY(!page->passwordChangedNotice()->isVisible());
        // Row names contain spaces, which become underscores: "session ended" is saved as
        // settings_account_mail_password_session_ended.
        grabScreen(page->view(), QStringLiteral("settings_account_mail_password_%1")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        // The editor stays with what was typed, ready to send again.
        QVERIFY(page->isPasswordEditorShown());
        QCOMPARE(page->newPasswordField()->text(), QStringLiteral("lantern-42"));
        QCOMPARE(page->confirmationField()->text(), QStringLiteral("lantern-42"));
        QVERIFY(page->passwordOKButton()->isActivated());
        // A new try clears the message until the service answers again.
        page->actionPassButtonOK();
        // Read before the event loop has run again, so the old message must have been cleared by
        // the action itself and not by the next answer.
        QVERIFY(!page->passwordFailure()->isVisible());
        // The server refuses the second try as it did the first, so the message has to come back.
        QVERIFY(waitUntil([&] { return !page->isChangingPassword(); }, 30'000));
        QVERIFY(page->passwordFailure()->isVisible());
    }

    void theAddressEditorOffersOnlyANewValidAddress()
    {
        auto signedIn = account();
        // The username is optional in the store and is dereferenced unchecked, so the account used
        // here must have one.
        const QString stored = *signedIn->manager->store().username;
        const auto page = show(*signedIn);
        QVERIFY(!page->isMailEditorShown());
        page->actionEmailButtonUpdate();
        QVERIFY(page->isMailEditorShown());
        QCOMPARE(page->mailUpdateField()->text(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        // The editor opens with the stored address. It offers no change, so the button is off, but
        // it is no mistake either, so the field shows no error.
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
        // The button depends on a comparison with the stored address, not on whether something was
        // typed: entering the stored address again turns it off.
        typeIn(page->mailUpdateField(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        // A typed address is not kept by a cancelled editor, nor by a new showing.
        typeIn(page->mailUpdateField(), QStringLiteral("claire@atelier.example"));
        page->actionEmailButtonCancel();
        QVERIFY(!page->isMailEditorShown());
        page->actionEmailButtonUpdate();
        QCOMPARE(page->mailUpdateField()->text(), stored);
        QVERIFY(!page->mailOKButton()->isActivated());
        // The editor is open when the page appears anew, and the new showing has to close it.
        page->viewDidAppear();
        QVERIFY(!page->isMailEditorShown());
    }

    // The two refusals differ only in status and share one message, unlike the password change,
    // where several statuses have a text of their own.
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
        // The body agrees with the status: code 0 goes with 200, code 1 with the refusals.
        signedIn->server.answer(QStringLiteral("/users/username"), status,
                                status == 200 ? R"({"Code":0})" : R"({"Code":1})");
        const auto page = show(*signedIn);
        page->actionEmailButtonUpdate();
        typeIn(page->mailUpdateField(), QStringLiteral("claire@atelier.example"));
        page->actionEmailButtonOK();
        QVERIFY(page->isChangingUsername());
        // The button is off while the request runs although the typed address is valid and new, so
        // that a second press cannot send the change twice.
        QVERIFY(!page->mailOKButton()->isActivated());
        QVERIFY(waitUntil([&] { return !page->isChangingUsername(); }, 30'000));
        const QList<QJsonObject> bodies = signedIn->bodies(QStringLiteral("/users/username"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("Username")).toString(), QStringLiteral("claire@atelier.example"));
        QCOMPARE(bodies.first().value(QStringLiteral("UserID")).toString(), signedIn->manager->store().login.uid);
        QCOMPARE(*signedIn->manager->store().username, taken ? QStringLiteral("claire@atelier.example") : before);
        // The editor stays open; a refusal says so and lets the user try again with the
        // address typed.
        QVERIFY(page->isMailEditorShown());
        // After acceptance the typed address equals the stored one, so there is nothing left to
        // change and the button is off. After a refusal they still differ, and the same address
        // can be sent again without retyping.
        QCOMPARE(page->mailOKButton()->isActivated(), !taken);
        QCOMPARE(page->mailFailure()->isVisible(), !taken);
        QCOMPARE(page->mailFailure()->message(),
                 taken ? QString() : Strings::text("UcSettingsAccountPassword_EmailUpdateFailed"));
        QCOMPARE(page->mailUpdateField()->text(), QStringLiteral("claire@atelier.example"));
        if (status == 409)
            grabScreen(page->view(), QStringLiteral("settings_account_mail_address_refused"));
        // Closing the editor takes the message with it.
        page->actionEmailButtonCancel();
        QVERIFY(!page->mailFailure()->isVisible());
    }

    // The button is on only if at least one recipient differs from its stored value and all of
    // them are valid. The steps break one condition at a time, then send a change and check that
    // the comparison moves on to the newly stored value.
    void recipientsButtonFollowsChangesAndValidity()
    {
        auto signedIn = account();
        const auto page = show(*signedIn);
        QVERIFY(!page->notificationsButton()->isActivated());
        typeIn(page->recipientField(2), QStringLiteral("invoices@atelier.example"));
        QVERIFY(page->notificationsButton()->isActivated());
        QVERIFY(!page->recipientField(0)->isError());
        // Field 2 still holds a valid change, so it is the invalid address in another field that
        // turns the button off. The error must appear on the faulty field alone.
        typeIn(page->recipientField(0), QStringLiteral("not an address"));
        QVERIFY(!page->notificationsButton()->isActivated());
        QVERIFY(page->recipientField(0)->isError());
        QCOMPARE(page->recipientField(0)->errorMessage(), Strings::text("VmSettingsAccount_InvalidEmail"));
        QVERIFY(!page->recipientField(1)->isError());
        grabScreen(page->view(), QStringLiteral("settings_account_mail_invalid_recipient"));
        // Two steps lead back to the start: this one ends the error, the next one removes the last
        // difference from the store.
        typeIn(page->recipientField(0), QStringLiteral("routing@atelier.example"));
        QVERIFY(!page->recipientField(0)->isError());
        typeIn(page->recipientField(2), QStringLiteral("billing@atelier.example"));
        // Back to the stored values: nothing to update.
        QVERIFY(!page->notificationsButton()->isActivated());

        typeIn(page->recipientField(2), QStringLiteral("invoices@atelier.example"));
        page->actionUpdateButton();
        // The recipients are locked as soon as the update starts, so they cannot be edited away
        // from what was sent. They open again once the answer has arrived.
        QVERIFY(!page->recipientField(0)->isEnabled());
        QVERIFY(waitUntil([&] { return !page->isUpdatingNotifications(); }, 30'000));
        // No answer was set for this path, so the test server's own default applies, and the
        // change counts as accepted.
        const QList<QJsonObject> bodies = signedIn->bodies(QStringLiteral("/users/account/notifications"));
        QCOMPARE(bodies.size(), 1);
        QCOMPARE(bodies.first().value(QStringLiteral("InvoiceRecipient")).toString(),
                 QStringLiteral("invoices@atelier.example"));
        QCOMPARE(bodies.first().value(QStringLiteral("AccountID")).toString(), AccountID);
        QCOMPARE(signedIn->manager->store().license->account->invoiceRecipient,
                 QStringLiteral("invoices@atelier.example"));
        QVERIFY(page->recipientField(0)->isEnabled());
        // The field still shows the new invoice address, but the store now holds it too, so there
        // is no difference left to send.
        QVERIFY(!page->notificationsButton()->isActivated());
        QVERIFY(!page->notificationsFailure()->isVisible());
    }

    void aRefusedRecipientsChangeIsSaidAndKeepsTheTypedAddresses_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 400;
        QTest::newRow("server error") << 500;
    }
    void aRefusedRecipientsChangeIsSaidAndKeepsTheTypedAddresses()
    {
        QFETCH(int, status);
        auto signedIn = account();
        signedIn->server.answer(QStringLiteral("/users/account/notifications"), status, R"({"Code":1})");
        const auto page = show(*signedIn);
        typeIn(page->recipientField(2), QStringLiteral("invoices@atelier.example"));
        page->actionUpdateButton();
        QVERIFY(waitUntil([&] { return !page->isUpdatingNotifications(); }, 30'000));
        QCOMPARE(signedIn->bodies(QStringLiteral("/users/account/notifications")).size(), 1);
        // The stored invoice recipient is still the one from account(): the page must not write
        // the typed address before the service has accepted it.
        QCOMPARE(signedIn->manager->store().license->account->invoiceRecipient,
                 QStringLiteral("billing@atelier.example"));
        QVERIFY(page->notificationsFailure()->isVisible());
        QCOMPARE(page->notificationsFailure()->message(),
                 Strings::text("UcSettingsAccountPassword_NotificationsUpdateFailed"));
        QCOMPARE(page->recipientField(2)->text(), QStringLiteral("invoices@atelier.example"));
        QVERIFY(page->recipientField(2)->isEnabled());
        // Nothing was stored, so the typed address still differs from the store, and the user can
        // send it again at once.
        QVERIFY(page->notificationsButton()->isActivated());
        grabScreen(page->view(), QStringLiteral("settings_account_mail_recipients_refused"));
        // Showing the page again reads the stored values and forgets the failure.
        page->viewDidAppear();
        QVERIFY(!page->notificationsFailure()->isVisible());
        QCOMPARE(page->recipientField(2)->text(), QStringLiteral("billing@atelier.example"));
    }

    // In the settings panel, in a window of a laptop's size: the failure shows inside the
    // page, whole, where the person who pressed the button looks.
    void aRecipientsFailureIsSaidInsideThePanel_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1440x900") << QSize(1440, 900);
    }
    void aRecipientsFailureIsSaidInsideThePanel()
    {
        QFETCH(QSize, window);
        Strings::setLanguage(QStringLiteral("fr"));
        // A failing QVERIFY or QCOMPARE returns from the function at once. The guard restores
        // English on that way out too; otherwise the tests that follow would run in French.
        const auto english = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        registerSettingsTabs();
        auto signedIn = account();
        // The service stopped: nothing listens where the session's client sends.
        UserDefaults::setValue(APIClient::ServiceURLKey, QStringLiteral("http://127.0.0.1:9/"));
        // The session's client is replaced after the service address has been changed, so that the
        // update goes out through a client created under the new address.
        signedIn->manager->setSessionObject(&StoreManager::SessionObjects::apiClient,
                                            std::make_shared<APIClient>(UserID, QStringLiteral("token-1"), AccountID,
                                                                        QStringLiteral("lic-settings"),
                                                                        QStringLiteral("key-1")));
        // Declared before the panel, so it is destroyed after it. A child widget deleted first
        // removes itself from its parent, which then does not delete it again.
        QWidget host;
        host.resize(window);
        const auto panel =
            SettingsPanelViewController::open(m_navigator, signedIn->context, SettingsPanelModel::Account,
                                              SettingsPanelViewController::accountFacts(signedIn->context.get()));
        panel->view()->setParent(&host);
        // Centres the panel in the window. The move follows setParent() because a child's position
        // is counted from its parent's corner.
        panel->view()->move((window.width() - panel->view()->width()) / 2,
                            (window.height() - panel->view()->height()) / 2);
        host.show();
        panel->choosePage(SettingsPanelModel::Account, 2);
        const auto page =
            std::dynamic_pointer_cast<AccountMailViewController>(panel->screen(SettingsPanelModel::Account, 2));
        // The cast gives a null pointer if page 2 of the account tab is another screen, and the
        // row stops here instead of dereferencing it.
        QVERIFY(page);
        typeIn(page->recipientField(2), QStringLiteral("factures@atelier.example"));
        // Goes through the button, where the other tests call actionUpdateButton() directly, so
        // the connection between the two is covered as well.
        page->notificationsButton()->click();
        QVERIFY(waitUntil([&] { return !page->isUpdatingNotifications(); }, 30'000));

        FailureMessageLabel* failure = page->notificationsFailure();
        QVERIFY(failure->isVisible());
        // A service that cannot be reached gives a sentence and a reason, while the 400 and 500
        // answers in the test above give a single general text.
        QCOMPARE(failure->message(), Strings::text("UcSettingsAccountPassword_NotificationsNotSaved") + u' ' +
                                         Strings::text("ServiceFailure_Unreachable"));
        // Whole inside the page and the window: nothing of it is cut off.
        QCOMPARE(failure->visibleRegion().boundingRect(), failure->rect());
        // The label's rectangle is converted to the window's coordinates before the comparison.
        // The check before this one covers clipping by the widgets in between, which a rectangle
        // inside the window would not reveal.
        QVERIFY(host.rect().contains(QRect(failure->mapTo(&host, QPoint(0, 0)), failure->size())));
        // Nor does it cover a field or the button.
        for (QWidget* control : std::initializer_list<QWidget*>{page->recipientField(0), page->recipientField(1),
                                                                page->recipientField(2), page->notificationsButton()})
            QVERIFY(!failure->geometry().intersects(control->geometry()));
        grabScreen(&host, QStringLiteral("settings_account_mail_recipients_unreachable_fr_%1")
                              .arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

// Supplies main() with an application object, which widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_AccountMail)
#include "tst_AccountMail.moc"
