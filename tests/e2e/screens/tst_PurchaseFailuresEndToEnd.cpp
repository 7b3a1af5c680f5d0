// A purchase of credits that does not go through, against the real service, in French:
// the card refused, the session ended on the service's side, the service stopped. The
// result tells each cause as it is, and only an ended session asks for the sign-in.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "account/License.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/ServiceFailure.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/StoreManager.h"
#include "shop/CreditsPack.h"
#include "shop/ShopPurchase.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/shop/InAppShopInfoPopinController.h"
#include "ui/shop/InAppShopPopinController.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Popins shown for real over a window of 1024 by 768, as the main window shows them.
class ShowingNavigator : public FakeNavigator
{
public:
    // The host window is sized and shown before a popin can be asked for, and content points at
    // it. Both belong to this object, so the navigator has to outlive the popins displayed over
    // it.
    ShowingNavigator()
    {
        host.resize(1024, 768);
        host.show();
        content = &host;
    }
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override
    {
        // The base class's own handling is kept, then the popin is displayed over host, the same
        // window the test grabs at its end.
        FakeNavigator::showPopin(popin);
        PopinManager::instance().display(popin, &host);
    }
    QWidget host;
};

// Selects what the test breaks before it opens the purchase popin; the purchase itself is then
// made the same way for each value.
enum class Failure
{
    CardRefused,
    SessionEnded,
    ServiceStopped
};

} // namespace

// Makes the enum known to Qt's metatypes, which the Failure column of the data table relies on.
// The macro specialises a Qt template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Failure)

class tst_PurchaseFailuresEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    // Built from the path of m_serviceData, so it must be declared after it. Destruction runs the
    // other way round: the service object goes before its directory.
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<const AccountContext> m_context;
    // Raised by the handler set in initTestCase and put back to zero before each row.
    int m_sessionEndedTold = 0;

    // Posts to the service and waits for the answer. Both callbacks set done, but only the success
    // one sets accepted, so an error and a timeout both return false. The wait is the left
    // operand, so accepted is read once the answer is in.
    static bool standin(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        bool done = false;
        bool accepted = false;
        client.postPath(
            path, body, [&](const APIOperation&, const QByteArray&) { done = accepted = true; },
            [&](const APIOperation&, const Error&) { done = true; });
        return waitUntil([&] { return done; }, ServiceProcess::WaitMs) && accepted;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        ServiceFailure::setSessionEndedHandler([this](const QString&) { ++m_sessionEndedTold; });
    }
    // The handler captures this test object, so it is removed before the object goes.
    void cleanupTestCase() { ServiceFailure::setSessionEndedHandler(nullptr); }

    // Runs before each row, so each gets its own sign-in. The row that ends its session could not
    // lend its token to the next one. The context is built last, from the session the license
    // login has opened.
    void init()
    {
        m_sessionEndedTold = 0;
        m_manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(m_manager);
        QVERIFY(m_manager->loginToLicense(serviceaccount::shopLicense(*m_manager)));
        m_context = AccountContext::fromOpenedSession(m_manager);
        QVERIFY(m_context);
    }
    // Does nothing more when the sign-in failed and left no manager. Otherwise either outcome of
    // the sign-out will do: two of the rows have already ended the session or stopped the service,
    // so success cannot be required.
    void cleanup()
    {
        m_context.reset();
        if (!m_manager)
            return;
        bool out = false;
        m_manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
        m_manager.reset();
    }

    void eachFailureIsToldByItsCause_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("sessionEnded");
        QTest::newRow("card refused") << Failure::CardRefused
                                      << Strings::text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsTitle1")
                                      << Strings::text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsTitle2")
                                      << false;
        QTest::newRow("session ended") << Failure::SessionEnded
                                       << Strings::text("UcInAppPurchaseConfirmation_ErrorNotPlacedTitle")
                                       << Strings::text("ServiceFailure_SessionEnded") << true;
        // Last: the service stays stopped.
        QTest::newRow("service stopped") << Failure::ServiceStopped
                                         << Strings::text("UcInAppPurchaseConfirmation_ErrorUnconfirmedTitle")
                                         << Strings::text("ServiceFailure_Unreachable") << false;
    }
    void eachFailureIsToldByItsCause()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, sessionEnded);

        const QString token = m_manager->store().login.token.value_or(QString());
        switch (failure) {
        case Failure::CardRefused:
            QVERIFY(standin(QStringLiteral("standin/users/purchase/refusals"), {{"count", 1}}));
            break;
        case Failure::SessionEnded:
            // Another sign-out of the same session (another computer, the service's
            // own end of idle sessions): the token is no longer known.
            QVERIFY(APIClient::logoutWithToken(token, m_manager->store().login.uid, QString()).succeeded());
            break;
        case Failure::ServiceStopped:
            m_service.stop();
            break;
        }

        ShowingNavigator navigator;
        const Account account = *m_manager->store().license->account;
        const std::optional<QList<CreditsPack>> packs = CreditsPack::allPacks(account);
        // The packs are read after the failure is set up, so they have to be available even in the
        // row where the service is stopped.
        QVERIFY(packs && !packs->isEmpty());
        const qint64 before = m_manager->store().license->credits;
        const auto popin =
            InAppShopPopinController::display(navigator, m_context, ShopPurchase::CreditsMonthly, packs->first());
        popin->termsBox()->click();
        popin->orderButton()->click();
        // The result arrives through the event loop, which this macro keeps running while it polls
        // for a result popin that is not null.
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), ServiceProcess::WaitMs);
        const auto result = popin->resultPopin();
        QVERIFY(!result->success());
        QCOMPARE(result->caption1()->text(), title);
        // The detail is looked for in its HTML-escaped form and as a part of the caption, so other
        // text may surround it.
        QVERIFY2(result->caption2()->text().contains(detail.toHtmlEscaped()), qPrintable(result->caption2()->text()));
        // Only the card's refusal speaks of the card.
        QCOMPARE(result->caption2()->text().contains(
                     Strings::text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsTitle2").toHtmlEscaped()),
                 failure == Failure::CardRefused);
        // The account's own periodic requests may tell it too: at least once, or never.
        QCOMPARE(m_sessionEndedTold > 0, sessionEnded);
        // A purchase that failed leaves the credits as they were, whatever the cause.
        QCOMPARE(m_manager->store().license->credits, before);
        // The row's tag goes into the picture's name with its spaces replaced: "card refused"
        // gives e2e_purchase_failure_card_refused_fr.
        grabScreen(&navigator.host, QStringLiteral("e2e_purchase_failure_%1_fr")
                                        .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
        // The result is closed first, then the purchase popin under it, both before the local
        // navigator and its window are destroyed.
        result->closeButton()->click();
        popin->close();
    }
};

QTEST_MAIN(tst_PurchaseFailuresEndToEnd)
#include "tst_PurchaseFailuresEndToEnd.moc"
