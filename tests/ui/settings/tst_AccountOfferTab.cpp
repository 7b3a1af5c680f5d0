// The account tab's offer page: the offer's description by kind, the lifetime credits,
// the domain credits, and where each button leads.
#include "ShopFixture.h"

#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/account/AccountOfferTexts.h"
#include "ui/settings/account/AccountOfferViewController.h"

#include <QLabel>
#include <QTest>

using namespace shopfixture;
using Destination = Navigator::Destination;

// Each test sets fields on a ShopAccount, builds a page from it and looks at the texts or at where
// a button leads. A button can lead to two places, the navigator's list of opened destinations or
// a web link collected in m_opened, and the tests check that the right one was used.
class tst_AccountOfferTab : public QObject
{
    Q_OBJECT

private:
    // Web links in the order in which they were asked for, filled by the opener set in init() and
    // emptied before each test.
    QList<QUrl> m_opened;

    static QString text(const char* key) { return Strings::text(QLatin1String(key)); }
    // Builds a new page from the account's present state, so change the account before calling
    // this. The page is shown because isVisible() is false for a button whose page is not.
    static std::shared_ptr<AccountOfferViewController> page(ShopAccount& shop, qint64 credits)
    {
        auto made = std::make_shared<AccountOfferViewController>(shop.navigator, shop.open(credits));
        made->view()->resize(900, 520);
        made->view()->show();
        return made;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_opened.clear();
        // Records the link instead of starting a browser, and returns true to report it as opened.
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    // The opener captures this test object, so it is taken out after each test and cannot be
    // called once the object is gone.
    void cleanup() { LinkOpening::setOpener({}); }

    void annualCreditsWithoutEndReadAsLifetime()
    {
        ShopAccount shop;
        // An opener that does nothing, registered before the page is built; the click further down
        // is judged by what the navigator recorded.
        shop.navigator.setOpener(Destination::BuyCredits, [](const std::any&) {});
        shop.account->creditsSubscriptionKind = 2;
        shop.account->initialCredits = 60000;
        // An end date this far away has to read as "lifetime" and not as a date.
        shop.account->creditsExpirationDate = QDateTime(QDate(2100, 1, 1), QTime(12, 0), Qt::UTC);
        const auto shown = page(shop, 1234567);
        QVERIFY(shown->annualView());
        QVERIFY(!shown->monthlyView());
        const QString description = shown->offerDescription()->text();
        QVERIFY2(description.endsWith(text("UcInAppPurchaseCreditsBelvio_Lifetime")), qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral("1,234,567")), qPrintable(description));
        QVERIFY(description.contains(QStringLiteral("60,000")));
        QVERIFY(shown->buyCreditsButton()->isVisible());
        grabScreen(shown->view(), QStringLiteral("settings_account_offer"));

        QTest::mouseClick(shown->buyCreditsButton(), Qt::LeftButton);
        QCOMPARE(shop.navigator.opened.size(), 1);
        QCOMPARE(shop.navigator.opened.first().first, Destination::BuyCredits);
    }

    void theValidityLineShowsItsDateOrToday()
    {
        // The zone is fixed so that the day does not depend on the machine. Noon UTC on 15 January
        // is 13:00 in Paris, still the 15th.
        const QTimeZone zone("Europe/Paris");
        Account account;
        account.creditsSubscriptionKind = 2;
        account.creditsExpirationDate = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        const QString january = AccountOfferTexts::validityDate(account.creditsExpirationDate, zone);
        // Looks only for the day and the year, which leaves the order and the month's spelling
        // free.
        QVERIFY(january.contains(QStringLiteral("15")) && january.contains(QStringLiteral("2026")));
        QVERIFY(AccountOfferTexts::offerDescription(account, 0, zone, QDateTime::currentDateTimeUtc())
                    .endsWith(text("UcSettingsAccountOffer_CreditsValidUntil") + QLatin1Char(' ') + january));
        // No date: today's.
        account.creditsExpirationDate = QDateTime();
        // The present moment is passed in, so the "today" expected here cannot change while the
        // test runs.
        const QDateTime now(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
        const QString today = AccountOfferTexts::validityDate(now, zone);
        QVERIFY(AccountOfferTexts::offerDescription(account, 0, zone, now).endsWith(today));
        // Monthly: the next renewal.
        account.creditsSubscriptionKind = 1;
        // The expiration date is still the empty one set above, so the renewal falls back to today
        // as well.
        const QString monthly = AccountOfferTexts::offerDescription(account, 0, zone, now);
        QVERIFY(monthly.startsWith(text("UcSettingsAccountOffer_Subscription")));
        QVERIFY(monthly.endsWith(text("UcSettingsAccountOffer_NextRenewal") + QLatin1Char(' ') + today));
    }

    void theMonthlySubscriptionIsManagedOnItsPage()
    {
        ShopAccount shop;
        shop.account->creditsSubscriptionKind = 1;
        const auto shown = page(shop, 100);
        QVERIFY(shown->monthlyView());
        QVERIFY(!shown->annualView());
        QTest::mouseClick(shown->manageSubscriptionButton(), Qt::LeftButton);
        // The string table holds the link itself under this key, so the test expects that text as
        // the opened URL.
        QCOMPARE(m_opened, QList<QUrl>{QUrl(text("UcSettingsAccountOffer_UpdateMonthly"))});
    }

    void domainCreditsAreBoughtInsideOrOnTheShopPage()
    {
        ShopAccount shop;
        shop.account->domainCredits = 0;
        {
            // The inner scope drops this page before the account is changed for the web purchases.
            const auto shown = page(shop, 0);
            QVERIFY(
                shown->domainCreditsDescription()->attributedStringValue().string().endsWith(QStringLiteral(": 0")));
            QTest::mouseClick(shown->buyDomainCreditsButton(), Qt::LeftButton);
            QCOMPARE(shop.navigator.opened.size(), 1);
            QCOMPARE(shop.navigator.opened.first().first, Destination::BuyDomainCredits);
            QVERIFY(m_opened.isEmpty());
        }
        // On the web: the shop of the account's currency, else the first shop.
        shop.account->canInAppPurchased = false;
        shop.account->currentCurrency = QStringLiteral("GBP");
        // No shop matches GBP, so the first one, in USD, is opened. With EUR the matching shop is
        // found.
        page(shop, 0)->actionBuyDomainCredits();
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example/domains?c=USD"))});
        shop.account->currentCurrency = QStringLiteral("EUR");
        page(shop, 0)->actionBuyDomainCredits();
        QCOMPARE(m_opened.last(), QUrl(QStringLiteral("https://shop.example/domains?c=EUR")));
        // Without any shop nothing opens.
        shop.account->inAppShops = QJsonArray();
        page(shop, 0)->actionBuyDomainCredits();
        QCOMPARE(m_opened.size(), 2);
        // Still the single entry from the first click: none of the three web purchases went
        // through the navigator.
        QCOMPARE(shop.navigator.opened.size(), 1);
    }
};

QTEST_MAIN(tst_AccountOfferTab)
#include "tst_AccountOfferTab.moc"
