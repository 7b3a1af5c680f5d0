// The home screen after a sign-in against the real service: the account's credits
// grouped, credits for life, the blog's news served by the service (and none, with the
// rest of the screen as it was, when the blog is down), and the notice of a bought
// domain that ends in 10 days, whose button opens its renewal.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "ui/home/DomainExpirationViewController.h"
#include "ui/home/HomeScreenModel.h"
#include "ui/home/HomeViewController.h"
#include "ui/home/NewsFeed.h"
#include "ui/kit/PointingHandCursorButton.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

// Starts the real service, edits its database to give the shop account known credits and a domain,
// then signs in once and lets the tests share the resulting session context. The edits come before
// the sign-in, so whatever the session reads afterwards already holds them. Tests that need the
// home screen build a new one over that context and wait for its news to settle, while the domain
// notice is produced straight from the context. The cleanup drops the context, signs out and waits
// for the answer before releasing the manager.
class tst_HomeOfferEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    // Takes its folder from m_serviceData, so it has to stay declared after it. Destruction runs
    // in reverse, which ends the service object before the folder is deleted.
    ServiceProcess m_service{m_serviceData.path()};
    std::shared_ptr<StoreManager> m_manager;
    std::shared_ptr<const AccountContext> m_context;

    // Changes the service's own records, as its back office would.
    bool execute(const QString& sql, const QString& argument)
    {
        sqlite3* db = nullptr;
        bool done = false;
        // Opened without the create flag, so a wrong path fails here instead of producing an empty
        // database.
        if (sqlite3_open_v2(QFile::encodeName(m_service.databasePath()).constData(), &db, SQLITE_OPEN_READWRITE,
                            nullptr) == SQLITE_OK) {
            // A lock held by another connection is waited for up to 20 seconds rather than failing
            // at once as busy.
            sqlite3_busy_timeout(db, 20000);
            sqlite3_stmt* statement = nullptr;
            const QByteArray text = sql.toUtf8();
            const QByteArray bound = argument.toUtf8();
            if (sqlite3_prepare_v2(db, text.constData(), -1, &statement, nullptr) == SQLITE_OK) {
                // The length is in UTF-8 bytes, not characters: the "è" of "Lumière" counts for
                // two.
                sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
                // True means the statement ran to its end. An UPDATE whose WHERE matches no row
                // also ends this way.
                done = sqlite3_step(statement) == SQLITE_DONE;
            }
            sqlite3_finalize(statement);
        }
        // Reached after a failed open too, since SQLite can hand back a handle that still has to
        // be closed; closing null does nothing.
        sqlite3_close(db);
        return done;
    }

    std::shared_ptr<HomeViewController> showHome(FakeNavigator& navigator)
    {
        auto screen = std::make_shared<HomeViewController>(navigator, m_context);
        screen->view()->resize(1280, 860);
        screen->view()->show();
        screen->viewDidAppear();
        // The result of the wait is dropped, so a timeout still returns a screen. A test that
        // depends on the load having ended checks isNewsLoaded itself.
        waitUntil([&] { return screen->model().isNewsLoaded(); }, ServiceProcess::WaitMs);
        return screen;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();

        // The shop's account: credits for life and a bought domain that ends in 10 days.
        const QString expiration = QDateTime::currentDateTimeUtc().addDays(10).addSecs(3600).toString(
            QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
        const QJsonArray domains{QJsonObject{{QStringLiteral("Id"), QStringLiteral("mail.atelier-lumiere.example")},
                                             {QStringLiteral("Validity"), 1},
                                             {QStringLiteral("Purchased"), true},
                                             {QStringLiteral("Expiration"), expiration}}};
        // json(?1) makes the bound text a real array inside the details; bound plainly, it would
        // be stored as one string. The name is written into the SQL because execute binds a single
        // argument.
        QVERIFY(execute(QStringLiteral("UPDATE accounts SET details = json_set(details, '$.Domains', json(?1), "
                                       "'$.CreditsExpirationDate', '2100-01-01T00:00:00Z') "
                                       "WHERE display_name = 'Atelier Lumière'"),
                        QString::fromUtf8(QJsonDocument(domains).toJson(QJsonDocument::Compact))));
        QVERIFY(execute(QStringLiteral("UPDATE licenses SET credits = 12345 WHERE account_id = "
                                       "(SELECT id FROM accounts WHERE display_name = ?1)"),
                        QStringLiteral("Atelier Lumière")));

        m_manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(m_manager);
        QVERIFY(m_manager->loginToLicense(serviceaccount::shopLicense(*m_manager)));
        QVERIFY(Session::isValid());
        m_context = AccountContext::fromOpenedSession(m_manager);
        QVERIFY(m_context);
    }
    void cleanupTestCase()
    {
        m_context.reset();
        // Signed out before the end: no session outlives the test.
        bool out = false;
        // Both outcomes set the flag, so a refused sign-out ends the wait as well as an accepted
        // one.
        m_manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
        m_manager.reset();
    }

    void homeShowsTheAccountAndTheNews()
    {
        FakeNavigator navigator;
        const auto screen = showHome(navigator);
        QWidget* view = screen->view();
        // The 12345 credits written during the setup must come out as 12, the language's
        // separator, then 345.
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("myAccountPack"))->text(),
                 QStringLiteral("12") + Strings::text(QStringLiteral("ThousandSeparator")) + QStringLiteral("345"));
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("myAccountCredits"))->text(),
                 Strings::text(QStringLiteral("UcInAppPurchaseCreditsBelvio_Lifetime")));
        QCOMPARE(screen->newsRows().size(), 3);
        QCOMPARE(screen->model().news().first().title, QStringLiteral("Five subject lines that get opened"));
        grabScreen(view, QStringLiteral("home_after_sign_in"));
    }

    void aBlogThatIsDownShowsNoNewsAndNothingElseChanges()
    {
        // Kept so the setting can be put back right after the screen has loaded. That happens
        // before the checks, because a failing QVERIFY leaves the function and later tests would
        // inherit the broken feed.
        const QString feed = UserDefaults::value(QString::fromLatin1(NewsFeed::FeedURLKey)).toString();
        UserDefaults::setValue(QString::fromLatin1(NewsFeed::FeedURLKey),
                               m_service.baseURL() + QStringLiteral("standin/blog/feed/down"));
        FakeNavigator navigator;
        const auto screen = showHome(navigator);
        UserDefaults::setValue(QString::fromLatin1(NewsFeed::FeedURLKey), feed);
        // Tells a load that ended without news from one still pending, which would show no rows
        // either.
        QVERIFY(screen->model().isNewsLoaded());
        QVERIFY(screen->newsRows().isEmpty());
        QVERIFY(!screen->view()->findChild<QLabel*>(QStringLiteral("myAccountPack"))->text().isEmpty());
        QVERIFY(screen->newCampaignButton() != nullptr);
    }

    void aDomainEndingIn10DaysGivesOneNoticeThatRenews()
    {
        FakeNavigator navigator;
        QString renewed;
        // The cast throws if the opener receives anything but a QString, so this also pins the
        // type of the argument passed to the destination.
        navigator.setOpener(Navigator::Destination::DomainSettings,
                            [&renewed](const std::any& domain) { renewed = std::any_cast<QString>(domain); });
        const auto popins =
            DomainExpirationViewController::checkExpiredDomains(navigator, *m_context, QDateTime::currentDateTimeUtc());
        QCOMPARE(popins.size(), 1);
        // The stored end lies 10 days and one hour after the setup. If the test runs two minutes
        // later, 10 days and 58 minutes remain, hence still 10 whole days.
        QCOMPARE(popins.first()->notice().days, qint64(10));
        popins.first()->view()->show();
        QTest::mouseClick(popins.first()->renewButton(), Qt::LeftButton);
        QCOMPARE(renewed, QStringLiteral("mail.atelier-lumiere.example"));
    }
};

QTEST_MAIN(tst_HomeOfferEndToEnd)
#include "tst_HomeOfferEndToEnd.moc"
