// The technologies tab of a campaign report on a seeded campaign: its shares and bars
// (every bar shown with 8 systems and 13 mail clients), the choosers that never offer
// the other's dimension, the table they cross, and its CSV export: the file's text, a
// field that needs quoting or could run as a formula, and a place that cannot be
// written.
#include "ReportTabFixture.h"
#include "ScreenGrab.h"

#include "ui/reports/DonutChartView.h"
#include "ui/reports/ReportTechnologyBarChartViewController.h"
#include "ui/reports/ReportTechnologyExport.h"
#include "ui/reports/ReportTechnologyTableView.h"
#include "ui/reports/ReportTechnologyViewController.h"
#include "ui/screen/Notification.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ReportTechnologyFigures;

// Seeds a campaign into a fresh test account, shows the tab over it in a host, waits for the
// figures to be computed and then reads the widgets. The save panel and the file opener are
// replaced for the whole run by functions that answer with m_chosenPath and record into m_opened.
// An export test therefore sets the path before it clicks, waits for the export to end and leaves
// its task in m_lastTask. cleanup() waits for that task to be released before it drops the
// account.
class tst_TechnologyTab : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init() and released by cleanup(), so no test or data row sees the campaigns of
    // another. Its context is handed to each host.
    std::unique_ptr<reporttab::TestAccount> m_account;
    QTemporaryDir m_files;
    // Paths the tab asked to open, emptied before each test; it must stay empty after a failed
    // export.
    QStringList m_opened;
    // What the replaced save panel answers. It is read during the click on the export button, so
    // it has to be set before.
    QString m_chosenPath;
    // The last export's notice: its end is still under way when the test ends.
    std::weak_ptr<Notification> m_lastTask;

    // A golden file that cannot be opened reads as empty, which makes the comparison with a
    // written export fail instead of stopping here. The directory macro must be a string literal,
    // as it is joined to "/" at compile time.
    static QByteArray golden(const QString& name)
    {
        QFile file(QStringLiteral(TARVONEL_REPORTS_GOLDEN_DIR "/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The tab shown over the campaign, its figures drawn.
    void showTab(reporttab::Host& host, ReportTechnologyViewController& tab)
    {
        host.show(tab, QSize(1100, 720));
        host.waitLoaded();
        // The figures arrive after the tab is shown. Waiting for all three conditions avoids
        // reading a tab that has not begun computing, or one whose table is not displayed yet.
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isStale() && !tab.isComputing() && tab.tableView()->isVisible(), 30'000);
    }

    // Joins a bar's name and its percentage, as in "Windows 100%", so that one comparison covers
    // names, values, order and number of bars.
    static QStringList labelsOf(const ReportTechnologyBarChartView* chart)
    {
        QStringList names;
        for (const auto* bar : chart->bars())
            names << bar->valueName() + QLatin1Char(' ') + bar->percentageText();
        return names;
    }

private slots:
    void initTestCase()
    {
        // Kept short because cleanup() waits for the last export's notice to be released.
        Notification::setEndDelayMilliseconds(50);
        // Answers at once, inside the click. If the proposed name differs, QCOMPARE returns from
        // the lambda before the path is given, so the export does not go on.
        ReportTechnologyViewController::setSavePanel(
            [this](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                QCOMPARE(proposed, QStringLiteral("Technologies.csv"));
                chosen(m_chosenPath);
            });
        ReportTechnologyViewController::setFileOpener([this](const QString& path) { m_opened << path; });
    }
    void cleanupTestCase()
    {
        // Both functions capture this test object and are set on the class, not on one tab, so
        // they are removed before the object goes away.
        ReportTechnologyViewController::setSavePanel({});
        ReportTechnologyViewController::setFileOpener({});
    }
    // Qt Test runs this before each test function and again for each data row.
    void init()
    {
        m_account = std::make_unique<reporttab::TestAccount>();
        m_opened.clear();
    }
    void cleanup()
    {
        // The wait comes before the reset, so the account is not taken from under an export that
        // is still ending. A test without an export passes straight through, since a weak pointer
        // that was never set counts as expired.
        QTRY_VERIFY_WITH_TIMEOUT(m_lastTask.expired(), 30'000);
        m_account.reset();
    }

    void theTabShowsSharesBarsAndTheCrossedTable()
    {
        // Besides the seeded readers (Windows with Outlook, iOS and Android with Gmail):
        // Windows, macOS and Linux with Outlook and Apple Mail, Android with Gmail.
        const QString campaign = reporttab::seedCampaign({{0, 0, 3}, {1, 1, 2}, {1, 0, 1}, {2, 99, 1}, {3, 3, 2}});
        reporttab::Host host(m_account->context, campaign);
        ReportTechnologyViewController tab(host);
        showTab(host, tab);
        QVERIFY(!host.noData);

        // 8 desktop readers of 13 (+ the bounced one, of no system): ...
        const Shares& shares = tab.shares();
        // Compared with the tab's own shares, not with fixed numbers: this checks that the label
        // and the donut draw what was computed.
        QCOMPARE(tab.desktopPercentage()->text(), QStringLiteral("%1%").arg(shares.devices.firstPercent));
        QCOMPARE(shares.devices.firstPercent + shares.devices.secondPercent, 100);
        QCOMPARE(tab.devicesDonut()->values(),
                 (QList<double>{double(shares.devices.firstPercent), double(shares.devices.secondPercent)}));
        QCOMPARE(tab.systemsChart()->bars().size(), shares.devices.bars.size());
        // The largest group comes first. Windows has the 3 readers added here besides the seeded
        // ones, against 2 + 1 = 3 for macOS.
        QCOMPARE(tab.systemsChart()->bars().first()->valueName(), QStringLiteral("Windows"));

        // Mail client × device: the first chooser lacks the device, the second the client.
        QCOMPARE(tab.firstChoices(), (QList<int>{MailClient, OperatingSystem, ClientCategory}));
        QCOMPARE(tab.secondChoices(), (QList<int>{DeviceCategory, OperatingSystem, ClientCategory}));
        QCOMPARE(tab.firstChooser()->count(), 3);
        // findData() gives -1 when no entry carries the value, so the device is absent from the
        // list and not merely disabled.
        QCOMPARE(tab.firstChooser()->findData(DeviceCategory), -1);
        const auto& rows = tab.tableView()->content().rows;
        QCOMPARE(tab.tableView()->variable1(), QStringLiteral("Mail client"));
        QCOMPARE(rows.first().variable1, QStringLiteral("Outlook"));
        QCOMPARE(rows.first().variable2, QStringLiteral("Desktop"));
        QCoreApplication::processEvents(); // the layout follows the new texts
        QVERIFY(!grabScreen(tab.view(), QStringLiteral("report_technology_table")).isEmpty());

        // Operating system in the first chooser: the second no longer offers it.
        tab.firstChooser()->setCurrentIndex(tab.firstChooser()->findData(OperatingSystem));
        // QComboBox sends activated() only for a user's choice, not for setCurrentIndex(), so the
        // signal is emitted by hand to act as the user.
        emit tab.firstChooser()->activated(tab.firstChooser()->currentIndex());
        QCOMPARE(tab.firstDimension(), int(OperatingSystem));
        QCOMPARE(tab.secondChoices(), (QList<int>{MailClient, DeviceCategory, ClientCategory}));
        QCOMPARE(tab.secondChooser()->findData(OperatingSystem), -1);
        // The choosers change at once, but the table is computed again in the background, so its
        // new heading has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(tab.tableView()->variable1(), QStringLiteral("Operating system"), 30'000);
        QCOMPARE(tab.tableView()->content().rows.first().variable1, QStringLiteral("Windows"));
    }

    // Five new systems, all with client 0, join the three seeded ones: 8 systems, and still
    // Outlook and Gmail as the 2 clients. In the other row eleven new clients, all on system 0,
    // join those two: 13 clients on 3 systems. Codes 0 and 3 are left out of that list because
    // they are Outlook and Gmail, already present.
    void everyGroupHasItsBar_data()
    {
        QTest::addColumn<QList<reporttab::Technology>>("technologies");
        QTest::addColumn<int>("systems");
        QTest::addColumn<int>("clients");
        QTest::addColumn<QString>("picture");
        // The seeded readers bring Windows, iOS, Android, Outlook and Gmail.
        QTest::newRow("8 systems")
            << QList<reporttab::Technology>{{1, 0, 1}, {2, 0, 1}, {5, 0, 1}, {6, 0, 1}, {7, 0, 1}} << 8 << 2
            << "report_technology_8_groups";
        QList<reporttab::Technology> clients;
        for (const qint64 code : {1, 2, 4, 5, 6, 7, 8, 9, 10, 98, 99})
            clients.append({0, code, 1});
        QTest::newRow("13 clients") << clients << 3 << 13 << "report_technology_13_groups";
    }
    void everyGroupHasItsBar()
    {
        QFETCH(QList<reporttab::Technology>, technologies);
        QFETCH(int, systems);
        QFETCH(int, clients);
        QFETCH(QString, picture);
        reporttab::Host host(m_account->context, reporttab::seedCampaign(technologies));
        ReportTechnologyViewController tab(host);
        showTab(host, tab);
        QCOMPARE(tab.systemsChart()->bars().size(), systems);
        QCOMPARE(tab.clientsChart()->bars().size(), clients);
        for (const ReportTechnologyBarChartView* chart : {tab.systemsChart(), tab.clientsChart()}) {
            for (const ReportTechnologyBarChartViewController* bar : chart->bars()) {
                // A bar's geometry is in its chart's coordinates, so this fails when a bar is even
                // partly cut off; the message names the bar.
                QVERIFY2(chart->rect().contains(bar->geometry()), qPrintable(bar->valueName()));
                QVERIFY(bar->isVisible());
            }
        }
        QCoreApplication::processEvents(); // the layout follows the new texts
        QVERIFY(!grabScreen(tab.view(), picture).isEmpty());
    }

    void noReaderOfAKindReadsZero()
    {
        // Only desktop readers with e-mail applications: mobile and webmail read 0%,
        // and their markers are hidden.
        using namespace statisticstest;
        // Written by hand because seedCampaign() adds mobile and Gmail readers of its own, and
        // then no share could be zero.
        const QString campaign = UUIDShort::UUIDShortString();
        ActivityGlobalRepository global(reporttab::Account);
        // The campaign is entered in the account's list of campaigns, and its e-mail rows go to a
        // repository of their own.
        QVERIFY(
            global.insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", "A"}}}));
        ActivityCampaignRepository activity(campaign, reporttab::Account);
        QVERIFY(activity.insertOrReplaceEmails(
            {emailRow({.emailID = 1, .opens = 1, .desktop = true, .operatingSystem = 0, .softwareOrBrowser = 0})}));
        reporttab::Host host(m_account->context, campaign);
        ReportTechnologyViewController tab(host);
        showTab(host, tab);
        QCOMPARE(tab.desktopPercentage()->text(), QStringLiteral("100%"));
        QCOMPARE(tab.mobilePercentage()->text(), QStringLiteral("0%"));
        QCOMPARE(tab.webmailPercentage()->text(), QStringLiteral("0%"));
        // isHidden() tells whether the marker itself was hidden, whatever the state of its
        // parents.
        QVERIFY(tab.mobileArrow()->isHidden());
        QVERIFY(!tab.desktopArrow()->isHidden());
        QCOMPARE(labelsOf(tab.systemsChart()), QStringList{QStringLiteral("Windows 100%")});
    }

    void theExportWritesTheTableAsShown()
    {
        reporttab::Host host(m_account->context, reporttab::seedCampaign({{0, 0, 2}, {1, 1, 1}}));
        FakeNavigator navigator;
        // The host keeps a plain pointer. The navigator is declared before the tab, so it is
        // destroyed after it and stays valid for as long as the tab lives.
        host.navigator = &navigator;
        ReportTechnologyViewController tab(host);
        showTab(host, tab);
        m_chosenPath = m_files.filePath(QStringLiteral("technologies.csv"));
        QTest::mouseClick(tab.exportButton(), Qt::LeftButton);
        // "Not exporting" is also true before the export begins; the kind, no longer 0, shows that
        // it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isExporting() && tab.lastExportKind() != 0, 30'000);
        // A weak pointer, so that keeping it here does not itself hold the task alive.
        m_lastTask = tab.exportTask();
        QCOMPARE(tab.lastExportKind(), 1);
        QCOMPARE(navigator.tasks.size(), 1);
        QCOMPARE(tab.exportTask()->name(), QStringLiteral("Export complete"));
        QCOMPARE(m_opened, QStringList{m_chosenPath});
        QFile written(m_chosenPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Both files are read without text mode, so line endings have to match as well.
        QCOMPARE(written.readAll(), golden(QStringLiteral("technologies.csv")));
    }

    // The field separator is a semicolon. A field with a separator, a quote or a line break is put
    // in quotes and its inner quotes are doubled; one that starts with = or - first gets an
    // apostrophe. So =HYPERLINK("x") gains both, while -1 becomes '-1 without quotes.
    void aFieldThatNeedsItIsQuotedOrNeutralised()
    {
        Table table;
        table.variable1 = QStringLiteral("Client; kind");
        table.variable2 = QStringLiteral("Device");
        table.rows = {{QStringLiteral("=HYPERLINK(\"x\")"), QStringLiteral("Desktop"), 1},
                      {QStringLiteral("Line\nbreak"), QStringLiteral("-1"), 2}};
        // The shares are taken from this total: 1 of 3 is written 33.3% and 2 of 3 is written
        // 66.7%.
        table.countTotal = 3;
        QCOMPARE(ReportTechnologyExport::contentToSave(table),
                 QStringLiteral("\"Client; kind\";Device;Recipients;Recipients\n"
                                "\"'=HYPERLINK(\"\"x\"\")\";Desktop;1;33.3%\n"
                                "\"Line\nbreak\";'-1;2;66.7%\n"));
        Table empty;
        empty.variable1 = QStringLiteral("A");
        empty.variable2 = QStringLiteral("B");
        // A table without rows still gives its header line.
        QCOMPARE(ReportTechnologyExport::contentToSave(empty), QStringLiteral("A;B;Recipients;Recipients\n"));
    }

    void anExportToAPlaceThatCannotBeWrittenFails()
    {
        reporttab::Host host(m_account->context, reporttab::seedCampaign());
        FakeNavigator navigator;
        host.navigator = &navigator;
        ReportTechnologyViewController tab(host);
        showTab(host, tab);
        // The folder does not exist and opening a file for writing does not create it, so the
        // export fails when it tries to write.
        m_chosenPath = m_files.filePath(QStringLiteral("no such folder/technologies.csv"));
        QTest::mouseClick(tab.exportButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!tab.isExporting() && tab.lastExportKind() != 0, 30'000);
        m_lastTask = tab.exportTask();
        QCOMPARE(tab.lastExportKind(), 3);
        QCOMPARE(tab.exportTask()->name(), QStringLiteral("The export failed"));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFile::exists(m_chosenPath));
        // After a failure the button must be usable again, so that the user can choose another
        // place.
        QVERIFY(tab.exportButton()->isEnabled());
    }
};

QTEST_MAIN(tst_TechnologyTab)
#include "tst_TechnologyTab.moc"
