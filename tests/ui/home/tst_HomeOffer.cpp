// The account block: credits grouped by thousands, the line of their end (the lifetime
// text for 1 January 2100, wherever the user lives), and a button that renews the
// subscription in the settings or buys credits in the shop.
#include "EventLoopWait.h"
#include "HomeTestSupport.h"

#include "core/Strings.h"
#include "ui/home/HomeOffer.h"
#include "ui/home/HomeScreenModel.h"
#include "ui/home/HomeViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

using namespace hometest;
using Destination = Navigator::Destination;

// The text helpers of HomeOffer are tested on their own with rows of values, the label and the
// button through a whole HomeViewController. For these, a test fills an AccountRecord, builds the
// context from it, shows the view and calls refreshData, which brings the account and the
// navigator's openers to the screen. Any later change to either is followed by another refreshData
// before it is checked. The view must be shown first, since isVisible is false for every child of
// a hidden window.
class tst_HomeOffer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void creditsAreGroupedByThousands_data()
    {
        QTest::addColumn<qint64>("credits");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << qint64(0) << QStringLiteral("0");
        QTest::newRow("hundreds") << qint64(999) << QStringLiteral("999");
        // The underscore stands for the separator of the current language, which the test puts in
        // before comparing.
        QTest::newRow("thousands") << qint64(12345) << QStringLiteral("12_345");
        QTest::newRow("millions") << qint64(1234567) << QStringLiteral("1_234_567");
    }
    void creditsAreGroupedByThousands()
    {
        QFETCH(qint64, credits);
        QFETCH(QString, shown);
        QCOMPARE(HomeOffer::creditsText(credits),
                 shown.replace(u'_', Strings::text(QStringLiteral("ThousandSeparator"))));
    }

    void theEndLine_data()
    {
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("line");
        const QString until = Strings::text(QStringLiteral("UcHome_CreditsExpiration"));
        const QString lifetime = Strings::text(QStringLiteral("UcInAppPurchaseCreditsBelvio_Lifetime"));
        // The day in the interface's date format.
        const auto day = [&until](int y, int m, int d) {
            return until +
                   DateManager::dateWithFormatWithTimeZone(Strings::text(QStringLiteral("DateFormatMac_dd_MM_yyyy")),
                                                           QTimeZone::utc(), utc(y, m, d, 12));
        };
        // Noon UTC is 14:00 in Paris in summer, still the same day.
        QTest::newRow("a date") << utc(2027, 6, 30, 12) << "Europe/Paris" << day(2027, 6, 30);
        // Late in the UTC evening is the next day in Paris.
        QTest::newRow("the user's day") << utc(2027, 6, 30, 23) << "Europe/Paris" << day(2027, 7, 1);
        QTest::newRow("lifetime") << utc(2100, 1, 1) << "Europe/Paris" << lifetime;
        // West of Greenwich the same instant is still 31 December 2099.
        QTest::newRow("lifetime, New York") << utc(2100, 1, 1) << "America/New_York" << lifetime;
        // Here it is 14:00 on 31 December, so the lifetime case has to be recognised by the
        // instant and not by the local date.
        QTest::newRow("lifetime, Honolulu") << utc(2100, 1, 1) << "Pacific/Honolulu" << lifetime;
        // A null date gives an empty line, without even the leading text.
        QTest::newRow("no end") << QDateTime() << "Europe/Paris" << QString();
    }
    void theEndLine()
    {
        QFETCH(QDateTime, end);
        QFETCH(QString, zone);
        QFETCH(QString, line);
        // The zone is passed in, so the result does not depend on the machine that runs the test.
        QCOMPARE(HomeOffer::creditsEndLine(end, QTimeZone(zone.toUtf8())), line);
    }

    // Without an end date the line hides; a later refresh with one shows it again.
    void theEndLineFollowsTheAccount()
    {
        // The home is declared first and the screen last. Locals are destroyed in reverse, so the
        // screen goes before the navigator, the account and the home it uses.
        TemporaryHome home;
        AccountRecord record;
        record.creditsEnd = QDateTime();
        const auto manager = storeManager(record);
        const auto account = context(manager);
        FakeNavigator navigator;
        HomeViewController screen(navigator, account);
        screen.view()->resize(1200, 800);
        screen.view()->show();
        screen.refreshData();
        // The same label is checked after both refreshes, so refreshData has to update it in place
        // and not replace it.
        auto* end = screen.view()->findChild<QLabel*>(QStringLiteral("myAccountCredits"));
        QVERIFY(!end->isVisible());

        // The store is taken out, changed and set back on the manager; the screen follows at the
        // next refreshData.
        Store store = manager->store();
        store.license->account->creditsExpirationDate = utc(2100, 1, 1);
        manager->setStore(store);
        screen.refreshData();
        QVERIFY(end->isVisible());
        QCOMPARE(end->text(), Strings::text(QStringLiteral("UcInAppPurchaseCreditsBelvio_Lifetime")));
    }

    // Kind 1 renews in the settings; any other kind buys in the shop.
    void theButtonRenewsOrBuys_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("titleKey");
        QTest::addColumn<int>("destination");
        QTest::newRow("renew") << qint64(1) << "UcHome_RenewCredits" << int(Destination::GeneralSettings);
        QTest::newRow("buy") << qint64(0) << "UcHome_PurchaseCredits" << int(Destination::BuyCredits);
        // Kinds 0 and 2 lie on both sides of 1, so a test for greater or less than 1 would fail
        // one of the rows.
        QTest::newRow("buy, kind 2") << qint64(2) << "UcHome_PurchaseCredits" << int(Destination::BuyCredits);
    }
    void theButtonRenewsOrBuys()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, titleKey);
        QFETCH(int, destination);
        TemporaryHome home;
        AccountRecord record;
        record.subscriptionKind = kind;
        const auto account = context(storeManager(record));
        FakeNavigator navigator;
        HomeViewController screen(navigator, account);
        screen.view()->resize(1200, 800);
        screen.view()->show();
        // The navigator has no opener yet, so the button must stay hidden whatever the kind of
        // subscription.
        screen.refreshData();
        // Neither screen exists: no button.
        QVERIFY(!screen.buyCreditsButton()->isVisible());

        // The opener does nothing. That it is registered is enough for the button to show, and the
        // navigator records the call itself.
        navigator.setOpener(Destination(destination), [](const std::any&) {});
        screen.refreshData();
        QVERIFY(screen.buyCreditsButton()->isVisible());
        QCOMPARE(screen.buyCreditsButton()->text(), Strings::text(titleKey));
        QTest::mouseClick(screen.buyCreditsButton(), Qt::LeftButton);
        // Exactly one entry: a click must not open both the settings and the shop.
        QCOMPARE(navigator.opened.size(), 1);
        QCOMPARE(int(navigator.opened.first().first), destination);
    }
};

QTEST_MAIN(tst_HomeOffer)
#include "tst_HomeOffer.moc"
