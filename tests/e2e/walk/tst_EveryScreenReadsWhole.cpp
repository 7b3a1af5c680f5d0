// Every screen a person reaches from home reads whole at the smallest window, in English
// and in French: no label, button or column header cut (unless it elides on purpose and
// its tool tip holds the whole text), no strings-table key, no placeholder left unfilled.
// Each place is reached, left to settle, grabbed and read; nothing is clicked but the way
// there. The test fails listing every fault with its place.
#include "Places.h"
#include "SentCampaign.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
// Long enough for the tables to shorten it, as people name their campaigns.
const QString SentName = QStringLiteral("Soldes d\u2019hiver : toute la collection à prix doux");
// A second campaign whose name starts as the first's: shortened alike, only their whole
// names tell them apart.
const QString DraftName = QStringLiteral("Soldes d\u2019hiver : toute la collection à petits prix");
// The tool tip of a row's statistics action, in the languages a run may show.
const QStringList StatisticsTips{QStringLiteral("Statistics"), QStringLiteral("Statistiques")};

} // namespace

class EveryScreenReadsWholeTest : public PlacesFixture
{
    Q_OBJECT

    QString m_language;
    QStringList m_faults;
    QStringList m_places;

    // The place read: its picture, and every text a person would read wrong.
    void read(RunningApplication& app, const QString& place)
    {
        settleDown(app);
        m_places << place;
        QString picture = place;
        picture.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        app.grab(QStringLiteral("texts_%1_%2").arg(m_language, picture));
        for (const QString& fault : textFaults(app)) {
            m_faults << QStringLiteral("%1: %2").arg(place, fault);
            // The failure's message is cut short: each fault is told whole.
            qInfo().noquote() << m_faults.last();
        }
    }
    // The place reached (tried twice: a click while a screen still opens is not taken),
    // then read; a place never reached is a fault of its own.
    bool visit(RunningApplication& app, const QString& place, const std::function<bool()>& reach)
    {
        const bool reached = reach() || reach();
        if (!reached) {
            app.grab(QStringLiteral("texts_%1_failed_%2").arg(m_language, QString(place).replace(u' ', u'_')));
            m_faults << QStringLiteral("%1: not reached").arg(place);
            return false;
        }
        read(app, place);
        return true;
    }

