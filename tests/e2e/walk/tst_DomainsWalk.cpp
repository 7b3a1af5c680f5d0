// A person's walk through the domains tab: the application menu's Settings, the domains
// tab with the account's domain; a subdomain of the company's domain is delegated (its
// TXT record shown, then the name servers, then the service's checks) and shows in the
// list; a new domain is bought in the tab with a domain credit and listed. A picture is grabbed at each step.
#include "WalkSupport.h"

class DomainsWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // Whether `wanted` comes to hold for the control's state.
    static bool waitFor(RunningApplication& app, const QString& name,
                        const std::function<bool(const QJsonObject&)>& wanted)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            const QJsonObject state = app.waitShown(name);
            if (!state.isEmpty() && wanted(state))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    static bool enabled(const QJsonObject& state) { return state.value(QStringLiteral("enabled")).toBool(); }
    static std::function<bool(const QJsonObject&)> showing(const QString& text)
    {
        return
            [text](const QJsonObject& state) { return state.value(QStringLiteral("text")).toString().contains(text); };
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonDelegatesASubdomainAndBuysADomain()
    {
        const QString subdomain = QStringLiteral("promo.atelier-lumiere.example");
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(app->click(QStringLiteral("settingsTab_3")));
        // The account's own default is selected; the account's valid domain is listed.
        QVERIFY(!app->waitShown(QStringLiteral("domainsList")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("domainsOwn")).isEmpty());
        app->grab(QStringLiteral("walk_domains_01_home"));

        QVERIFY(app->click(QStringLiteral("domainsOwn")));
        QVERIFY(app->click(QStringLiteral("domainsPickDelegation")));
        QVERIFY(app->type(QStringLiteral("domainsSubdomainField"), subdomain));
        QVERIFY(app->click(QStringLiteral("domainsSubdomainCheck")));
        QVERIFY(waitFor(*app, QStringLiteral("domainsDelegationNext"), enabled));
        QVERIFY(!app->waitShown(QStringLiteral("domainsDelegationTxt")).isEmpty());
        app->grab(QStringLiteral("walk_domains_02_txt_record"));
        QVERIFY(app->click(QStringLiteral("domainsDelegationNext")));
        QVERIFY(!app->waitShown(QStringLiteral("domainsNameServers")).isEmpty());
        app->grab(QStringLiteral("walk_domains_03_name_servers"));
        QVERIFY(app->click(QStringLiteral("domainsDelegationSave")));
        QVERIFY(!app->waitShown(QStringLiteral("domainsDelegationWaiting")).isEmpty());
        app->grab(QStringLiteral("walk_domains_04_delegation_saved"));

        // Home again: the new domain is listed, and selected.
        QVERIFY(app->click(QStringLiteral("domainsBack")));
        QVERIFY(waitFor(*app, QStringLiteral("domainsList"), showing(subdomain)));
        app->grab(QStringLiteral("walk_domains_05_listed"));

        // Buying a new domain in the tab with one of the account's domain credits: the
        // name, the service's answer, the order; back home it is listed.
        QVERIFY(app->click(QStringLiteral("domainsBuy")));
        QVERIFY(!app->waitShown(QStringLiteral("domainsVendorName")).isEmpty());
        QVERIFY(app->type(QStringLiteral("domainsVendorName"), QStringLiteral("lumiere-neuve")));
        app->grab(QStringLiteral("walk_domains_06_buy_step"));
        QVERIFY(waitFor(*app, QStringLiteral("domainsVendorAvailability"), enabled));
        QVERIFY(app->click(QStringLiteral("domainsVendorAvailability")));
        QVERIFY(waitFor(*app, QStringLiteral("domainsVendorOrder"), enabled));
        app->grab(QStringLiteral("walk_domains_07_buy_order"));
        QVERIFY(app->click(QStringLiteral("domainsVendorOrder")));
        QVERIFY(!app->waitShown(QStringLiteral("domainsPaidTitle")).isEmpty());
        app->grab(QStringLiteral("walk_domains_08_bought"));
        QVERIFY(app->click(QStringLiteral("domainsBack")));
        QVERIFY(app->waitGone(QStringLiteral("domainsVendorName")));
        QVERIFY(waitFor(*app, QStringLiteral("domainsList"), showing(QStringLiteral("lumiere-neuve."))));
        app->grab(QStringLiteral("walk_domains_09_bought_listed"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(DomainsWalkTest)
#include "tst_DomainsWalk.moc"
