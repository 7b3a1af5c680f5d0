// The notices of the bought sending domains: within 15 days of their end or 30 days
// past it, one popin each in the account's order, with the days left or passed, the
// note for users who are not administrators, and a renew button that opens the
// sending-domain settings (hidden until they exist).
#include "HomeTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/home/DomainExpiration.h"
#include "ui/home/DomainExpirationViewController.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QLabel>
#include <QTest>
#include <QTimeZone>

using namespace hometest;
using Destination = Navigator::Destination;

namespace {

// A fixed time handed to the code under test, so the day limits do not depend on the clock of the
// machine.
const QDateTime Now = utc(2026, 12, 15, 12);

// Takes fractions and negative values: 15 + 20.0 / 24 is 15 days and 20 hours ahead, -12 is twelve
// days ago. The cast drops any part of a second.
QDateTime inDays(double days)
{
    return Now.addSecs(qint64(days * 24 * 3600));
}

} // namespace

class tst_DomainExpiryNotice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void whichDomainsAreNoticed_data()
    {
        QTest::addColumn<QDateTime>("expiration");
        QTest::addColumn<bool>("purchased");
        QTest::addColumn<bool>("noticed");
        QTest::addColumn<qint64>("days");
        QTest::newRow("in 10 days") << inDays(10) << true << true << qint64(10);
        QTest::newRow("in 15 days") << inDays(15) << true << true << qint64(15);
        // The limits apply to whole days, with the fraction dropped: 15 days 20 hours counts as 15
        // and is still noticed, while 16 is not.
        QTest::newRow("in 15 days 20 hours") << inDays(15 + 20.0 / 24) << true << true << qint64(15);
        QTest::newRow("in 16 days") << inDays(16) << true << false << qint64(0);
        QTest::newRow("30 days ago") << inDays(-30) << true << true << qint64(-30);
        // Past dates are cut toward zero as well: 30 days 20 hours ago gives -30. Rounding down
        // would give -31 and lose the notice.
        QTest::newRow("30 days 20 hours ago") << inDays(-30 - 20.0 / 24) << true << true << qint64(-30);
        QTest::newRow("31 days ago") << inDays(-31) << true << false << qint64(0);
        QTest::newRow("not bought") << inDays(3) << false << false << qint64(0);
        // A bought domain without an end date gives an invalid QDateTime, which must produce no
        // notice rather than a wrong day count.
        QTest::newRow("no end date") << QDateTime() << true << false << qint64(0);
    }
    void whichDomainsAreNoticed()
    {
        QFETCH(QDateTime, expiration);
        QFETCH(bool, purchased);
        QFETCH(bool, noticed);
        QFETCH(qint64, days);
        const auto notices =
            DomainExpiration::notices({domain(QStringLiteral("mail.example"), expiration, purchased)}, Now);
        QCOMPARE(notices.size(), noticed ? 1 : 0);
        // The days column is 0 in the rows without a notice, where there is nothing to compare it
        // with.
        if (noticed)
            QCOMPARE(notices.first().days, days);
    }

    // Two domains near their end give two popins, in the account's order; an
    // administrator is not told to ask one.
    void eachNoticeIsAPopin()
    {
        TemporaryHome home;
        AccountRecord record;
        record.isAdmin = false;
        const auto manager = storeManager(record);
        // own.example is nearest to its end but was not bought, so it must give no popin. The
        // other two keep their order from this list.
        manager->setSessionObject(&StoreManager::SessionObjects::domains,
                                  QList<std::shared_ptr<Domain>>{
                                      domain(QStringLiteral("news.example"), inDays(10), true),
                                      domain(QStringLiteral("own.example"), inDays(5), false),
                                      domain(QStringLiteral("old.example"), inDays(-12), true, Domain::Expired),
                                  });
        FakeNavigator navigator;
        const auto popins = DomainExpirationViewController::checkExpiredDomains(navigator, *context(manager), Now);
        QCOMPARE(popins.size(), 2);
        // The popins are both returned to the caller and handed to the navigator, so the two
        // counts must agree.
        QCOMPARE(navigator.popins.size(), 2);
        QCOMPARE(popins[0]->notice().domain, QStringLiteral("news.example"));
        QCOMPARE(popins[1]->notice().domain, QStringLiteral("old.example"));

        popins[0]->view();
        // Expected texts come from the same string table, so these checks prove which key is used
        // for each state, not its wording.
        QCOMPARE(popins[0]->stateLabel()->text(), Strings::text(QStringLiteral("UcDomainExpirePopin_Content2")));
        QCOMPARE(popins[0]->daysLabel()->text(),
                 Strings::text(QStringLiteral("UcDomainExpirePopin_Content3")).replace(QStringLiteral("%@"), "10"));
        // Ten days after 15 December 2026 reads 25/12/2026. The date is formatted in UTC, so the
        // local time zone cannot move it by a day.
        QCOMPARE(popins[0]->dateLabel()->text(),
                 DateManager::dateWithFormatWithTimeZone(QStringLiteral("dd/MM/yyyy"), QTimeZone::utc(), inDays(10)));
        // isHidden() reads the label's own state. isVisible() would also depend on its parents,
        // and this test does not show the view.
        QVERIFY(!popins[0]->notAdminText()->isHidden());
        popins[1]->view();
        QCOMPARE(popins[1]->stateLabel()->text(), Strings::text(QStringLiteral("UcDomainExpirePopin_Content2Expired")));
        // The notice counts past days as negative (-12), but the text must show 12 without the
        // sign.
        QCOMPARE(
            popins[1]->daysLabel()->text(),
            Strings::text(QStringLiteral("UcDomainExpirePopin_Content3Expired")).replace(QStringLiteral("%@"), "12"));

        // Turns the same user into an administrator and asks for the popins again; the new ones
        // must be built from the changed store.
        Store store = manager->store();
        store.license->isAdmin = true;
        manager->setStore(store);
        const auto asAdmin = DomainExpirationViewController::checkExpiredDomains(navigator, *context(manager), Now);
        asAdmin.first()->view();
        QVERIFY(asAdmin.first()->notAdminText()->isHidden());
    }

    void renewOpensTheDomainSettingsOnceTheyExist()
    {
        TemporaryHome home;
        const auto manager = storeManager(AccountRecord{});
        manager->setSessionObject(
            &StoreManager::SessionObjects::domains,
            QList<std::shared_ptr<Domain>>{domain(QStringLiteral("news.example"), inDays(10), true)});
        FakeNavigator navigator;
        {
            const auto popins = DomainExpirationViewController::checkExpiredDomains(navigator, *context(manager), Now);
            popins.first()->view();
            // No opener is registered for the domain settings yet, so the button would lead
            // nowhere and stays hidden.
            QVERIFY(popins.first()->renewButton()->isHidden());
        }
        QString renewed;
        // The opener is registered before the popins are requested again. The any_cast throws
        // unless the argument is exactly a QString, so this also fixes the type passed to the
        // settings screen.
        navigator.setOpener(Destination::DomainSettings,
                            [&renewed](const std::any& argument) { renewed = std::any_cast<QString>(argument); });
        const auto popins = DomainExpirationViewController::checkExpiredDomains(navigator, *context(manager), Now);
        QWidget* view = popins.first()->view();
        // The view must be shown for its layout to give the buttons their final places. In the
        // check below, right() is x + width - 1 in Qt: a button at 20 with width 100 gives 119, so
        // the next one must start at 119 + 1 + 8 = 128.
        view->show();
        QVERIFY(!popins.first()->renewButton()->isHidden());
        QCOMPARE(popins.first()->renewButton()->title(), Strings::text(QStringLiteral("UcDomainExpirePopin_OkBouton")));
        // Side by side, close on the left, 8 points apart.
        QCOMPARE(popins.first()->closeButton()->geometry().right() + 1 + 8, popins.first()->renewButton()->x());
        grabScreen(view, QStringLiteral("home_domain_notice"));
        // The opener must run within the click itself, since the domain name is compared right
        // after without a wait.
        QTest::mouseClick(popins.first()->renewButton(), Qt::LeftButton);
        QCOMPARE(renewed, QStringLiteral("news.example"));
    }
};

QTEST_MAIN(tst_DomainExpiryNotice)
#include "tst_DomainExpiryNotice.moc"