    // The button clicked until the widget shows, for a short while: a place that does not
    // open soon is told at once rather than waited for.
    static bool openUntilShown(RunningApplication& app, const QString& button, const QString& shown)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::scaled(15'000)) {
            app.click(button);
            if (!app.waitShown(shown, 3000).isEmpty())
                return true;
        }
        return false;
    }
    // From home, the shortcut until the screen's widget shows.
    static bool fromHome(RunningApplication& app, const QString& shortcut, const QString& shown)
    {
        return home(app) && openUntilShown(app, shortcut, shown);
    }

    // Each tab (or page) button whose name starts so, clicked and read in turn.
    void visitEach(RunningApplication& app, const QString& prefix, const QString& place)
    {
        QStringList buttons;
        for (const QString& name : names(controls(app))) {
            if (name.startsWith(prefix))
                buttons << name;
        }
        buttons.sort();
        for (const QString& button : std::as_const(buttons))
            visit(app, QStringLiteral("%1 %2").arg(place, button.mid(prefix.size())),
                  [&] { return app.click(button) && (QTest::qWait(300), true); });
    }

    void visitSections(RunningApplication& app)
    {
        visit(app, QStringLiteral("home"), [&] { return home(app); });
        visit(app, QStringLiteral("user menu"), [&] {
            return home(app) && app.click(QStringLiteral("userMenuButton")) &&
                   !app.waitShown(QStringLiteral("buyCredits"), 5000).isEmpty();
        });
        visit(app, QStringLiteral("lists"),
              [&] { return fromHome(app, QStringLiteral("homeShortcut0"), QStringLiteral("ListsViewController")); });
        visit(app, QStringLiteral("templates"), [&] {
            return fromHome(app, QStringLiteral("homeShortcut1"), QStringLiteral("TemplatesViewController"));
        });
        visit(app, QStringLiteral("my templates"), [&] {
            return app.click(QStringLiteral("userTemplatesButt")) &&
                   (!app.waitShown(QStringLiteral("templatesEmptyView"), 5000).isEmpty() ||
                    app.isShown(QStringLiteral("templateItem0")));
        });
        visit(app, QStringLiteral("extensions"), [&] {
            return app.click(QStringLiteral("crumb.section.1")) &&
                   app.clickControlWith(QStringLiteral("\u201cExtensions\u201d")) &&
                   !app.waitShown(QStringLiteral("ExtensionsViewController"), 5000).isEmpty();
        });
        visit(app, QStringLiteral("campaigns"),
              [&] { return fromHome(app, QStringLiteral("homeShortcut2"), QStringLiteral("CampViewController")); });
        visit(app, QStringLiteral("send history"),
              [&] { return app.click(QStringLiteral("histoButt")) && (QTest::qWait(300), true); });
        visitReports(app);
        visit(app, QStringLiteral("blacklists"),
              [&] { return fromHome(app, QStringLiteral("homeShortcut4"), QStringLiteral("blacklistsTable")); });
        visit(app, QStringLiteral("a blacklist"), [&] {
            return app.click(QStringLiteral("blacklistName1")) &&
                   !app.waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty();
        });
    }

    // The global report and its tabs (the account has sent nothing yet).
    void visitReports(RunningApplication& app)
    {
        if (visit(app, QStringLiteral("reports"), [&] {
                return fromHome(app, QStringLiteral("homeShortcut3"), QStringLiteral("GlobalReportViewController"));
            }))
            visitEach(app, QStringLiteral("globalReportTab"), QStringLiteral("report"));
    }

    void visitShop(RunningApplication& app)
    {
        visit(app, QStringLiteral("shop credits"), [&] {
            return home(app) &&
                   openUntilShown(app, QStringLiteral("buyCreditsButton"), QStringLiteral("creditsSlider"));
        });
        visit(app, QStringLiteral("shop order"), [&] {
            return app.click(QStringLiteral("orderMonthButton")) &&
                   !app.waitShown(QStringLiteral("purchaseTerms")).isEmpty();
        });
        app.click(QStringLiteral("purchaseCancel"));
        app.waitGone(QStringLiteral("purchaseTerms"));
    }

    // The settings' tabs and each tab's pages; the account's offer leads to the domains'
    // shop.
    void visitSettings(RunningApplication& app)
    {
        if (!visit(app, QStringLiteral("settings"), [&] {
                return home(app) && app.trigger(QStringLiteral("menu.Menu_Settings")) &&
                       !app.waitShown(QStringLiteral("settingsTab_0")).isEmpty();
            }))
            return;
        for (int tab = 0; tab < 6; ++tab) {
            const QString button = QStringLiteral("settingsTab_%1").arg(tab);
            if (!visit(app, QStringLiteral("settings tab %1").arg(tab),
                       [&] { return app.click(button) && (QTest::qWait(300), true); }))
                continue;
            visitEach(app, QStringLiteral("settingsPage_%1_").arg(tab), QStringLiteral("settings page %1").arg(tab));
        }
        app.click(QStringLiteral("popinClose"));
        app.waitGone(QStringLiteral("settingsTab_0"));
    }

    // A new campaign's pages, from its settings to the builder's panels.
    void visitCampaign(RunningApplication& app)
    {
        if (!visit(app, QStringLiteral("campaign settings"), [&] {
                if (!home(app))
                    return false;
                newCampaign(app);
                return app.isShown(QStringLiteral("campaignName"));
            }))
            return;
        visit(app, QStringLiteral("campaign recipients"), [&] { return reachRecipients(app); });
        if (!visit(app, QStringLiteral("message header"), [&] { return reachMessageHeader(app, true); }))
            return;
        const auto page = [&](const QString& button, const QString& shown) {
            return [&app, button, shown] { return openUntilShown(app, button, shown); };
        };
        visit(app, QStringLiteral("creation mode"),
              page(QStringLiteral("campaignPage.creationModeA"), QStringLiteral("createWithCodeEditor")));
        visit(app, QStringLiteral("structures"),
              page(QStringLiteral("campaignPage.htmlA"), QStringLiteral("newStructButt")));
        if (!visit(app, QStringLiteral("builder"), [&] {
                return openUntilShown(app, QStringLiteral("newStructButt"), QStringLiteral("panel1Butt")) &&
                       (walk::pause(1500), true);
            }))
            return;
        for (const QString& panel :
             {QStringLiteral("panel1Butt"), QStringLiteral("panel2Butt"), QStringLiteral("panel3Butt")})
            visit(app, QStringLiteral("builder %1").arg(panel),
                  [&] { return app.click(panel) && (QTest::qWait(300), true); });
        // The message as a phone shows it, then back to the desktop's view.
        if (visit(app, QStringLiteral("builder's mobile view"),
                  [&] { return app.click(QStringLiteral("mobileButt")) && (walk::pause(1500), true); }))
            app.click(QStringLiteral("desktopButt"));
        // A module with its button dropped, then the built message's text version and its
        // links (open once the text version was seen): its unsubscribe link among them,
        // the longest kind.
        if (visit(app, QStringLiteral("builder with a module"),
                  [&] {
                      return app.backToThePalette() &&
                             app.dragModule(walk::ImageModule, QStringLiteral(".module, #dragndrop_placeholder")) &&
                             (walk::pause(1500), true);
                  }) &&
            visit(app, QStringLiteral("text version of a built message"),
                  page(QStringLiteral("campaignPage.textA"), QStringLiteral("textEditorTextView"))))
            visit(app, QStringLiteral("links page of a built message"),
                  page(QStringLiteral("campaignPage.linksA"), QStringLiteral("linksTestAll")));
    }

    // A text-only campaign's text and links pages, then a split campaign's split-test page.
    void visitTextCampaign(RunningApplication& app)
    {
        if (visit(app, QStringLiteral("text page"), [&] { return textPage(app); }))
            visit(app, QStringLiteral("links page"), [&] { return linksFromTheTextPage(app); });
        // Each winner method shows its explanation under its button: the last one stands
        // nearest the section's right edge.
        if (visit(app, QStringLiteral("split test page"), [&] { return splitPage(app); }))
            visit(app, QStringLiteral("split test page, a winner chosen by hand"), [&] {
                return app.click(QStringLiteral("winnerManualButtonCell")) &&
                       !app.waitShown(QStringLiteral("winnerInfoManuelTextField"), 5000).isEmpty();
            });
    }

    // A sent campaign's report from the campaigns screen's row, on the tab until its
    // widget shows.
    static bool reportTab(RunningApplication& app, const QString& tab, const QString& shown)
    {
        if (!home(app) || !app.clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")))
            return false;
        // The sent campaign's row, whichever of the two comes first.
        if ((!app.clickRowAction(QStringLiteral("campaignsTable"), 0, StatisticsTips) &&
             !app.clickRowAction(QStringLiteral("campaignsTable"), 1, StatisticsTips)) ||
            app.waitShown(QStringLiteral("reportScatterPlot")).isEmpty())
            return false;
        return openUntilShown(app, tab, shown);
    }

    // The screens that show a sent campaign: the campaigns list with its row, the
    // global report with its header, table and tabs, and the campaign's report.
    void visitSentCampaign(RunningApplication& app)
    {
        visit(app, QStringLiteral("campaigns with a sent one"),
              [&] { return fromHome(app, QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")); });
        if (visit(app, QStringLiteral("reports of a sent campaign"), [&] {
                return fromHome(app, QStringLiteral("homeShortcut3"), QStringLiteral("globalCampaignsGrid"));
            }))
            visitEach(app, QStringLiteral("globalReportTab"), QStringLiteral("reports of a sent campaign"));
        const struct
        {
            const char* place;
            QString button;
            QString shown;
        } tabs[] = {
            {"report home", QStringLiteral("reportTabHome"), QStringLiteral("reportOpenText")},
            {"report technologies", QStringLiteral("reportTabTechnology"), QStringLiteral("technologyTable")},
            {"report recipients", QStringLiteral("reportTabRecipients"), QStringLiteral("reportRecipientsGrid")},
            {"report content", QStringLiteral("reportTabContent"), QStringLiteral("reportContentLinks")},
        };
        for (const auto& tab : tabs)
            visit(app, QString::fromLatin1(tab.place), [&] { return reportTab(app, tab.button, tab.shown); });
    }

    // The analysis of a campaign's recipients, offered once they are pasted, then run:
    // its question, then its outcome with the domains it could not check.
    void visitRecipientsAnalysis(RunningApplication& app)
    {
        if (!visit(app, QStringLiteral("recipients analysis"), [&] {
                if (!newCampaignPage(app) || !reachRecipients(app))
                    return false;
                app.click(QStringLiteral("recipientsImportButton"));
                app.waitShown(QStringLiteral("recipientsImportMenu"), 5000);
                app.trigger(QStringLiteral("recipientsSource.paste"));
                return !app.waitShown(QStringLiteral("PasteContactsText"), 5000).isEmpty() &&
                       app.type(QStringLiteral("PasteContactsText"),
                                QStringLiteral("ann@example.com\nbob@nowhere.example\nbad@@address")) &&
                       app.click(QStringLiteral("PasteContactsImportButton")) &&
                       !app.waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty();
            }))
            return;
        visit(app, QStringLiteral("recipients analysis outcome"), [&] {
            // The badly written address is set aside: the way to the exclusions ends it.
            return app.click(QStringLiteral("recipientsAnalyseStart")) &&
                   app.waitText(QStringLiteral("recipientsAnalyseStart"),
                                QStringLiteral("Voir les destinataires exclus"));
        });
        settle(app);
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyScreenReadsWholeAtTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void everyScreenReadsWholeAtTheSmallestWindow()
    {
        QFETCH(QString, language);
        m_language = language;
        m_faults.clear();
        m_places.clear();
        auto app = launchSignedIn({language, QSize(Width, Height)});
        QVERIFY(app);

        visitSections(*app);
        visitShop(*app);
        visitSettings(*app);
        visitTextCampaign(*app);
        visitCampaign(*app);

        qInfo().noquote() << m_places.size() << "places read:" << m_places.join(QStringLiteral(", "));
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("Texts a person would read wrong:\n  ") +
                                                m_faults.join(QStringLiteral("\n  "))));
        endWithSigterm(*app);
    }

    // The screens that only a sent campaign fills, in French at the smallest window: its
    // long name in the tables, the reports' headers and grids, and an analysis's outcome.
    void theScreensOfASentCampaignReadWhole()
    {
        m_language = QStringLiteral("fr");
        m_faults.clear();
        m_places.clear();
        const QString account =
            m_service->queryRows("SELECT id FROM accounts WHERE display_name = ?1", QStringLiteral("Atelier Lumière"))
                .value(0);
        QVERIFY(!account.isEmpty());
        // The person makes two campaigns named alike; meanwhile the second is sent and read.
        auto app = launchSignedIn({m_language, QSize(Width, Height)});
        QVERIFY(app);
        const QDir folders(FileSystem::pathForKind(DataKind::Campaigns, account));
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), DraftName));
        closeCampaignToHome(*app);
        const QStringList drafts = folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(drafts.size(), 1);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), SentName));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
        QStringList campaigns = folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        campaigns.removeAll(drafts.first());
        QCOMPARE(campaigns.size(), 1);
        const QString campaign = campaigns.first();
        const QString send = walk::firstSendOf(account, campaign);
        QVERIFY(!send.isEmpty());
        for (const QString& history : filesNamed(QStringLiteral(".routing")))
            QVERIFY(QFile::remove(history));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime firstHour(now.addDays(-2).date(), QTime(now.time().hour(), 0), QTimeZone::utc());
        QVERIFY(walk::sendOnTheService(account, campaign, send, SentName));
        QVERIFY(walk::recordRouting(account, campaign, send));
        QVERIFY(walk::activityOnThisComputer(account, campaign, SentName, firstHour));

        app = launchSignedIn({m_language, QSize(Width, Height)});
        QVERIFY(app);
        visitSentCampaign(*app);
        visitRecipientsAnalysis(*app);

        qInfo().noquote() << m_places.size() << "places read:" << m_places.join(QStringLiteral(", "));
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("Texts a person would read wrong:\n  ") +
                                                m_faults.join(QStringLiteral("\n  "))));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(EveryScreenReadsWholeTest)
#include "tst_EveryScreenReadsWhole.moc"
