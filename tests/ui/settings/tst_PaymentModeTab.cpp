// The account tab's payment mode page: the card on file or the line saying there is
// none, and the card page its buttons open.
#include "ShopFixture.h"

#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/StyledLabel.h"
#include "ui/settings/account/AccountPaymentModeViewController.h"

#include <QLabel>
#include <QTest>

using namespace shopfixture;

// Runs the page against a fixture account and swaps the program's link opener for one that only
// records, so clicks are checked by the addresses they ask for and no browser starts. Tests change
// the account before building a page, then look at which widgets exist or what was recorded.
class tst_PaymentModeTab : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> m_opened;

    // Showing the view matters: a Qt child widget reports isVisible() only once its ancestors are
    // shown.
    static std::shared_ptr<AccountPaymentModeViewController> page(ShopAccount& shop)
    {
        auto made = std::make_shared<AccountPaymentModeViewController>(shop.navigator, shop.open());
        made->view()->show();
        return made;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        // One object serves all the tests, so addresses recorded by the previous one must go
        // first.
        m_opened.clear();
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    // The recording lambda holds this; an empty opener removes it after each test.
    void cleanup() { LinkOpening::setOpener({}); }

    void theCardOnFileShowsAndBothButtonsOpenTheCardPage()
    {
        ShopAccount shop;
        const auto shown = page(shop);
        QVERIFY(shown->creditCardView());
        QVERIFY(!shown->noCreditCardDescription());
        const QString line = shown->creditCardInfoText()->attributedStringValue().string();
        QVERIFY2(line.contains(QStringLiteral("XXXX XXXX XXXX 4242")), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("September 2027")), qPrintable(line));
        grabScreen(shown->view(), QStringLiteral("settings_payment_mode"));
        QTest::mouseClick(shown->modifyButton(), Qt::LeftButton);
        QTest::mouseClick(shown->addButton(), Qt::LeftButton);
        const QUrl card(QStringLiteral("https://account.example/card"));
        // Comparing the whole list checks the count too: one entry per click.
        QCOMPARE(m_opened, (QList<QUrl>{card, card}));
    }

    void anEmptyCardTextIsNoCard()
    {
        ShopAccount shop;
        shop.account->creditCard = QString();
        const auto shown = page(shop);
        // Card view and "no card" line exclude each other: the absent one is a null pointer, not a
        // hidden widget.
        QVERIFY(!shown->creditCardView());
        QVERIFY(shown->noCreditCardDescription()->isVisible());
        QVERIFY(shown->addButton()->isVisible());
    }

    void aCardWithoutExpiryStillShowsItsNumber()
    {
        Account account;
        account.creditCard = QStringLiteral("XXXX 1881");
        const QString line = AccountPaymentModeViewController::cardLine(account, QLocale(QStringLiteral("en_US")));
        QVERIFY(line.contains(QStringLiteral("XXXX 1881")));
        // With no expiry the date part is empty, so the line stops at the label and its four
        // spaces.
        QVERIFY(line.endsWith(Strings::text(QStringLiteral("UcSettingsAccountPaymentMethod_ExpirationDate")) +
                              QStringLiteral("    ")));
    }

    void aMissingOrForeignCardPageOpensNothing()
    {
        ShopAccount shop;
        for (const QString& address : {QString(), QStringLiteral("file:///etc/passwd")}) {
            // The address is set before page() builds a new page, once for the empty address and
            // once for the file one.
            shop.account->creditCardUrl = address;
            page(shop)->buttonOnClick();
        }
        QVERIFY(m_opened.isEmpty());
    }
};

QTEST_MAIN(tst_PaymentModeTab)
#include "tst_PaymentModeTab.moc"
