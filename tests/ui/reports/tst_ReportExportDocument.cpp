// The report document the home tab hands to the export: the seeded campaign's figures
// against a golden file, what the counting and include-tests switches change in it, and
// its reading-time and technology figures, unrounded.
#include "ReportTabFixture.h"

#include "ui/reports/CampaignReportDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// Builds the export document from a campaign's loaded figures and checks it as JSON, first whole
// and then by single values. Each test seeds its campaign, waits for its loads and calls the
// builder, which reads the manager's switches as they stand at that call. The manager is borrowed
// through the host that the loading helper returns, so the host has to live as long as the manager
// is used. A document built earlier keeps its values when a switch changes later.
class tst_ReportExportDocument : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<reporttab::TestAccount> m_account;

    // The campaign's figures loaded, as the report's loads leave them.
    std::unique_ptr<reporttab::Host> loaded(const QString& campaign)
    {
        auto host = std::make_unique<reporttab::Host>(m_account->context, campaign);
        // The wait comes before the host is handed out, so a document is not built from
        // half-loaded figures.
        host->model->refreshData();
        host->waitLoaded();
        return host;
    }

    static QJsonObject golden()
    {
        QFile file(QStringLiteral(TARVONEL_REPORTS_GOLDEN_DIR "/report_document.json"));
        // A file that is missing or not valid JSON gives an empty object, so the comparison fails
        // instead of passing unnoticed.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // Walks a dotted path such as "technology.email_tools", one object per key. A missing key
    // gives an empty object, whose numbers read as 0, so an expected 0 alone does not show that
    // the key exists.
    static QJsonObject at(const QJsonObject& document, const QString& path)
    {
        QJsonObject object = document;
        for (const QString& key : path.split(QLatin1Char('.')))
            object = object.value(key).toObject();
        return object;
    }

private slots:
    void init() { m_account = std::make_unique<reporttab::TestAccount>(); }
    void cleanup() { m_account.reset(); }

    void theDocumentCarriesTheFiguresAsShown()
    {
        const auto host = loaded(reporttab::seedCampaign({{0, 0, 2}, {1, 1, 1}}));
        CampaignReportManager& manager = *host->model->manager();
        // Both switches are set by hand, so the golden figures do not hang on the manager's
        // defaults.
        manager.setDistinct(true);
        manager.setIncludeTest(false);
        const QJsonObject document = CampaignReportDocument::build(manager, QStringLiteral("r-42"));
        // Objects compare by content, whatever the order of their keys, while the order inside
        // arrays counts. A plain condition instead of a comparison macro leaves room to save the
        // actual document before the test fails.
        if (document != golden()) {
            // Kept beside the pictures, to compare with the golden file.
            QFile actual(qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral(".")) +
                         QStringLiteral("/report_document.actual.json"));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(QJsonDocument(document).toJson());
            QFAIL("the document differs from golden/report_document.json");
        }
    }

    void theSwitchesChangeTheFiguresTheyCount()
    {
        const auto host = loaded(reporttab::seedCampaign({{0, 0, 2}, {1, 1, 1}}));
        CampaignReportManager& manager = *host->model->manager();
        // Only the distinct switch differs between the first two documents, so a difference
        // between them comes from it alone.
        manager.setIncludeTest(false);
        manager.setDistinct(true);
        const QJsonObject distinct = CampaignReportDocument::build(manager, QStringLiteral("r-42"));
        manager.setDistinct(false);
        const QJsonObject global = CampaignReportDocument::build(manager, QStringLiteral("r-42"));
        QCOMPARE(global.value("stats_type").toString(), QStringLiteral("global"));
        QCOMPARE(distinct.value("stats_type").toString(), QStringLiteral("distinct"));
        const QJsonObject d = distinct.value("general_stats").toObject();
        const QJsonObject g = global.value("general_stats").toObject();
        // Distinct counts 6 openings where global counts 9: repeated openings add 3.
        QCOMPARE(at(d, "openings").value("count").toInt(), 6);
        QCOMPARE(at(g, "openings").value("count").toInt(), 9);
        QVERIFY(at(d, "general_behavior.virality") != at(g, "general_behavior.virality"));
        // These fields must not follow the counting switch; the name given as message tells which
        // one did.
        for (const char* same : {"total_recipient", "bounces", "reactivity_rate", "technology"})
            QVERIFY2(d.value(QLatin1String(same)) == g.value(QLatin1String(same)), same);
        QCOMPARE(at(d, "reactivity_rate").value("count").toInt(), 0);

        manager.setIncludeTest(true);
        manager.setDistinct(true);
        const QJsonObject withTests = CampaignReportDocument::build(manager, QStringLiteral("r-42"));
        const QJsonObject t = withTests.value("general_stats").toObject();
        QCOMPARE(d.value("total_recipient").toInt(), 7);
        // Test sends raise the total from 7 to 9, so the switch adds two recipients.
        QCOMPARE(t.value("total_recipient").toInt(), 9);
        QCOMPARE(at(t, "bounces").value("count").toInt(), 2);
    }

    void readingTimeAndTechnologiesAreUnrounded()
    {
        using namespace statisticstest;
        const QString campaign = UUIDShort::UUIDShortString();
        ActivityGlobalRepository global(reporttab::Account);
        QVERIFY(
            global.insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", "A"}}}));
        ActivityCampaignRepository activity(campaign, reporttab::Account);
        QList<QVariantMap> emails;
        // Recipients 1 to 10 read on a mobile and 11 to 40 on a desktop, so the rates are 10 / 40
        // = 25% and 30 / 40 = 75%. The mobile ones are inserted first, yet the list must open with
        // Windows.
        for (qint64 id = 1; id <= 40; ++id)
            emails.append(emailRow({.emailID = id,
                                    .opens = 1,
                                    .desktop = id > 10,
                                    .mobile = id <= 10,
                                    .operatingSystem = id <= 10 ? 4 : 0,
                                    .softwareOrBrowser = 0}));
        QVERIFY(activity.insertOrReplaceEmails(emails));
        // 3 and 1 measures make 4: 3 / 4 = 75% and 1 / 4 = 25%, with nothing left for the third
        // rate.
        QVERIFY(activity.insertOrReplaceOpenDurationsBulk({durationRow(0, 3, 3, false), durationRow(1, 1, 1, false)}));
        const auto host = loaded(campaign);
        const QJsonObject document = CampaignReportDocument::build(*host->model->manager(), QStringLiteral("r-1"));

        // 3 glances and 1 read: carried, although the tab shows its no-data text.
        const QJsonObject time = at(document, "general_stats.general_behavior.display_time");
        QCOMPARE(time.value("rapid_rate").toDouble(), 75.0);
        QCOMPARE(time.value("quick_rate").toDouble(), 25.0);
        QCOMPARE(time.value("inDepth_rate").toDouble(), 0.0);
        QCOMPARE(time.value("no_enough_data").toInt(), 0);

        // iOS 10 and Windows 30: Windows first.
        const QJsonObject devices = at(document, "general_stats.technology.desktop_mobile");
        QCOMPARE(devices.value("desktop_rate").toDouble(), 75.0);
        QCOMPARE(devices.value("mobile_rate").toDouble(), 25.0);
        const QJsonArray list = devices.value("list").toArray();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).toObject().value("name").toString(), QStringLiteral("Windows"));
        QCOMPARE(list.at(0).toObject().value("rate").toDouble(), 75.0);
        QCOMPARE(list.at(1).toObject().value("name").toString(), QStringLiteral("iOS"));
        // All 40 recipients share one software value, which counts as an application.
        QCOMPARE(at(document, "general_stats.technology.email_tools").value("app_rate").toDouble(), 100.0);
    }

    void aCampaignWithoutMeasuresOrTechnologiesCarriesZeros()
    {
        using namespace statisticstest;
        const QString campaign = UUIDShort::UUIDShortString();
        ActivityGlobalRepository global(reporttab::Account);
        QVERIFY(
            global.insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", "A"}}}));
        ActivityCampaignRepository activity(campaign, reporttab::Account);
        // One recipient without an opening, a duration or a technology, so the totals behind the
        // rates below are 0.
        QVERIFY(activity.insertOrReplaceEmails({emailRow({.emailID = 1})}));
        const auto host = loaded(campaign);
        const QJsonObject document = CampaignReportDocument::build(*host->model->manager(), QString());
        QCOMPARE(at(document, "general_stats.general_behavior.display_time").value("no_enough_data").toInt(), 1);
        const QJsonObject tools = at(document, "general_stats.technology.email_tools");
        QCOMPARE(tools.value("app_rate").toDouble(), 0.0);
        QCOMPARE(tools.value("webmail_rate").toDouble(), 0.0);
        QVERIFY(tools.value("list").toArray().isEmpty());
        // No click on no open: a rate that is not a number goes as 0.
        QCOMPARE(at(document, "general_stats.reactivity_rate").value("rate").toDouble(), 0.0);
    }
};

QTEST_MAIN(tst_ReportExportDocument)
#include "tst_ReportExportDocument.moc"
