// A purchase of credits against the real service, in French, as a person makes it from
// the account tab of the settings: the popin names the account's invoice address, the
// order is paid, and the offer page's last purchase and the invoices page's current
// year show it without the panel being opened again.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "account/License.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/SessionShell.h"
#include "session/StoreManager.h"
#include "shop/CreditsPack.h"
#include "shop/ShopPurchase.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/settings/SettingsPanelModel.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/SettingsTabsRegistration.h"
#include "ui/settings/account/AccountInvoicesModel.h"
#include "ui/settings/account/AccountInvoicesViewController.h"
#include "ui/settings/account/AccountOfferViewController.h"
#include "ui/shop/InAppShopInfoPopinController.h"
#include "ui/shop/InAppShopPopinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the main window does when the account's record was read again: the settings
// panel's shown tab reads it again.
class PanelShell : public SessionShell
{
public:
    void accountRefreshed() override
    {
        if (const auto shown = panel.lock())
            shown->refreshScreen(shown->displayedViewController());
    }
    std::weak_ptr<SettingsPanelViewController> panel;
};

// Popins shown for real over a window of 1024 by 768, as the main window shows them.
class ShowingNavigator : public FakeNavigator
{
public:
    ShowingNavigator()
    {
        host.resize(1024, 768);
        host.show();
        content = &host;
    }
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override
    {
        FakeNavigator::showPopin(popin);
        PopinManager::instance().display(popin, &host);
    }
    QWidget host;
};

QString grouped(const char* thousands, const char* units)
{
    return QLatin1String(thousands) + Strings::text(QStringLiteral("ThousandSeparator")) + QLatin1String(units);
}

} // namespace

class tst_PurchaseEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<PanelShell> m_shell = std::make_shared<PanelShell>();
    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<const AccountContext> m_context;

    static QString invoiceCell(const AccountInvoicesViewController& page, int row, int column)
    {
        const auto* label = qobject_cast<QLabel*>(page.invoicesTable()->cellWidget(row, column));
        return label ? label->text() : QString();
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        registerSettingsTabs();
        m_manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(m_manager);
        QVERIFY(m_manager->loginToLicense(serviceaccount::shopLicense(*m_manager)));
        m_context = AccountContext::fromOpenedSession(m_manager);
        QVERIFY(m_context);
        Session::setShell(m_shell);
    }
    void cleanupTestCase()
    {
        Session::setShell(nullptr);
        m_context.reset();
        bool out = false;
        m_manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
        m_manager.reset();
    }

    void aPurchaseIsTheLastOneAndItsInvoiceIsListed()
    {
        ShowingNavigator navigator;
        const auto panel =
            SettingsPanelViewController::open(navigator, m_context, SettingsPanelModel::Account,
                                              SettingsPanelViewController::accountFacts(m_context.get()));
        m_shell->panel = panel;

        // The invoices page, seen once before the order: nothing issued this year.
        panel->choosePage(SettingsPanelModel::Account, 5);
        const auto invoices =
            std::dynamic_pointer_cast<AccountInvoicesViewController>(panel->screen(SettingsPanelModel::Account, 5));
        QVERIFY(invoices);
        QTRY_VERIFY_WITH_TIMEOUT(!invoices->model().isLoading(), ServiceProcess::WaitMs);
        QCOMPARE(invoices->invoicesTable()->rowCount(), 0);

        panel->choosePage(SettingsPanelModel::Account, 3);
        const auto offer =
            std::dynamic_pointer_cast<AccountOfferViewController>(panel->screen(SettingsPanelModel::Account, 3));
        QVERIFY(offer && offer->offerDescription());
        QVERIFY2(offer->offerDescription()->text().contains(grouped("15", "000")),
                 qPrintable(offer->offerDescription()->text()));

        // The smallest pack, a month: the popin says where the invoice goes.
        const Account account = *m_manager->store().license->account;
        const std::optional<QList<CreditsPack>> packs = CreditsPack::allPacks(account);
        QVERIFY(packs && !packs->isEmpty());
        const auto popin =
            InAppShopPopinController::display(navigator, m_context, ShopPurchase::CreditsMonthly, packs->first());
        const QString invoiceText = popin->view()->findChild<QLabel*>(QStringLiteral("invoiceContainer"))->text();
        QVERIFY2(invoiceText.contains(QStringLiteral("compta@atelier-lumiere.example")), qPrintable(invoiceText));
        QVERIFY(!invoiceText.contains(m_manager->store().username.value_or(QStringLiteral("?"))));
        grabScreen(&navigator.host, QStringLiteral("e2e_purchase_popin_fr"));

        const qint64 before = m_manager->store().license->credits;
        popin->termsBox()->click();
        popin->orderButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), ServiceProcess::WaitMs);
        QVERIFY(popin->resultPopin()->success());
        QCOMPARE(m_manager->store().license->credits, before + 5000);

        // The offer page shows the pack just bought as the last purchase.
        const QString description = offer->offerDescription()->text();
        QVERIFY2(description.contains(grouped("5", "000")) && !description.contains(grouped("15", "000")),
                 qPrintable(description));
        grabScreen(&navigator.host, QStringLiteral("e2e_purchase_result_fr"));
        popin->resultPopin()->closeButton()->click();
        QTRY_VERIFY(!popin->isDisplayed());
        grabScreen(&navigator.host, QStringLiteral("e2e_purchase_offer_fr"));

        // The invoices page lists the order in the current year, its amount with tax.
        panel->choosePage(SettingsPanelModel::Account, 5);
        QTRY_VERIFY_WITH_TIMEOUT(invoices->invoicesTable()->rowCount() == 1, ServiceProcess::WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!invoices->model().isLoading(), ServiceProcess::WaitMs);
        QCOMPARE(invoices->invoicesTable()->rowCount(), 1);
        QVERIFY(invoiceCell(*invoices, 0, 0).startsWith(QStringLiteral("F%1-").arg(QDate::currentDate().year())));
        QCOMPARE(invoiceCell(*invoices, 0, 3), ShopPurchase::amountText(QStringLiteral("47.88 €")));
        QVERIFY(!invoices->model().isOffline());
        grabScreen(&navigator.host, QStringLiteral("e2e_purchase_invoices_fr"));
    }
};

QTEST_MAIN(tst_PurchaseEndToEnd)
#include "tst_PurchaseEndToEnd.moc"
