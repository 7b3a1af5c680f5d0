// The settings' users tab: the guests with their state, the display name changed with
// the service, the invitation with its checked fields, and a refusal of either said in
// its popin.
#include "ShopFixture.h"

#include "EventLoopWait.h"
#include "ScreenGrab.h"

#include "account/Login.h"
#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/FailureMessageLabel.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/settings/sharing/SharingInviteUserPopinController.h"
#include "ui/settings/sharing/SharingViewController.h"

#include <QTest>

using namespace shopfixture;
using Field = SharingInviteUserPopinController::Field;

namespace {

// The first name makes both the licence's and the login's uid, so two guests in one list need
// different first names to stay distinct. The state goes through as given: in the tests below 1
// shows as active, 0 as pending, and 2 has no text.
License guest(const QString& first, const QString& last, const QString& username, qint64 state)
{
    License license;
    license.uid = "lic-" + first;
    license.state = state;
    license.login = std::make_shared<Login>();
    license.login->uid = "user-" + first;
    license.login->firstname = first;
    license.login->lastname = last;
    license.login->username = username;
    return license;
}

// The record the refresh answers: the account renamed and with a new pending guest.
void answerRefresh(ShopAccount& shop, const QString& name)
{
    // The store is a local copy and the account is copied before it is changed, so shop.account
    // keeps its old name and guests. The new ones exist only in the answer, and can reach a page
    // only through a refresh.
    Store store = shop.storeOf(100);
    auto changed = std::make_shared<Account>(*shop.account);
    changed->displayName = name;
    // An account without a guest list starts from an empty one, so the answer then holds exactly
    // one guest, the pending one that the invitation test counts after its reload.
    QList<License> guests = changed->guests.value_or(QList<License>());
    guests.append(guest("Jeanne", "Petit", "jeanne@atelier.example", 0));
    changed->guests = guests;
    // The licence is copied and pointed at the changed account, then becomes the login's single
    // licence. The store must have a licence, as the pointer is dereferenced unchecked.
    License license = *store.license;
    license.account = changed;
    store.login.licenses = QList<License>{license};
    // The record is turned into JSON here, at the call. Call this before the action that sets off
    // the refresh, or the server has another answer ready for that path.
    shop.server.answer(QStringLiteral("/users/session"), 200, store.login.toJson());
}

// Replaces the field's text through key events, as a user would, so the checks made while typing
// run too. The old text is selected and erased first; otherwise the keys would add to it.
void type(TarvonelTextfield* field, const QString& text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// Each test builds its own ShopAccount, so the recorded requests start from none and can be
// counted exactly. A change goes from the page to a popin, from there to the service, and shows on
// a page only by way of the /users/session refresh; the tests stop that path at different points.
class tst_AccountSharingTab : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so that the page's texts and the expected ones are looked
    // up in the same language.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void guestsShowTheirState()
    {
        // Name and guests are put on the account before the page is made, since no refresh takes
        // place in this test.
        ShopAccount shop;
        shop.account->displayName = QStringLiteral("Atelier Lumière");
        // Rows follow the order of this list: states 1, 0 and 2 are expected at rows 0, 1 and 2.
        shop.account->guests = QList<License>{guest("Camille", "Martin", "camille@atelier.example", 1),
                                              guest("Jeanne", "Petit", "jeanne@atelier.example", 0),
                                              guest("Paul", "Roux", "paul@atelier.example", 2)};
        // An opener that does nothing is enough here: the click on the link is checked through
        // what the navigator recorded, not through a window.
        shop.navigator.setOpener(Navigator::Destination::CloudOffer, [](const std::any&) {});
        SharingViewController page(shop.navigator, shop.open());
        page.view()->show();
        QCOMPARE(page.guestCount(), 3);
        // The label is found by an object name that ends in the row number, so row 1 looks for
        // sharingGuestState1. findChild gives null for a name it does not find and the result is
        // used unchecked, so a renamed label crashes the test instead of failing a comparison.
        const auto state = [&page](int row) {
            return page.guestRow(row)
                ->findChild<StyledLabel*>(QStringLiteral("sharingGuestState%1").arg(row))
                ->attributedStringValue()
                .string();
        };
        QCOMPARE(state(0), Strings::text(QStringLiteral("LicenseStateEnum_ACTIVE")));
        QCOMPARE(state(1), Strings::text(QStringLiteral("LicenseStateEnum_PENDING")));
        // A state with no text of its own leaves the label empty, yet the guest still has its row:
        // the count above is 3.
        QCOMPARE(state(2), QString());
        QCOMPARE(SharingViewController::guestName(shop.account->guests->at(1)),
                 QStringLiteral("Jeanne Petit (jeanne@atelier.example)"));
        // The spaces around the name are part of the check: the name must stand as a separate word
        // within the sentence.
        QVERIFY(page.displayNameLine()->attributedStringValue().string().contains(QStringLiteral(" Atelier Lumière ")));
        grabScreen(page.view(), QStringLiteral("settings_sharing"));

        QTest::mouseClick(page.addUsersLink(), Qt::LeftButton);
        QCOMPARE(shop.navigator.opened.last().first, Navigator::Destination::CloudOffer);
        // any_cast throws if the opener's argument is of another type, so this checks the type
        // passed along as well as its value.
        QCOMPARE(std::any_cast<Navigator::CloudOfferWindow>(shop.navigator.opened.last().second),
                 Navigator::CloudOfferWindow::AddUsers);
    }

    // Confirms the same popin twice, first with a refresh that fails and then with one that
    // answers the new name. This shows that the line follows the refreshed record, not the typed
    // text nor the service's acceptance of the rename.
    void aRenameShowsTheNameOnceTheRecordsAreRefreshed()
    {
        ShopAccount shop;
        shop.account->displayName = QStringLiteral("Atelier Lumière");
        SharingViewController page(shop.navigator, shop.open());
        page.view()->show();
        page.textOnClick(0);
        // The shared pointer is held for the whole test, because the popin is handed to the page
        // again for the second attempt.
        const auto popin = page.renamePopin();
        QVERIFY(popin);
        // The cast brings the popin to the base type kept in the navigator's list, so that the two
        // pointers can be compared.
        QVERIFY(shop.navigator.popins.last() == std::static_pointer_cast<PopinContentController>(popin));
        QCOMPARE(popin->value(), QStringLiteral("Atelier Lumière"));
        popin->subEditionTextField()->setText(QStringLiteral("Atelier Lyon"));

        // The refresh fails: the line keeps the old name.
        shop.server.answer(QStringLiteral("/users/session"), 500, "{}");
        // The page's handler is called directly with the popin whose value is to be sent, without
        // a click on its button.
        page.choseYes(popin.get());
        // Seeing the refresh request shows that the rename itself went through, so the old name
        // below is due to the failed refresh alone.
        QVERIFY(waitUntil([&] { return shop.requestsTo(QStringLiteral("/users/session")).size() == 1; }, 10000));
        // The server having the request does not mean the page has handled the answer. A failed
        // refresh changes nothing one could wait for, so the event loop runs 50 ms more to let a
        // wrong change appear.
        QTest::qWait(50);
        QVERIFY(page.displayNameLine()->attributedStringValue().string().contains(QStringLiteral(" Atelier Lumière ")));

        // The 500 must be replaced before the second attempt, since the refresh asks the same path
        // again.
        answerRefresh(shop, QStringLiteral("Atelier Lyon"));
        page.choseYes(popin.get());
        // This time there is a visible change to wait for, so the wait is on the line itself, for
        // 10 seconds at most.
        QVERIFY(waitUntil(
            [&] {
                return page.displayNameLine()->attributedStringValue().string().contains(
                    QStringLiteral(" Atelier Lyon "));
            },
            10000));
        const QList<RecordingServer::Request> renames = shop.requestsTo(QStringLiteral("/users/account/displayname"));
        // One rename per attempt: the second choice sends the name again although the service had
        // already accepted it once. The body read next is that of the second.
        QCOMPARE(renames.size(), 2);
        const QJsonObject body = QJsonDocument::fromJson(renames.last().body).object();
        QCOMPARE(body.value("DisplayName").toString(), QStringLiteral("Atelier Lyon"));
        QCOMPARE(body.value("AccountID").toString(), QStringLiteral("acc-1"));
        QCOMPARE(body.value("UserID").toString(), QStringLiteral("user-1"));
    }

    // Follows an invitation from the empty form to the list: the button's state at each edit, the
    // body sent, then the guest read from the refreshed account by a second page.
    void theInvitationIsSentOnceItsFieldsAreValidAndTheGuestShowsPendingAfterReload()
    {
        ShopAccount shop;
        SharingViewController page(shop.navigator, shop.open());
        page.view()->show();
        QCOMPARE(page.guestCount(), 0);
        QTest::mouseClick(page.inviteButton(), Qt::LeftButton);
        const auto popin = page.invitePopin();
        QVERIFY(popin);
        // Empty fields leave the button off from the start, before any of them is touched and
        // without an error having to show.
        QVERIFY(!popin->sendButton()->isActivated());
        type(popin->field(Field::Firstname), QStringLiteral("Jeanne"));
        type(popin->field(Field::Lastname), QStringLiteral("Petit"));
        // An address without its @ is already an error while it is typed; the field does not have
        // to lose the focus first.
        type(popin->field(Field::Email), QStringLiteral("jea"));
        QVERIFY(popin->field(Field::Email)->isError());
        QCOMPARE(popin->field(Field::Email)->errorMessage(),
                 Strings::text(QStringLiteral("SharingSettingsInvite_EmailSyntax_Mandatory")));
        QVERIFY(!popin->sendButton()->isActivated());
        type(popin->field(Field::Email), QStringLiteral("jeanne@atelier.example"));
        QVERIFY(popin->sendButton()->isActivated());
        // Emptying a field that was valid must switch the button off again, so the checks have to
        // run at every edit and not just until the form is first complete.
        popin->field(Field::Firstname)->selectAll();
        QTest::keyClick(popin->field(Field::Firstname), Qt::Key_Backspace);
        QCOMPARE(popin->field(Field::Firstname)->errorMessage(),
                 Strings::text(QStringLiteral("SharingSettingsInvite_Firstname_Mandatory")));
        QVERIFY(!popin->sendButton()->isActivated());
        type(popin->field(Field::Firstname), QStringLiteral("Jeanne"));
        QVERIFY(popin->sendButton()->isActivated());
        grabScreen(popin->view(), QStringLiteral("settings_sharing_invite"));

        // Must be ready before the sending, as the refresh follows the service's acceptance
        // without another step from the test.
        answerRefresh(shop, QStringLiteral("Atelier Lumière"));
        popin->sendButtonOnClick();
        // Checked before the event loop runs again, so the popin must be marked as sending by the
        // time the call returns. The answer is handled later, inside waitUntil.
        QVERIFY(popin->isSending());
        QVERIFY(waitUntil([&] { return !popin->isSending(); }, 10000));
        const QJsonObject body =
            QJsonDocument::fromJson(shop.requestsTo(QStringLiteral("/users/invite")).last().body).object();
        // The e-mail field travels as Username; the body has no check on a separate address.
        QCOMPARE(body.value("Username").toString(), QStringLiteral("jeanne@atelier.example"));
        QCOMPARE(body.value("Firstname").toString(), QStringLiteral("Jeanne"));
        QCOMPARE(body.value("Lastname").toString(), QStringLiteral("Petit"));
        // The open tab keeps its list; made again, it lists the pending guest.
        QCOMPARE(page.guestCount(), 0);
        // The second page gets a new context over the same store manager, which holds the
        // refreshed account. The first page still counts 0 guests, so using it again would not
        // show the new one.
        const auto context = std::make_shared<AccountContext>();
        context->storeManager = shop.manager;
        SharingViewController reloaded(shop.navigator, context);
        reloaded.view()->show();
        QCOMPARE(reloaded.guestCount(), 1);
        QCOMPARE(reloaded.guestRow(0)
                     ->findChild<StyledLabel*>(QStringLiteral("sharingGuestState0"))
                     ->attributedStringValue()
                     .string(),
                 Strings::text(QStringLiteral("LicenseStateEnum_PENDING")));
    }

    // A refusal of the service is said in the popin that asked, which stays with what
    // was typed; nothing is refreshed and the tab keeps its state.
    void aRefusedRenameOrInvitationIsSaidWhereItWasAsked_data()
    {
        // Both rows expect the same outcome: a refusal and a server error are told alike. The test
        // function runs once for each, with a new shop.
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 403;
        QTest::newRow("server error") << 500;
    }
    void aRefusedRenameOrInvitationIsSaidWhereItWasAsked()
    {
        QFETCH(int, status);
        ShopAccount shop;
        shop.account->displayName = QStringLiteral("Atelier Lumière");
        // The two paths are refused separately, so each popin meets its own refusal. The answers
        // are set before the page exists and hold for the whole test.
        shop.server.answer(QStringLiteral("/users/account/displayname"), status, R"({"Code":1})");
        shop.server.answer(QStringLiteral("/users/invite"), status, R"({"Code":1})");
        SharingViewController page(shop.navigator, shop.open());
        page.view()->show();

        page.textOnClick(0);
        const auto rename = page.renamePopin();
        QVERIFY(rename);
        type(rename->subEditionTextField(), QStringLiteral("Atelier Lyon"));
        // Confirms through the popin itself, whereas the rename test above calls the page's
        // choseYes.
        rename->ok();
        // The label becoming visible is the sign that the answer was handled; the checks after it
        // would be too early without this wait.
        QVERIFY(waitUntil([&] { return rename->failure()->isVisible(); }, 10000));
        QCOMPARE(shop.requestsTo(QStringLiteral("/users/account/displayname")).size(), 1);
        QCOMPARE(rename->failure()->message(), Strings::text(QStringLiteral("UcSettingsSharingSetDisplayName_Failed")));
        // The popin stays open with the typed name and a usable button, so the user can try again
        // without typing it anew.
        QVERIFY(rename->isDisplayed());
        QCOMPARE(rename->value(), QStringLiteral("Atelier Lyon"));
        QVERIFY(rename->orangeButton()->isEnabled());
        grabScreen(rename->view(), QStringLiteral("settings_sharing_rename_refused"));
        QVERIFY(page.displayNameLine()->attributedStringValue().string().contains(QStringLiteral(" Atelier Lumière ")));
        // The refresh belongs to a success: a refused rename must not ask for the records.
        QVERIFY(shop.requestsTo(QStringLiteral("/users/session")).isEmpty());
        rename->cancel();

        QTest::mouseClick(page.inviteButton(), Qt::LeftButton);
        const auto invite = page.invitePopin();
        QVERIFY(invite);
        type(invite->field(Field::Firstname), QStringLiteral("Jeanne"));
        type(invite->field(Field::Lastname), QStringLiteral("Petit"));
        type(invite->field(Field::Email), QStringLiteral("jeanne@atelier.example"));
        invite->sendButtonOnClick();
        QVERIFY(invite->isSending());
        // Sending ends on a refusal just as on a success, so this wait does not tell which it was;
        // the failure label below does.
        QVERIFY(waitUntil([&] { return !invite->isSending(); }, 10000));
        QCOMPARE(shop.requestsTo(QStringLiteral("/users/invite")).size(), 1);
        QVERIFY(invite->isDisplayed());
        QVERIFY(invite->failure()->isVisible());
        QCOMPARE(invite->failure()->message(), Strings::text(QStringLiteral("UcSettingsSharingInvite_Failed")));
        QCOMPARE(invite->getEmail(), QStringLiteral("jeanne@atelier.example"));
        QCOMPARE(invite->getFirstname(), QStringLiteral("Jeanne"));
        // The fields are still valid and nothing is being sent, so the button is on again and the
        // same invitation can be repeated.
        QVERIFY(invite->sendButton()->isActivated());
        grabScreen(invite->view(), QStringLiteral("settings_sharing_invite_refused"));
        QVERIFY(shop.requestsTo(QStringLiteral("/users/session")).isEmpty());
        // An edit takes the message away until the next answer.
        type(invite->field(Field::Lastname), QStringLiteral("Petit-Roux"));
        // The new last name is as valid as the old one, so the message goes because of the edit
        // itself, with no new request.
        QVERIFY(!invite->failure()->isVisible());
    }
};

// Supplies the main function with a QApplication, which widgets need. The .moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_AccountSharingTab)
#include "tst_AccountSharingTab.moc"
