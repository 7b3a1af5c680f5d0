// The extensions screen: the eight cards of the catalogue, the switches that store the
// features' flags (which the settings panel and the campaign pages read), and the
// learn-more addresses, opened only when they are web pages.
#include "FakeNavigator.h"
#include "NotOpenedNotice.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"
#include "SettingsTestSupport.h"

#include "core/Strings.h"
#include "session/AccountSettings.h"
#include "session/ExtensionSwitches.h"
#include "session/UserSettingsEdit.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/extensions/ExtensionCard.h"
#include "ui/settings/extensions/ExtensionSwitch.h"
#include "ui/settings/extensions/ExtensionsViewController.h"
#include "ui/viewutils/TextFieldSize.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace settingstest;

// A click on a card changes the session's flag and its label at once, while the row in the
// database follows later from a worker. The tests therefore check the label and ExtensionSwitches
// directly but poll the stored row. Refused writes are seen as popins in the navigator, and opened
// links are caught in m_opened.
class tst_ExtensionsScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    // Shared by all the tests and not emptied by cleanup(), so a test that counts popins from zero
    // has to clear them first.
    FakeNavigator m_navigator;
    // Addresses handed to the opener that init() installs, in the order of the clicks; emptied
    // before each test.
    QList<QUrl> m_opened;

    // A fixed size gives the cards a known width to lay themselves out in. No window manager is
    // involved in the appearance step, so viewDidAppear() is called by hand once the view is
    // shown.
    std::shared_ptr<ExtensionsViewController> show(SignedInAccount& account)
    {
        auto screen = std::make_shared<ExtensionsViewController>(m_navigator, account.context);
        screen->view()->resize(1240, 820);
        screen->view()->show();
        screen->viewDidAppear();
        return screen;
    }
    static QString stateText(const ExtensionCard* card)
    {
        return card->activateLabel()->attributedStringValue().string();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_opened.clear();
        // The opener is set for the whole process and replaces the desktop's, so no browser starts
        // during the tests. Returning true reports the address as opened.
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanup()
    {
        // The installed opener captures this test object, so it is taken out again after each
        // test.
        LinkOpening::setOpener({});
        m_home.reset();
    }

    void theEightCardsShowInOrderAndOnlyTheAvailableOnesSwitch()
    {
        SignedInAccount account(frenchHolder());
        // Written by nothing but counted as on: shows nowhere.
        account.settings->setMagentoActivated(false);
        const auto screen = show(account);
        QCOMPARE(screen->title(), Strings::text(QStringLiteral("VmExtensions_Title")));
        QCOMPARE(screen->breadcrumbSectionKey(), int(Navigator::Extensions));
        const QList<ExtensionCard*> cards = screen->cards();
        QCOMPARE(cards.size(), 8);
        for (int code = 0; code < cards.size(); ++code) {
            // The position in the list is also the extension's code, which the other tests rely on
            // when they pick a card with cards().at(code).
            const ExtensionCard* card = cards.at(code);
            QCOMPARE(card->extension().extensionCode, code);
            // Codes 0 to 3 have a switch with its state label; codes 4 to 7 show the "available
            // soon" label in their place.
            const bool available = code < 4;
            QCOMPARE(card->activateSwitch()->isVisible(), available);
            QCOMPARE(card->activateLabel()->isVisible(), available);
            QCOMPARE(card->availableSoonLabel()->isVisible(), !available);
            if (available) {
                QVERIFY(!card->activateSwitch()->isChecked());
                QCOMPARE(stateText(card), Strings::text(QStringLiteral("UcExtensions_Off")));
            }
            // Cards stand side by side, none overlapping the one before.
            QVERIFY(card->width() >= ExtensionCard::MinimumWidth);
            // Only neighbours in the same row are compared, as a card that wraps starts again at
            // the left. QRect::right() is x + width - 1: a card at 0 that is 300 wide ends at 299,
            // so the next may start at 300 and touch it.
            if (code > 0 && card->y() == cards.at(code - 1)->y())
                QVERIFY(card->x() > cards.at(code - 1)->geometry().right());
        }
        // Comparing with an engaged optional requires the value to be present and true; an absent
        // value would fail.
        QCOMPARE(cards.at(5)->extension().on, std::optional<bool>(true));
        QCOMPARE(cards.at(0)->extension().title, Strings::text(QStringLiteral("UcExtensions_SplitTest")));
        grabScreen(screen->view(), QStringLiteral("extensions_screen"));
    }

    void aSwitchStoresItsFeatureAtOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("split test") << 0;
        QTest::newRow("analytics") << 1;
        QTest::newRow("inbox previews") << 2;
        QTest::newRow("API access") << 3;
    }

    void aSwitchStoresItsFeatureAtOnce()
    {
        QFETCH(int, code);
        SignedInAccount account(frenchHolder());
        const auto screen = show(account);
        ExtensionCard* card = screen->cards().at(code);
        QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        // The session's flag changes at once, the row lands a little later.
        QCOMPARE(stateText(card), Strings::text(QStringLiteral("UcExtensions_On")));
        QVERIFY(ExtensionSwitches::isOn(account.manager, code));
        // Reads the row afresh at each call, so that the polling below sees the write arrive. The
        // four flags stand in the order of the extension codes, which lets code serve as the index
        // into expected.
        const auto storedFlags = [&account] {
            const auto stored = account.storedUserSettings();
            return QList<std::optional<bool>>{stored->SplitActivated(), stored->GoogleAnalyticsActivated(),
                                              stored->PreviewActivated(), stored->ApiActivated()};
        };
        // An empty optional means the flag was never written, which differs from a stored false.
        // For code 2 the row goes from four empty values to {empty, empty, true, empty}, then to
        // {empty, empty, false, empty}. A switch that touched a neighbour's flag would fail the
        // comparison.
        QList<std::optional<bool>> expected(4, std::nullopt);
        expected[code] = true;
        QTRY_COMPARE_WITH_TIMEOUT(storedFlags(), expected, 20000);
        QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        QCOMPARE(stateText(card), Strings::text(QStringLiteral("UcExtensions_Off")));
        expected[code] = false;
        QTRY_COMPARE_WITH_TIMEOUT(storedFlags(), expected, 20000);
    }

    // Switched on and off again before the first write lands, the last click wins on disk,
    // however the workers order the writes. The row may hold an earlier click while they
    // are on their way: it is read once every write has answered.
    void theLastOfQuickSwitchesWins()
    {
        SignedInAccount account(frenchHolder());
        const auto screen = show(account);
        ExtensionCard* card = screen->cards().at(2);
        // Starting from off, five clicks give on, off, on, off, on, so the odd count must end with
        // the flag on.
        for (int click = 0; click < 5; ++click)
            QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        QVERIFY(ExtensionSwitches::isOn(account.manager, 2));
        // Polling the row itself could stop at an earlier click that was also "on". Zero
        // unanswered writes means that nothing is left to change the row.
        QTRY_COMPARE_WITH_TIMEOUT(UserSettingsEdit::unansweredLaterWrites(), 0, 20000);
        QCOMPARE(account.storedUserSettings()->PreviewActivated(), std::optional<bool>(true));
        // One more click, made when no write is waiting, has to be stored as off in its turn.
        QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(UserSettingsEdit::unansweredLaterWrites(), 0, 20000);
        QCOMPARE(account.storedUserSettings()->PreviewActivated(), std::optional<bool>(false));
        QVERIFY(m_navigator.popins.isEmpty());
    }

    // A switch the file refuses goes back, with its label, and the person is told; the
    // session keeps the stored flag, not the refused one.
    void aRefusedSwitchGoesBackAndIsTold_data()
    {
        QTest::addColumn<bool>("startsOn");
        QTest::newRow("switching on") << false;
        QTest::newRow("switching off") << true;
    }

    void aRefusedSwitchGoesBackAndIsTold()
    {
        QFETCH(bool, startsOn);
        // Popins left by an earlier test would make the wait for exactly one end too soon or
        // never.
        m_navigator.popins.clear();
        SignedInAccount account(frenchHolder());
        if (startsOn)
            account.settings->setSplitActivated(true);
        const auto screen = show(account);
        ExtensionCard* card = screen->cards().at(0);
        QCOMPARE(card->activateSwitch()->isChecked(), startsOn);
        // Refuses updates of the UserSetting table from here on. It comes after the account and
        // the screen are set up, so that their own writes go through and only the click's is
        // refused.
        RefusedWrites refused(account.repository->databasePath(), QStringLiteral("UserSetting"), "UPDATE");
        QVERIFY(refused.armed());
        QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        // Shown at once, then back when the refusal comes.
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator.popins.size(), 1, 20000);
        QCOMPARE(card->activateSwitch()->isChecked(), startsOn);
        QCOMPARE(stateText(card),
                 Strings::text(startsOn ? QStringLiteral("UcExtensions_On") : QStringLiteral("UcExtensions_Off")));
        // When the test starts from off, the flag may never have been written, so an empty value
        // counts as off too.
        QCOMPARE(account.settings->SplitActivated().value_or(false), startsOn);
        // The cast gives null for another kind of popin, and the check that follows stops the test
        // before it is used.
        auto* told = qobject_cast<ChoicePopinController*>(m_navigator.popins.first().get());
        QVERIFY(told);
        // The message names the direction that was refused: starting from on, the click was an
        // attempt to switch off.
        const QString key =
            startsOn ? QStringLiteral("VmExtensions_SwitchOffFailed") : QStringLiteral("VmExtensions_SwitchOnFailed");
        QCOMPARE(told->caption(), Strings::text(key).arg(card->extension().title,
                                                         Strings::text(QStringLiteral("StorageFailure_Unknown"))));
        // Taken again, the same click stores the flag.
        grabScreen(told->view(), QStringLiteral("extensions_switch_refused"));
        refused.lift();
        QTest::mouseClick(card->activateSwitch(), Qt::LeftButton);
        QCOMPARE(card->activateSwitch()->isChecked(), !startsOn);
        // The row takes the opposite of the starting value, and the popin count still at 1 shows
        // that the second click raised no new message.
        QTRY_COMPARE_WITH_TIMEOUT(account.storedUserSettings()->SplitActivated(), std::optional<bool>(!startsOn),
                                  20000);
        QCOMPARE(m_navigator.popins.size(), 1);
    }

    void theAnalyticsSwitchOffersTheCampaignExtensionsPage()
    {
        SignedInAccount account(frenchHolder());
        const auto screen = show(account);
        // Both readers are checked before the click as well, so the change seen afterwards can
        // only come from the switch.
        QVERIFY(!SettingsPanelViewController::accountFacts(account.context.get()).analyticsActivated);
        QVERIFY(!AccountSettings::offeredOptions(account.manager).analytics.value_or(false));
        QTest::mouseClick(screen->cards().at(1)->activateSwitch(), Qt::LeftButton);
        // The settings panel's campaign tab offers its extensions page, and campaign pages
        // their analytics option.
        QVERIFY(SettingsPanelViewController::accountFacts(account.context.get()).analyticsActivated);
        QVERIFY(AccountSettings::offeredOptions(account.manager).analytics.value_or(false));
        // The model receives the facts when it is built, so a new one is made after the click. Its
        // page 2 of the campaign tab can then be chosen.
        SettingsPanelModel model(SettingsPanelViewController::accountFacts(account.context.get()));
        model.chooseTab(SettingsPanelModel::Campaign);
        QVERIFY(model.choosePage(SettingsPanelModel::Campaign, 2));
    }

    void learnMoreOpensTheFeaturesPage()
    {
        SignedInAccount account(frenchHolder());
        const auto screen = show(account);
        // Card 4 has no switch yet, but its link works all the same.
        QTest::mouseClick(screen->cards().at(4)->learnMoreButton(), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), QUrl(Strings::text(QStringLiteral("UcExtensions_PrestaShopLink"))));
    }

    // On a desktop that opens nothing, the person is told, with the page's address to copy.
    void learnMoreThatNothingOpensIsToldWithItsAddress()
    {
        HelpLinks::installNotOpenedNotice();
        // A failing QVERIFY returns from the function at once; the guard resets the process-wide
        // teller on that path too, so later tests don't get the notice.
        const auto untold = qScopeGuard([] { LinkOpening::setNotOpenedTeller({}); });
        // Replaces the opener from init() with one that reports failure for every address;
        // cleanup() removes it like the other.
        LinkOpening::setOpener([](const QUrl&) { return false; });
        SignedInAccount account(frenchHolder());
        const auto screen = show(account);
        QTest::mouseClick(screen->cards().at(4)->learnMoreButton(), Qt::LeftButton);
        // The notice may appear after the click has returned, so it is waited for.
        QTRY_VERIFY(NotOpenedNotice::shownAddress());
        const QString address = Strings::text(QStringLiteral("UcExtensions_PrestaShopLink"));
        QCOMPARE(NotOpenedNotice::shownAddress()->text(), address);
        QCOMPARE(NotOpenedNotice::copyByClick(), address);
    }

    void onlyWebPagesOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QStringLiteral("https://help.tarvonel.example/guide") << true;
        // Blanks around an address are tolerated, and plain http is accepted as well as https.
        QTest::newRow("http, blanks around") << QStringLiteral(" http://help.tarvonel.example ") << true;
        QTest::newRow("mail") << QStringLiteral("mailto:someone@example.com") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("custom handler") << QStringLiteral("tarvonel://run") << false;
        // An accepted scheme isn't enough: without a host there is no page to open.
        QTest::newRow("no host") << QStringLiteral("https://") << false;
        QTest::newRow("no scheme") << QStringLiteral("help.tarvonel.example") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void onlyWebPagesOpen()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        QCOMPARE(LinkOpening::openWebPage(address), opens);
        // The return value and the opener have to agree: a rejected address must never reach the
        // opener, not merely be reported as unopened.
        QCOMPARE(m_opened.size(), opens ? 1 : 0);
    }

    void theLearnMoreLinkStaysUnderTheDescription()
    {
        Extension extension;
        extension.extensionCode = 2;
        extension.title = QStringLiteral("Inbox previews");
        extension.available = true;
        extension.descriptionText = QStringLiteral("Short.");
        // The two cards are built from the same extension with only the description changed
        // between them, so a difference in the link's position comes from the text alone.
        ExtensionCard shortCard(extension, {}, {});
        extension.descriptionText = QStringLiteral("A much longer description that runs over several lines of the "
                                                   "card, so that the link under it has to move down to stay clear "
                                                   "of the text and five points below it.");
        ExtensionCard longCard(extension, {}, {});
        for (ExtensionCard* card : {&shortCard, &longCard}) {
            const QLabel* description = card->descriptionField();
            // The height is that of the text as laid out, not of the label. With a description at
            // y 60 and a text 34.6 high, the cast drops the fraction, the bottom is at 94 and the
            // link belongs at 99.
            const int textBottom = description->y() + int(TextFieldSize::heightAttributedString(description));
            QCOMPARE(card->learnMoreButton()->y(), textBottom + 5);
        }
        // The loop alone would pass if both texts measured the same; more than 20 points between
        // the links shows that the long one really wrapped.
        QVERIFY(longCard.learnMoreButton()->y() > shortCard.learnMoreButton()->y() + 20);
    }
};

QTEST_MAIN(tst_ExtensionsScreen)
#include "tst_ExtensionsScreen.moc"
