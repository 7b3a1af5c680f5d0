// The settings' cloud tab: the offer's button for an account without it, the
// subscription with its links for an account that has it, and the switch.
#include "ShopFixture.h"

#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/SettingsPanelModel.h"
#include "ui/settings/cloud/CloudViewController.h"

#include <QTest>

using namespace shopfixture;
using Destination = Navigator::Destination;
using Window = Navigator::CloudOfferWindow;

// The tests that look at the offer or the subscription set the account's fields first and call
// page() afterwards, as the controller is built from what shop.open() returns. What a click opened
// is read back from the list the fixture's navigator keeps.
class tst_CloudOfferTab : public QObject
{
    Q_OBJECT

private:
    // Registers the opener before building the controller, since a navigator without one for
    // CloudOffer leaves the button hidden, as the last test shows. The view is shown too: Qt's
    // isVisible() stays false for a child of a hidden parent.
    static std::shared_ptr<CloudViewController> page(ShopAccount& shop)
    {
        shop.navigator.setOpener(Destination::CloudOffer, [](const std::any&) {});
        auto made = std::make_shared<CloudViewController>(shop.navigator, shop.open());
        made->view()->show();
        return made;
    }
    // Reads only the latest entry, so something must have been opened before the call. A
    // destination other than CloudOffer gives Window(-1), which keeps std::any_cast from throwing
    // on an argument of another type.
    static Window openedWindow(const ShopAccount& shop)
    {
        const auto& [destination, argument] = shop.navigator.opened.last();
        return destination == Destination::CloudOffer ? std::any_cast<Window>(argument) : Window(-1);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void anAccountWithoutTheOfferIsOfferedIt_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::newRow("none") << qint64(0);
        // A subscription of kind 2 counts as not having the offer, just like 0; the next test gets
        // the subscription view with kind 1.
        QTest::newRow("another kind") << qint64(2);
    }

    void anAccountWithoutTheOfferIsOfferedIt()
    {
        QFETCH(qint64, kind);
        ShopAccount shop;
        shop.account->cloudSubscriptionKind = kind;
        const auto shown = page(shop);
        QVERIFY(shown->nimbaraButton()->isVisible());
        QVERIFY(!shown->subscriptionView()->isVisible());
        QTest::mouseClick(shown->nimbaraButton(), Qt::LeftButton);
        QCOMPARE(openedWindow(shop), Window::Discover);
    }

    void theSubscriptionShowsItsUsersEndAndLinks()
    {
        ShopAccount shop;
        shop.account->cloudSubscriptionKind = 1;
        shop.account->cloudUserCount = 4;
        // Midnight UTC on the 15th is still the 14th in zones west of Greenwich, so the expected
        // 01/15/2027 also requires that the day isn't shifted to local time.
        shop.account->cloudExpirationDate = QDateTime(QDate(2027, 1, 15), QTime(0, 0), Qt::UTC);
        const auto shown = page(shop);
        int shownScreen = -1;
        shown->setShowScreen([&shownScreen](int number) { shownScreen = number; });
        QVERIFY(!shown->nimbaraButton()->isVisible());
        QVERIFY(shown->subscriptionView()->isVisible());
        QCOMPARE(shown->subscriptionText()->attributedStringValue().string(), QStringLiteral("4 users"));
        QCOMPARE(shown->subscriptionDate()->attributedStringValue().string(), QStringLiteral("Valid until 01/15/2027"));
        grabScreen(shown->view(), QStringLiteral("settings_cloud_offer"));

        QTest::mouseClick(shown->renewLink(), Qt::LeftButton);
        QCOMPARE(openedWindow(shop), Window::Renew);
        QTest::mouseClick(shown->newUsersLink(), Qt::LeftButton);
        QCOMPARE(openedWindow(shop), Window::AddUsers);
        // Managing the users moves the panel to its users tab, opening no window.
        QTest::mouseClick(shown->manageUsersLink(), Qt::LeftButton);
        QCOMPARE(shownScreen, int(SettingsPanelModel::Users));
        // The two entries are Renew and AddUsers.
        QCOMPARE(shop.navigator.opened.size(), 2);
    }

    void theSwitchOnlyChangesItsLabel()
    {
        ShopAccount shop;
        const auto shown = page(shop);
        const QString on = shown->cloudSwitchLabel()->attributedStringValue().string();
        QCOMPARE(on, Strings::text(QStringLiteral("UcSettingsCloud_Activated")));
        QTest::mouseClick(shown->cloudSwitch(), Qt::LeftButton);
        QCOMPARE(shown->cloudSwitchLabel()->attributedStringValue().string(),
                 Strings::text(QStringLiteral("UcSettingsCloud_Deactivated")));
        QVERIFY(shop.navigator.opened.isEmpty());
    }

    // Builds the controller directly because page() would register the opener. The view is still
    // shown, so the button is hidden by its own state and not by its parent's.
    void withoutTheOfferWindowsItsControlsAreHidden()
    {
        ShopAccount shop;
        CloudViewController shown(shop.navigator, shop.open());
        shown.view()->show();
        QVERIFY(!shown.nimbaraButton()->isVisible());
    }
};

QTEST_MAIN(tst_CloudOfferTab)
#include "tst_CloudOfferTab.moc"
