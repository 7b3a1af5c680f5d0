// The account tab's invoices page: the account's years, a year's invoices asked of the
// service and kept, the stored rows when the service does not answer, and the invoice
// opened in the browser.
#include "ShopFixture.h"

#include "EventLoopWait.h"
#include "NotOpenedNotice.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "shop/InvoicesManager.h"
#include "shop/ShopPurchase.h"
#include "storage/MainEntities.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/HelpLinks.h"
#include "ui/settings/account/AccountInvoicesModel.h"
#include "ui/settings/account/AccountInvoicesViewController.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

using namespace shopfixture;

namespace {

// Used both to prepare the server's answer and to find the requests, so the two cannot drift
// apart.
const QString InvoicesPath = QStringLiteral("/users/account/invoices");

// Makes the service's reply for one year. Each number yields an invoice whose address ends in that
// number, which lets a test tell which one was opened; an empty list yields a year without
// invoices. The date and the amount are the same whatever the year.
QByteArray answer(int year, const QStringList& numbers)
{
    QJsonArray invoices;
    for (const QString& number : numbers) {
        invoices.append(QJsonObject{{"Id", number},
                                    {"Date", "2024-01-15T23:30:00Z"},
                                    {"Amount", "478.80 €"},
                                    {"PaymentMeans", "Card"},
                                    {"Url", "https://account.example/invoices/" + number + ".pdf"}});
    }
    return QJsonDocument(QJsonObject{{"Year", year}, {"Invoices", invoices}}).toJson();
}

} // namespace

