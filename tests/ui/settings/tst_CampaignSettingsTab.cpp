// The campaign tab's settings page: the account's sending defaults shown from the
// campaign settings row, the tracking switches' stored values, and the reply-to that
// locks the settings window while it is in error.
#include "FakeNavigator.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/campaign/CampaignDefaultsTabViewController.h"

#include <QPushButton>
#include <QTest>

using namespace settingstest;

// The page inside a window that holds another button, as the panel's tabs are.
struct HostedPage
{
    // The view gets its parent before the window is shown, because Qt leaves a child added to a
    // visible parent hidden until it is shown itself. viewDidAppear comes last, when the page is
    // really on screen, as in the panel.
    explicit HostedPage(FakeNavigator& navigator, SignedInAccount& account)
    {
        host.resize(900, 600);
        tabButton = new QPushButton(QStringLiteral("General"), &host);
        tabButton->setGeometry(0, 0, 120, 30);
        page = std::make_shared<CampaignDefaultsTabViewController>(navigator, account.context);
        page->view()->setParent(&host);
        // Below the button, which ends at 30, so that the two do not overlap.
        page->view()->move(0, 40);
        host.show();
        page->viewDidAppear();
    }

    // Members are destroyed in reverse order, so the struct lets go of the page before the window
    // goes. Keep host declared above page.
    QWidget host;
    // Not owned here: the window is its parent and deletes it.
    QPushButton* tabButton = nullptr;
    std::shared_ptr<CampaignDefaultsTabViewController> page;
};

