// A person's walk to a campaign's recipients: a new campaign, its recipients page on
// the sources, ten thousand recipients read from a CSV file chosen in the file dialog
// (the analysis offered, put off) and one typed by hand, their analysis, one of them
// excluded, the search finding it among the excluded ones (the correction offered,
// declined), its address corrected in its cell, its deletion; then the campaign closed,
// opened again from the campaigns table, its recipients page showing the recipients kept
// with their field, their export to a file, and the reset emptying it. A picture is
// grabbed at each step.
#include "WalkSupport.h"

#include <QLocale>

#include <algorithm>
#include <functional>

namespace {

const QString CampaignName = QStringLiteral("Walk recipients");
// The file's lines: the header, the two addresses the walk acts on, then readers.
constexpr int FileRecipients = 10'000;

// Grouped by thousands, as the interface writes counts in English.
QString countText(int count)
{
    return QStringLiteral("%1 recipients").arg(QLocale(QLocale::English).toString(count));
}

// The header "email,city", then one line per recipient.
bool writeRecipientsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray content = "email,city\nwalker@example.com,Lyon\nleaving@example.com,Nantes\n";
    for (int i = 2; i < FileRecipients; ++i)
        content += "reader" + QByteArray::number(i) + "@example.net,Town " + QByteArray::number(i % 50) + "\n";
    return file.write(content) == content.size();
}

} // namespace

class RecipientsWalkTest : public WalkFixture
{
    Q_OBJECT

    // The text of a widget once `done` holds it, or its last text after the wait.
    static QString waitText(RunningApplication& app, const QString& name,
                            const std::function<bool(const QString&)>& done)
    {
        QString text;
        QElapsedTimer timer;
        timer.start();
        do {
            text = app.waitShown(name).value(QStringLiteral("text")).toString();
            if (done(text))
                break;
            QTest::qWait(200);
        } while (timer.elapsed() < walk::waitMs());
        return text;
    }
    static QString waitTextIs(RunningApplication& app, const QString& name, const QString& expected)
    {
        return waitText(app, name, [&](const QString& text) { return text == expected; });
    }