class tst_AccountInvoicesTab : public QObject
{
    Q_OBJECT

private:
    static QString cell(const AccountInvoicesViewController& page, int row, int column)
    {
        // The table shows its texts in label widgets and not in items. A cell without a label
        // gives an empty string, so a comparison fails instead of crashing.
        const auto* label = qobject_cast<QLabel*>(page.invoicesTable()->cellWidget(row, column));
        return label ? label->text() : QString();
    }
    static bool waitRows(AccountInvoicesViewController& page, int rows)
    {
        // The row count alone is not enough. A table that is already empty would satisfy a wait
        // for 0 rows before the answer came, so loading must have ended too.
        return waitUntil([&] { return !page.model().isLoading() && page.invoicesTable()->rowCount() == rows; }, 10000);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    // The opener is global and one test's opener refers to a local list. It has to be removed
    // before another test could call it.
    void cleanup() { LinkOpening::setOpener({}); }

    void theYearsRunFromTheAccountsCreationNewestFirst()
    {
        // Half an hour into the new year, to show that the new year is listed from its first day.
        // Both the creation year and the current one are included.
        const QDateTime now(QDate(2026, 1, 1), QTime(0, 30));
        QCOMPARE(AccountInvoicesModel::yearsOf(QDateTime(QDate(2023, 6, 1), QTime(12, 0)), now),
                 (QList<int>{2026, 2025, 2024, 2023}));
        // An account created twenty minutes before now has a single year.
        QCOMPARE(AccountInvoicesModel::yearsOf(QDateTime(QDate(2026, 1, 1), QTime(0, 10)), now), QList<int>{2026});
        // Without a valid creation date the list falls back to the current year instead of being
        // empty.
        QCOMPARE(AccountInvoicesModel::yearsOf(QDateTime(), now), QList<int>{2026});
    }

    void aYearIsListedKeptAndShownWithoutTheService()
    {
        ShopAccount shop;
        // Makes the list of years start at 2023, so that 2024 is there to be picked.
        shop.account->creationDate = QDateTime(QDate(2023, 3, 1), QTime(10, 0), Qt::UTC);
        // The fixture hands out a context that is const. The cast lets the test add the invoices
        // manager, which has to be there before the page is built on this context.
        auto context = std::const_pointer_cast<AccountContext>(shop.open());
        context->invoices = std::make_shared<InvoicesManager>(context->accountID, context->loginID);
        QList<QUrl> opened;
        LinkOpening::setOpener([&opened](const QUrl& url) {
            opened.append(url);
            return true;
        });
        AccountInvoicesViewController page(shop.navigator, context);
        const int thisYear = QDate::currentDate().year();
        // Prepared before the page is shown, because viewDidAppear sends the request for the
        // current year.
        shop.server.answer(InvoicesPath, 200, answer(thisYear, {}));
        page.view()->show();
        page.viewDidAppear();
        // Shown, the current year is chosen and asked for: an order paid since the last
        // showing is listed without a pick of the year already chosen.
        QCOMPARE(page.yearsListButton()->selectedKey().toInt(), thisYear);
        QVERIFY(waitRows(page, 0));
        QCOMPARE(shop.requestsTo(InvoicesPath).size(), 1);
        QCOMPARE(QJsonDocument::fromJson(shop.requestsTo(InvoicesPath).first().body).object().value("Year").toInt(),
                 thisYear);

        shop.server.answer(InvoicesPath, 200, answer(2024, {"F2024-0117", "F2024-0342"}));
        // Choosing by key sets the button's selection, and the handler called next makes the page
        // act on it, as after a pick by the user.
        page.yearsListButton()->selectItemWithKey(2024);
        page.selectedItem(page.yearsListButton());
        QVERIFY(waitRows(page, 2));
        // The last request, since the first was the one sent for the current year.
        const QJsonObject body = QJsonDocument::fromJson(shop.requestsTo(InvoicesPath).last().body).object();
        QCOMPARE(body.value("Year").toInt(), 2024);
        QCOMPARE(body.value("AccountID").toString(), QStringLiteral("acc-1"));
        QCOMPARE(body.value("UserID").toString(), QStringLiteral("user-1"));
        QCOMPARE(cell(page, 0, 0), QStringLiteral("F2024-0117"));
        // The service sent an ordinary space before the currency sign. The page shows a no-break
        // space, so the sign cannot wrap onto a line of its own.
        QCOMPARE(cell(page, 1, 3), QStringLiteral("478.80\u00A0€"));
        QVERIFY(!page.offlineText()->isVisible());
        grabScreen(page.view(), QStringLiteral("settings_invoices"));
        // Button 1 belongs to the second row, so the address opened must be that of F2024-0342.
        QTest::mouseClick(page.openButton(1), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://account.example/invoices/F2024-0342.pdf"))});

        // The service fails: the year's stored rows, and the page says it is offline.
        shop.server.answer(InvoicesPath, 503, QByteArrayLiteral("{\"Code\": 99}"));
        // No invoice was ever received for 2025, so the table empties. The two rows that follow
        // must then come from storage and cannot be left over from the earlier showing.
        page.requestInvoicesForYear(2025);
        QVERIFY(waitRows(page, 0));
        page.requestInvoicesForYear(2024);
        QVERIFY(waitRows(page, 2));
        QVERIFY(page.model().isOffline());
        QVERIFY(page.offlineText()->isVisible());
        QCOMPARE(cell(page, 1, 0), QStringLiteral("F2024-0342"));
        grabScreen(page.view(), QStringLiteral("settings_invoices_offline"));

        // On a desktop that opens nothing, the person is told, with the invoice's address
        // to copy.
        HelpLinks::installNotOpenedNotice();
        // The teller is global too and cleanup resets only the opener, so this guard removes it
        // even when a check below fails.
        const auto untold = qScopeGuard([] { LinkOpening::setNotOpenedTeller({}); });
        // Returning false reports that nothing could be opened, which is what brings up the
        // notice.
        LinkOpening::setOpener([](const QUrl&) { return false; });
        QTest::mouseClick(page.openButton(0), Qt::LeftButton);
        // Retries while events are processed, since the notice need not be there when the click
        // returns. The lines below use the label without another null check.
        QTRY_VERIFY(NotOpenedNotice::shownAddress());
        const QString pdf = QStringLiteral("https://account.example/invoices/F2024-0117.pdf");
        QCOMPARE(NotOpenedNotice::shownAddress()->text(), pdf);
        QCOMPARE(NotOpenedNotice::copyByClick(), pdf);
        grabScreen(page.view(), QStringLiteral("settings_invoice_not_opened"));
    }

    // The service writes amounts with a point and names the payment means in English.
    void amountsAndPaymentMeansReadInTheInterfacesLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("means");
        QTest::addColumn<QString>("shownAmount");
        QTest::addColumn<QString>("shownMeans");
        QTest::newRow("English") << "en"
                                 << "83.88 €"
                                 << "Transfer"
                                 << "83.88\u00A0€"
                                 << "Transfer";
        QTest::newRow("French") << "fr"
                                << "83.88 €"
                                << "Transfer"
                                << "83,88\u00A0€"
                                << "Virement";
        // One decimal is filled up to two and the point becomes a comma: "478.8 EUR" reads "478,80
        // EUR". The currency stays as the service wrote it, letters or sign.
        QTest::newRow("French, one decimal, a card") << "fr"
                                                     << "478.8 EUR"
                                                     << "Card"
                                                     << "478,80\u00A0EUR"
                                                     << "Carte bancaire";
        // A whole amount gets its two decimals, and the missing space before the sign is added as
        // a no-break one.
        QTest::newRow("French, whole") << "fr"
                                       << "17€"
                                       << "Card"
                                       << "17,00\u00A0€"
                                       << "Carte bancaire";
        // A text that does not read as an amount passes through unchanged, ordinary spaces
        // included, and so does a payment means without a translation.
        QTest::newRow("not an amount, an unknown means") << "fr"
                                                         << "about 12 euros"
                                                         << "Cheque"
                                                         << "about 12 euros"
                                                         << "Cheque";
    }
    void amountsAndPaymentMeansReadInTheInterfacesLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, amount);
        QFETCH(QString, means);
        QFETCH(QString, shownAmount);
        QFETCH(QString, shownMeans);
        Strings::setLanguage(language);
        const QString amountShown = ShopPurchase::amountText(amount);
        const QString meansShown = AccountInvoicesModel::paymentText(means);
        // English is restored before the comparisons, because a failed QCOMPARE returns at once
        // and would leave the next tests in the row's language.
        Strings::setLanguage(QStringLiteral("en"));
        QCOMPARE(amountShown, shownAmount);
        QCOMPARE(meansShown, shownMeans);
    }

    void theDateFollowsTheInterfaceTimeZone()
    {
        ShopAccount shop;
        auto context = std::const_pointer_cast<AccountContext>(shop.open());
        auto settings = std::make_shared<MainUserSettingEntity>(context->accountID);
        settings->setUITimeZone(QStringLiteral("Europe/Paris"));
        // The time zone reaches the page through the session, so the settings are put there before
        // the page is built.
        shop.manager->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, settings);
        AccountInvoicesViewController page(shop.navigator, context);
        page.view()->show();
        shop.server.answer(InvoicesPath, 200, answer(2024, {"F1"}));
        // Asked for directly, without viewDidAppear, so no request for the current year competes
        // with this one.
        page.requestInvoicesForYear(2024);
        QVERIFY(waitRows(page, 1));
        // 23:30 in GMT is the next day in Paris.
        const QString date = cell(page, 0, 1);
        // The invoice is dated 15 January at 23:30 GMT, which is 00:30 on the 16th in Paris, one
        // hour ahead in winter. Looking for the day's digits keeps the check independent of the
        // date's format.
        QVERIFY2(date.contains(QStringLiteral("16")) && !date.contains(QStringLiteral("15")), qPrintable(date));
    }
};

QTEST_MAIN(tst_AccountInvoicesTab)
#include "tst_AccountInvoicesTab.moc"