// Two copies of the settings row matter here. account.campSettings is the session's, changed by a
// switch at once; storedCampSettings reads the database, which follows when the page is left. The
// tests compare both to tell when a change is kept.
class tst_CampaignSettingsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    // Lives as long as the class, so popins told in one test are still there in the next unless
    // cleared.
    FakeNavigator m_navigator;

    // Clicks near the left edge instead of the widget's centre, which QTest would take by default.
    static void click(ActivatedButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 12)); }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void aFreshAccountShowsEverythingOnAndLeavingWritesNothing()
    {
        SignedInAccount account(frenchHolder());
        HostedPage shown(m_navigator, account);
        const auto& page = shown.page;
        for (ActivatedButton* button : {page->duplicationButton(), page->authenticationButton(),
                                        page->behaviouralTrackingButton(), page->linksTrackingButton()}) {
            // The object name goes into the failure message, since the loop alone would not tell
            // which switch was off.
            QVERIFY2(button->state(), qPrintable(button->objectName()));
            QVERIFY(button->isActivated());
        }
        QVERIFY(page->replyEmailField()->text().isEmpty());
        QVERIFY(page->replyNameField()->text().isEmpty());
        grabScreen(page->view(), QStringLiteral("settings_campaign_tab"));
        page->viewWillDisappear();
        const auto stored = account.storedCampSettings();
        QVERIFY(stored);
        // The switches show as on although the row holds no value, so on is how an unset value is
        // displayed. Leaving must not write that display down as the account's choice.
        QVERIFY(!stored->MonitorEvents().has_value());
        QVERIFY(!stored->RemoveDuplicate().has_value());
    }

    // The two switches share one number: 0 for none, 1 for opens, 3 for both. Clicks depend on
    // opens, so the steps go 0, 1, 3 and never reach clicks alone.
    void theTrackingSwitchesStoreNoneOpensOrBoth()
    {
        SignedInAccount account(frenchHolder());
        HostedPage shown(m_navigator, account);
        const auto& page = shown.page;
        ActivatedButton* opens = page->behaviouralTrackingButton();
        ActivatedButton* clicks = page->linksTrackingButton();

        // Opens off: clicks go off with them and cannot be switched on alone.
        click(opens);
        QCOMPARE(account.campSettings->MonitorEvents(), std::optional<qint64>(0));
        QVERIFY(!clicks->state());
        QVERIFY(!clicks->isActivated());
        // The click is sent to a button that is not activated: neither its state nor the stored
        // number may move.
        click(clicks);
        QVERIFY(!clicks->state());
        QCOMPARE(account.campSettings->MonitorEvents(), std::optional<qint64>(0));

        // Opens on again: clicks usable, still off.
        click(opens);
        // Switching opens back on gives 1, not the earlier state with both: clicks are freed but
        // have to be chosen again.
        QCOMPARE(account.campSettings->MonitorEvents(), std::optional<qint64>(1));
        QVERIFY(clicks->isActivated());
        QVERIFY(!clicks->state());
        click(clicks);
        QCOMPARE(account.campSettings->MonitorEvents(), std::optional<qint64>(3));

        click(page->duplicationButton());
        QCOMPARE(account.campSettings->RemoveDuplicate(), std::optional<bool>(false));
        // The row reaches the database when the page is left.
        QVERIFY(!account.storedCampSettings()->MonitorEvents().has_value());
        page->viewWillDisappear();
        QCOMPARE(account.storedCampSettings()->MonitorEvents(), std::optional<qint64>(3));
        QCOMPARE(account.storedCampSettings()->RemoveDuplicate(), std::optional<bool>(false));
    }

    void storedTrackingShows_data()
    {
        // The column is a QVariant so that one row can stand for no value at all beside the rows
        // with numbers.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("clicks");
        QTest::newRow("unset") << QVariant() << true << true;
        QTest::newRow("none") << QVariant(0) << false << false;
        QTest::newRow("opens") << QVariant(1) << true << false;
        // A stored 2 does not show as clicks alone, which the page cannot express; it shows as
        // opens on and clicks off, the same as 1.
        QTest::newRow("clicks only") << QVariant(2) << true << false;
        QTest::newRow("both") << QVariant(3) << true << true;
    }

    void storedTrackingShows()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, opens);
        QFETCH(bool, clicks);
        SignedInAccount account(frenchHolder());
        // isValid is what separates unset from none: toLongLong gives 0 for an invalid QVariant as
        // well as for 0, and the unset row would then show both switches off. The row is filled
        // before the page is made, so that it shows this value.
        account.campSettings->setMonitorEvents(stored.isValid() ? std::optional<qint64>(stored.toLongLong())
                                                                : std::nullopt);
        HostedPage shown(m_navigator, account);
        QCOMPARE(shown.page->behaviouralTrackingButton()->state(), opens);
        QCOMPARE(shown.page->linksTrackingButton()->state(), clicks);
        // Clicks can be used exactly when opens show as on, whatever number is stored.
        QCOMPARE(shown.page->linksTrackingButton()->isActivated(), opens);
    }

    // Takes the reply-to through each of its cases in turn: name without address, mistyped
    // address, half-typed address, both empty, both filled. After every step that gives an error,
    // the window's other button must still be enabled.
    void aReplyToInErrorSaysWhyAndLeavesTheWindowFree()
    {
        SignedInAccount account(frenchHolder());
        // Both parts start filled, so that clearing the address alone leaves a name without one.
        account.campSettings->setEmailReplyTo(QStringLiteral("old@atelier.example"));
        account.campSettings->setAliasReplyTo(QStringLiteral("Atelier"));
        HostedPage shown(m_navigator, account);
        const auto& page = shown.page;
        TarvonelTextfield* address = page->replyEmailField();
        // The frame carries the error and its message, while the text is typed in the field inside
        // it; their widths are compared further down.
        TarvonelTextfield* frame = page->replyEmailFrame();

        // A name without an address: the field says so; the window's other buttons and
        // the page's switches stay usable.
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Backspace);
        QVERIFY(frame->isError());
        QCOMPARE(frame->errorMessage(),
                 Strings::text(QStringLiteral("UcSettingsCampaign_SettingsReplyAddressRequired")));
        QVERIFY(shown.tabButton->isEnabled());
        QVERIFY(page->duplicationButton()->isEnabled());
        QVERIFY(page->linksTrackingButton()->isActivated());
        grabScreen(page->view(), QStringLiteral("settings_campaign_tab_reply_required"));

        // Leaving now keeps the stored reply-to; back on the page, what was typed is
        // there with its reason.
        page->viewWillDisappear();
        // The emptied address does not replace the old one: a reply-to in error is not written on
        // leaving.
        QCOMPARE(account.storedCampSettings()->EmailReplyTo(), QStringLiteral("old@atelier.example"));
        page->viewDidAppear();
        QVERIFY(address->text().isEmpty());
        // Storage still has the old pair, so the empty address and its error come from the page,
        // which keeps what was typed over a leave and a return.
        QCOMPARE(page->replyNameField()->text(), QStringLiteral("Atelier"));
        QVERIFY(frame->isError());
        QVERIFY(shown.tabButton->isEnabled());

        // A mistyped address is told as such, not as a part of one: the message stands
        // beside the narrowed field.
        address->clear();
        // Two @ signs make an address that no further typing at its end can complete, which calls
        // for another message than a missing one.
        QTest::keyClicks(address, QStringLiteral("reply@@bad"));
        QVERIFY(frame->isError());
        QCOMPARE(frame->errorMessage(),
                 Strings::text(QStringLiteral("UcSettingsCampaign_SettingsReplyAddressNotValid")));
        QVERIFY(address->width() < frame->width());
        QVERIFY(shown.tabButton->isEnabled());
        address->clear();
        QTest::keyClicks(address, QStringLiteral("abc"));
        // The part typed so far is in error, and the rest is then added without clearing: the
        // error must go as soon as the whole is valid.
        QVERIFY(frame->isError());
        QTest::keyClicks(address, QStringLiteral("@atelier.example"));
        QVERIFY(!frame->isError());
        // With no message to make room for, the field takes the frame's whole width again.
        QCOMPARE(address->width(), frame->width());
        QVERIFY(shown.tabButton->isEnabled());
        QVERIFY(page->duplicationButton()->isEnabled());

        // Both emptied is no error either.
        address->selectAll();
        // For a moment the name stands without an address, which is an error; clearing the name as
        // well must end it.
        QTest::keyClick(address, Qt::Key_Backspace);
        page->replyNameField()->selectAll();
        QTest::keyClick(page->replyNameField(), Qt::Key_Backspace);
        QVERIFY(!frame->isError());
        QVERIFY(shown.tabButton->isEnabled());
        QTest::keyClicks(address, QStringLiteral("abc@atelier.example"));
        QTest::keyClicks(page->replyNameField(), QStringLiteral("Élise"));
        // The first leave of this test with nothing in error, so now the new pair is written over
        // the old one.
        page->viewWillDisappear();
        QCOMPARE(account.storedCampSettings()->EmailReplyTo(), QStringLiteral("abc@atelier.example"));
        QCOMPARE(account.storedCampSettings()->AliasReplyTo(), QStringLiteral("Élise"));
    }

    void aButtonOffForItsOwnReasonStaysOff()
    {
        SignedInAccount account(frenchHolder());
        HostedPage shown(m_navigator, account);
        // A button that is off before any error appears. If the page switched the window's buttons
        // off and on again around an error, this one would wrongly come back on.
        auto* dimmed = new QPushButton(&shown.host);
        dimmed->setEnabled(false);
        // A name without an address is the quickest way into the error state.
        QTest::keyClicks(shown.page->replyNameField(), QStringLiteral("Élise"));
        QVERIFY(shown.page->replyEmailFrame()->isError());
        QVERIFY(shown.tabButton->isEnabled());
        QVERIFY(!dimmed->isEnabled());
        shown.page->replyNameField()->selectAll();
        QTest::keyClick(shown.page->replyNameField(), Qt::Key_Backspace);
        QVERIFY(shown.tabButton->isEnabled());
        // The error has come and gone, and each button still has the state it was given.
        QVERIFY(!dimmed->isEnabled());
    }

    // A refused write is told over the window when the page is left; what was set stays
    // in the session and still needs saving, so that the next leave writes it.
    void aRefusedWriteIsToldAndWrittenAtTheNextLeave()
    {
        // The navigator is shared with the other tests, and this one counts popins.
        m_navigator.popins.clear();
        SignedInAccount account(frenchHolder());
        HostedPage shown(m_navigator, account);
        const auto& page = shown.page;
        // Changes a text field and a switch, so that both kinds of control are seen to survive the
        // refused write.
        QTest::keyClicks(page->replyEmailField(), QStringLiteral("abc@atelier.example"));
        click(page->duplicationButton());
        {
            // Refuses updates of the table until the end of this block; the leave after it is then
            // an ordinary one.
            RefusedWrites refused(account.repository->databasePath(), QStringLiteral("CampSettings"), "UPDATE");
            QVERIFY(refused.armed());
            page->viewWillDisappear();
            QCOMPARE(m_navigator.popins.size(), 1);
            // The cast gives null for any other kind of popin, so checking it also checks that the
            // failure is told in a choice popin.
            const auto* told = qobject_cast<ChoicePopinController*>(m_navigator.popins.first().get());
            QVERIFY(told);
            QCOMPARE(told->caption(), Strings::text(QStringLiteral("UcSettingsCampaign_SaveFailed"))
                                          .arg(Strings::text(QStringLiteral("StorageFailure_Unknown"))));
            QVERIFY(!account.storedCampSettings()->RemoveDuplicate().has_value());
            QVERIFY(account.storedCampSettings()->EmailReplyTo().isEmpty());
            // The form must still count as changed after the refusal: the next leave relies on it
            // to write the row.
            QVERIFY(page->form().needSave());
            // Shown again: what was set shows, still to save.
            page->viewDidAppear();
            // The database has no address at this point, so what shows comes from the session.
            // Showing the page again must not mark it as saved either.
            QCOMPARE(page->replyEmailField()->text(), QStringLiteral("abc@atelier.example"));
            QVERIFY(!page->duplicationButton()->state());
            QVERIFY(page->form().needSave());
        }
        page->viewWillDisappear();
        // The count stays at 1, as the write that succeeds has nothing to tell.
        QCOMPARE(m_navigator.popins.size(), 1);
        QCOMPARE(account.storedCampSettings()->RemoveDuplicate(), std::optional<bool>(false));
        QCOMPARE(account.storedCampSettings()->EmailReplyTo(), QStringLiteral("abc@atelier.example"));
        // Cleared by the write that succeeded, in contrast to the refused one above, after which
        // the form still needed saving.
        QVERIFY(!page->form().needSave());
    }
};

QTEST_MAIN(tst_CampaignSettingsTab)
#include "tst_CampaignSettingsTab.moc"