    // From the open campaign's settings to its recipients page (a click while the
    // campaign still opens behind its overlay is not taken).
    static bool reachRecipients(RunningApplication& app, const QString& shown)
    {
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("campaignPage.recipients"));
            if (!app.waitShown(shown, 5000).isEmpty())
                return true;
        }
        return false;
    }

    // A click on the grid's row showing `address`, then `key` in the grid.
    static void keyOnRow(RunningApplication& app, const QString& grid, const QString& address, const QString& key)
    {
        QVERIFY(!app.waitShown(grid).isEmpty());
        QVERIFY(app.call({{QStringLiteral("clickCell"), grid}, {QStringLiteral("text"), address}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(app.key(key));
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonImportsAddsSearchesDeletesAndFindsTheRecipientsAgain()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), CampaignName));

        QVERIFY(reachRecipients(*app, QStringLiteral("recipientsSourceTitle")));
        app->grab(QStringLiteral("walk_recipients_01_sources"));

        // The import menu, then its file entry: the file named in the file dialog.
        const QString recipientsFile = m_home->path() + QStringLiteral("/walk-recipients.csv");
        QVERIFY(writeRecipientsFile(recipientsFile));
        bool choosing = false;
        QElapsedTimer menu;
        menu.start();
        while (!choosing && menu.elapsed() < walk::waitMs()) {
            app->click(QStringLiteral("recipientsImportButton"));
            app->waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app->grab(QStringLiteral("walk_recipients_02_import_menu"));
            app->trigger(QStringLiteral("recipientsSource.file"));
            choosing = !app->waitShown(QStringLiteral("recipientsImportFileDialog"), 5000).isEmpty();
        }
        QVERIFY(choosing);
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), recipientsFile));
        app->grab(QStringLiteral("walk_recipients_02a_file_dialog"));
        QVERIFY(app->click(QStringLiteral("recipientsImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("recipientsImportFileDialog")));

        // The result grid shows them, and the analysis of the new recipients is offered:
        // put off for later.
        QVERIFY(!app->waitShown(QStringLiteral("recipientsIncludedGrid")).isEmpty());
        const QString included = QStringLiteral("recipientsIncludedButton");
        const QString excluded = QStringLiteral("recipientsExcludedButton");
        QCOMPARE(waitTextIs(*app, included, countText(FileRecipients)), countText(FileRecipients));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty());
        QVERIFY(app->isShown(QStringLiteral("recipientsAnalyseDoNotAsk")));
        app->grab(QStringLiteral("walk_recipients_03a_analysis_offer"));
        QVERIFY(app->click(QStringLiteral("recipientsAnalyseCancel")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseRecipientsPopin")));
        app->grab(QStringLiteral("walk_recipients_03_grid"));

        // A third one typed by hand.
        QVERIFY(app->type(QStringLiteral("recipientsAddField"), QStringLiteral("hand@example.com")));
        QVERIFY(app->click(QStringLiteral("recipientsAddButton")));
        QCOMPARE(waitTextIs(*app, included, countText(FileRecipients + 1)), countText(FileRecipients + 1));
        app->grab(QStringLiteral("walk_recipients_04_by_hand"));

        // The analysis asked for from the title bar, without the domains' check (no
        // network here): nothing is wrong with these addresses.
        QVERIFY(app->click(QStringLiteral("recipientsAnalyseButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty());
        QVERIFY(!app->isShown(QStringLiteral("recipientsAnalyseDoNotAsk")));
        const QString domains = QStringLiteral("recipientsAnalyseCheck4");
        app->untick(domains);
        QVERIFY(!app->waitShown(domains).value(QStringLiteral("checked")).toBool());
        QVERIFY(app->click(QStringLiteral("recipientsAnalyseStart")));
        QCOMPARE(waitTextIs(*app, QStringLiteral("recipientsAnalyseCancel"), QStringLiteral("Close")),
                 QStringLiteral("Close"));
        app->grab(QStringLiteral("walk_recipients_04a_analysed"));
        QVERIFY(app->click(QStringLiteral("recipientsAnalyseCancel")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseRecipientsPopin")));
        QCOMPARE(waitTextIs(*app, included, countText(FileRecipients + 1)), countText(FileRecipients + 1));

        // One row chosen, then the Delete key of the included grid excludes it.
        keyOnRow(*app, QStringLiteral("recipientsIncludedGrid"), QStringLiteral("leaving@example.com"),
                 QStringLiteral("Delete"));
        QCOMPARE(waitTextIs(*app, excluded, QStringLiteral("1 excluded")), QStringLiteral("1 excluded"));
        QCOMPARE(waitTextIs(*app, included, countText(FileRecipients)), countText(FileRecipients));
        app->grab(QStringLiteral("walk_recipients_05_excluded"));

        // The search, typed over the included grid, finds the excluded recipient and
        // shows the grid that holds it.
        QVERIFY(app->type(QStringLiteral("recipientsSearchField"), QStringLiteral("leaving@")));
        QElapsedTimer searching;
        searching.start();
        while (searching.elapsed() < walk::waitMs() &&
               !app->waitShown(excluded).value(QStringLiteral("checked")).toBool())
            QTest::qWait(200);
        QVERIFY(app->waitShown(excluded).value(QStringLiteral("checked")).toBool());
        QVERIFY(!app->waitShown(QStringLiteral("recipientsExcludedGrid")).isEmpty());
        // Shown for the first time, the excluded recipients come with the offer to correct
        // their addresses: declined.
        QVERIFY(!app->waitShown(QStringLiteral("CorrectionQuestionPopin")).isEmpty());
        app->grab(QStringLiteral("walk_recipients_06a_correction_offer"));
        QVERIFY(app->click(QStringLiteral("correctionQuestionCancel")));
        QVERIFY(app->waitGone(QStringLiteral("CorrectionQuestionPopin")));
        app->grab(QStringLiteral("walk_recipients_06_search_hit"));

        // The excluded address corrected in its cell: the grid asks whether to keep the
        // change for later imports and to give the recipient back; kept out here.
        bool corrected = false;
        QElapsedTimer correcting;
        correcting.start();
        while (!corrected && correcting.elapsed() < walk::waitMs()) {
            keyOnRow(*app, QStringLiteral("recipientsExcludedGrid"), QStringLiteral("leaving@example.com"),
                     QStringLiteral("F2"));
            for (const QString& key : {QStringLiteral("End"), QStringLiteral("Backspace"), QStringLiteral("Backspace"),
                                       QStringLiteral("Backspace"), QStringLiteral("o"), QStringLiteral("r"),
                                       QStringLiteral("g"), QStringLiteral("Return")})
                QVERIFY(app->key(key));
            corrected = !app->waitShown(QStringLiteral("ManualCorrectionPopin"), 5000).isEmpty();
        }
        if (!corrected)
            app->grab(QStringLiteral("walk_recipients_failed_correction"));
        QVERIFY(corrected);
        app->grab(QStringLiteral("walk_recipients_06b_correction_question"));
        QVERIFY(app->click(QStringLiteral("manualCorrectionConfirm")));
        QVERIFY(app->waitGone(QStringLiteral("ManualCorrectionPopin")));
        QCOMPARE(waitTextIs(*app, excluded, QStringLiteral("1 excluded")), QStringLiteral("1 excluded"));

        // The Delete key of the excluded grid deletes it, once confirmed.
        bool asked = false;
        QElapsedTimer deleting;
        deleting.start();
        while (!asked && deleting.elapsed() < walk::waitMs()) {
            keyOnRow(*app, QStringLiteral("recipientsExcludedGrid"), QStringLiteral("leaving@example.org"),
                     QStringLiteral("Delete"));
            asked = !app->waitShown(QStringLiteral("ChoicePopinController"), 5000).isEmpty();
        }
        if (!asked)
            app->grab(QStringLiteral("walk_recipients_failed_delete"));
        QVERIFY(asked);
        app->grab(QStringLiteral("walk_recipients_07_delete_question"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QCOMPARE(waitText(*app, excluded, [](const QString& text) { return !text.startsWith(QLatin1Char('1')); }),
                 QStringLiteral("No excluded recipient"));
        app->grab(QStringLiteral("walk_recipients_08_deleted"));

        // Closed, then opened again from the campaigns table: the recipients page loads
        // the recipients kept, the file's field with them.
        closeCampaignToHome(*app);
        QVERIFY(app->click(QStringLiteral("homeShortcut2")));
        bool reopened = false;
        QElapsedTimer reopening;
        reopening.start();
        while (!reopened && reopening.elapsed() < walk::waitMs()) {
            // The row is taken once the campaign's save ended.
            app->call({{QStringLiteral("clickCell"), QStringLiteral("campaignsTable")},
                       {QStringLiteral("text"), CampaignName}});
            reopened = app->waitShown(QStringLiteral("campaignName"), 3000).value(QStringLiteral("text")).toString() ==
                       CampaignName;
        }
        QVERIFY(reopened);
        QVERIFY(reachRecipients(*app, QStringLiteral("recipientsIncludedGrid")));
        QCOMPARE(waitTextIs(*app, included, countText(FileRecipients)), countText(FileRecipients));
        QCOMPARE(app->waitShown(excluded).value(QStringLiteral("text")).toString(),
                 QStringLiteral("No excluded recipient"));
        for (const QString& shown : {QStringLiteral("walker@example.com"), QStringLiteral("hand@example.com"),
                                     QStringLiteral("reader9999@example.net"), QStringLiteral("Lyon")})
            QVERIFY2(app->call({{QStringLiteral("clickCell"), QStringLiteral("recipientsIncludedGrid")},
                                {QStringLiteral("text"), shown}})
                         .value(QStringLiteral("ok"))
                         .toBool(),
                     qPrintable(shown));
        app->grab(QStringLiteral("walk_recipients_09_reopened"));

        // Every recipient exported to a file the person names: the header, then a line
        // per recipient.
        // A new file: the one read at the import would be kept from overwriting by a question.
        const QString exported = m_home->path() + QStringLiteral("/walk-recipients-exported.csv");
        QVERIFY(app->pick(QStringLiteral("recipientsExportButton"), QStringLiteral("recipientsExport.1")));
        QVERIFY(!app->waitShown(QStringLiteral("recipientsExportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), exported));
        app->grab(QStringLiteral("walk_recipients_09a_export_dialog"));
        QVERIFY(app->click(QStringLiteral("recipientsExportFileDialogAccept")));
        QList<QByteArray> lines;
        QElapsedTimer exporting;
        exporting.start();
        while (exporting.elapsed() < walk::waitMs() && lines.size() != 1 + FileRecipients) {
            QFile file(exported);
            if (file.open(QIODevice::ReadOnly))
                lines = file.readAll().split('\n');
            QTest::qWait(200);
        }
        QCOMPARE(lines.size(), 1 + FileRecipients);
        QVERIFY(lines.first().startsWith("Email"));
        const auto hasLineOf = [&lines](const QByteArray& address) {
            return std::any_of(lines.cbegin(), lines.cend(),
                               [&address](const QByteArray& line) { return line.startsWith(address); });
        };
        QVERIFY(hasLineOf("walker@example.com"));
        QVERIFY(hasLineOf("hand@example.com"));
        app->grab(QStringLiteral("walk_recipients_09b_exported"));

        // The reset, once confirmed, empties the campaign: the page shows the sources.
        bool resetAsked = false;
        QElapsedTimer resetting;
        resetting.start();
        while (!resetAsked && resetting.elapsed() < walk::waitMs()) {
            app->click(QStringLiteral("recipientsResetButton"));
            resetAsked = !app->waitShown(QStringLiteral("ChoicePopinController"), 5000).isEmpty();
        }
        if (!resetAsked)
            app->grab(QStringLiteral("walk_recipients_failed_reset"));
        QVERIFY(resetAsked);
        app->grab(QStringLiteral("walk_recipients_10_reset_question"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("recipientsSourceTitle")).isEmpty());
        app->grab(QStringLiteral("walk_recipients_11_reset"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(RecipientsWalkTest)
#include "tst_RecipientsWalk.moc"
