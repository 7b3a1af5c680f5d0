// One campaign's rates as every place writes them: the campaign report's home tab, the
// global report's header, campaigns table and export, the recipients tab and the report
// PDF the service draws. 7 openers, 3 clickers, 8 bounces and 1 unsubscription among
// 1,785 recipients read the same everywhere, in English and in French.
#include "GlobalReportFixture.h"
#include "ReportTabFixture.h"

#include "ScreenGrab.h"

#include "core/Strings.h"
#include "pdf/ReportPdf.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/ReportRows.h"
#include "ui/reports/CampaignReportDocument.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/CampaignReportRecipientsViewController.h"
#include "ui/reports/GlobalCampaignsTableView.h"
#include "ui/reports/GlobalHomeExport.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportHomeFigures.h"
#include "ui/reports/ReportRecipientTableView.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>

namespace {

// Seven of 1,785 is 0.392%, three is 0.168%, eight is 0.448% and one is 0.056%. Eight is the
// telling count: rounded once it reads 0.4%, but rounded first to 0.45 and then again it would
// read 0.5%.
constexpr qint64 Recipients = 1785, Openers = 7, Clickers = 3, Bouncers = 8, Unsubscriptions = 1;

// The division is done in single precision, so the result carries a float's error, as in 3 of 7
// giving about 42.857143. The total must not be zero, because nothing here guards the division.
float floatRate(qint64 count, qint64 total)
{
    // As the campaign report's manager hands its rates to the home tab and the PDF.
    return float(count) / float(total) * 100.0f;
}

// The rate inside "8 (0.4%)".
QString rateInBrackets(const QString& text)
{
    // For "8 (0.4%)" the bracket is at index 2, so the text from index 3 is "0.4%)" and dropping
    // its last character leaves "0.4%". Without a bracket the whole text comes back in a message,
    // so the failed comparison shows what the cell held.
    const qsizetype open = text.indexOf(u'(');
    return open < 0 ? QStringLiteral("(none in %1)").arg(text) : text.mid(open + 1).chopped(1);
}

// An empty result means that the tool is not installed, the temporary file did not open or the
// tool printed nothing. Callers test for it before they look for rates.
QString pdfText(const QByteArray& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QTemporaryFile file;
    if (pdftotext.isEmpty() || !file.open())
        return {};
    file.write(pdf);
    // The other process opens the file by its name, so the bytes still in Qt's buffer have to
    // reach the file before it starts.
    file.flush();
    QProcess process;
    // The last argument, "-", sends the text to standard output, where it is read below, so there
    // is no second file to clean up.
    process.start(pdftotext, {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    process.waitForFinished(60'000);
    // The KC form turns no-break spaces into plain ones and joined letters into separate ones.
    // Collapsing the line ends and runs of blanks then gives one long line, so a search does not
    // depend on how the page was laid out.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// The PDF's first page as a picture beside the screens' (pdftoppm, when installed).
void savePdfPicture(const QByteArray& pdf, const QString& name)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    const QString folder = qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens"));
    QTemporaryFile file;
    // The picture is only an aid to the eye: a missing tool, folder or temporary file ends the
    // function quietly and fails no test.
    if (pdftoppm.isEmpty() || !QDir().mkpath(folder) || !file.open())
        return;
    file.write(pdf);
    file.flush();
    QProcess process;
    // Only page 1 is drawn, at 70 dots per inch. With -singlefile the tool adds the extension to
    // the given name but no page number, so the name passed in is the name found on disk.
    process.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-singlefile"), file.fileName(), QDir(folder).filePath(name)});
    process.waitForFinished(60'000);
}

QJsonObject countAndRate(qint64 count, float rate)
{
    // A JSON number is a double, so the float is widened and not recomputed: the single-precision
    // error of floatRate reaches the PDF as it is.
    return {{QStringLiteral("count"), count}, {QStringLiteral("rate"), double(rate)}};
}

} // namespace

// The first test calls the text functions directly with the counts; the other two seed an account
// and read the texts off the live views. Each has a _data function, and Qt Test runs the test once
// per row of it.
class tst_ReportRatesAgree : public QObject
{
    Q_OBJECT

private slots:
    // The language is shared by the whole process. This runs after each data row, also a failed
    // one, so a French row cannot leave its commas to the next test.
    void cleanup() { Strings::setLanguage(QStringLiteral("en")); }

    void oneCampaignReadsTheSameEverywhere_data()
    {
        // The order of the five rates is a contract with the tests, which take them by index: 0
        // opens, 1 clicks, 2 reactivity, 3 bounces, 4 unsubscriptions.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("rates"); // opens, clicks, reactivity, bounces, unsubscriptions
        // Reactivity is clickers over openers, 3 / 7 = 42.857%, so it reads 42.9%, while the other
        // four are shares of the 1,785 recipients.
        QTest::newRow("English") << "en" << QStringList{"0.4%", "0.2%", "42.9%", "0.4%", "0.1%"};
        // French writes a decimal comma and a no-break space before the percent sign. An ordinary
        // space there would fail the comparisons with the screens.
        QTest::newRow("French") << "fr"
                                << QStringList{"0,4\u00a0%", "0,2\u00a0%", "42,9\u00a0%", "0,4\u00a0%", "0,1\u00a0%"};
    }
    void oneCampaignReadsTheSameEverywhere()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, rates);
        Strings::setLanguage(language);
        // The two arrays run in parallel with the rates. Index 2 is the odd one: its count is the
        // clickers again and its total is the openers, 3 of 7.
        const qint64 counts[] = {Openers, Clickers, Clickers, Bouncers, Unsubscriptions};
        const qint64 totals[] = {Recipients, Recipients, Openers, Recipients, Recipients};

        using namespace ReportHomeFigures;
        // The campaign report's home tab: its figures from the counts, its reactivity from
        // the manager's rate.
        const QStringList home{
            percentText(percentOf(Openers, Recipients)), percentText(percentOf(Clickers, Recipients)),
            percentText(percentOfRate(floatRate(Clickers, Openers))), percentText(percentOf(Bouncers, Recipients)),
            percentText(percentOf(Unsubscriptions, Recipients))};
        // A failed QCOMPARE leaves the function at once, so the first place that differs is the
        // one reported and the later ones are not tried for that row.
        QCOMPARE(home, rates);

        // The global report's header, its campaigns table (row and Total row alike) and
        // the recipients tab's rates.
        QStringList banner, table, recipients;
        for (int figure = 0; figure < 5; ++figure) {
            banner << GlobalReportHomeViewController::bannerRate(counts[figure], totals[figure]);
            // The table's reactivity text is the bare rate, so it is taken whole; the other four
            // are written as a count with the rate in brackets and have to be cut out first.
            table << (figure == 2 ? GlobalCampaignTexts::reactivityString(Clickers, Openers)
                                  : rateInBrackets(GlobalCampaignTexts::rateString(counts[figure], totals[figure])));
            recipients << ReportRates::percentText(counts[figure], totals[figure]);
        }
        QCOMPARE(banner, rates);
        QCOMPARE(table, rates);
        QCOMPARE(recipients, rates);

        // The global report's export: "<count>;<rate>" per figure.
        GlobalReportManager::CampaignRow row;
        row.campaignID = QStringLiteral("c1");
        row.campaignName = QStringLiteral("Soldes");
        row.recipient = Recipients;
        // Total and distinct counts are equal here, so the rate expected is the same whichever of
        // the two a column is based on.
        row.open = row.openDistinct = Openers;
        row.click = row.clickDistinct = Clickers;
        row.bounce = Bouncers;
        row.unsubscribe = Unsubscriptions;
        // A field with a blank comes between quotes, as any CSV text.
        QStringList fields = GlobalHomeExport::contentToSave({row}, QTimeZone::utc()).split(u'\n').value(1).split(u';');
        // Cutting the line at each ";" works because neither the campaign's name nor the rates
        // contain one; a name with a semicolon would shift the positions read below.
        for (QString& field : fields) {
            // The length check keeps a field made of a single quote from matching as both its own
            // start and end. A quoted "0,4 %" becomes 0,4 % and can be compared with the rate.
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
        }
        // value() gives an empty string past the end, so a line with too few fields fails the
        // comparison and does not stop the program. The opens and clicks rates are read at 4 and 8
        // here, and at 6 and 10 in the screens' test.
        QCOMPARE(fields.value(4), rates.at(0)); // opens
        QCOMPARE(fields.value(8), rates.at(1)); // clicks
        QCOMPARE(fields.value(12), rates.at(4)); // unsubscriptions
        QCOMPARE(fields.value(14), rates.at(3)); // bounces

        // The report PDF, drawn from the rates the campaign report sends.
        const QJsonObject stats{
            {QStringLiteral("total_recipient"), Recipients},
            {QStringLiteral("openings"), countAndRate(Openers, floatRate(Openers, Recipients))},
            {QStringLiteral("clicks"), countAndRate(Clickers, floatRate(Clickers, Recipients))},
            {QStringLiteral("reactivity_rate"), countAndRate(0, floatRate(Clickers, Openers))},
            {QStringLiteral("bounces"), countAndRate(Bouncers, floatRate(Bouncers, Recipients))},
            {QStringLiteral("opt_outs"), countAndRate(Unsubscriptions, floatRate(Unsubscriptions, Recipients))}};
        QString error;
        const std::optional<QByteArray> pdf = ReportPdf::render(
            {{QStringLiteral("report_title"), QStringLiteral("Soldes")}, {QStringLiteral("general_stats"), stats}}, {},
            language, &error);
        // An empty optional means nothing was drawn. The check has to come before the value is
        // taken out below, and it prints the service's own error text.
        QVERIFY2(pdf, qPrintable(error));
        const QString page = pdfText(*pdf);
        // The skip comes after the comparisons above, so a machine without the tool has still
        // checked the tabs' texts and the export for this row.
        if (page.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // pdftotext gives the no-break spaces as blanks.
        for (const QString& rate : rates) {
            // The expected rates hold no-break spaces, which pdfText has already turned into plain
            // ones in the page, so the same change is made on this side.
            const QString read = QString(rate).replace(u'\u00a0', u' ');
            // The blank put in front of the rate makes it start a word: a page with "10.4%" does
            // not pass for "0.4%".
            QVERIFY2(page.contains(u' ' + read), qPrintable(read + QStringLiteral(" not in ") + page));
        }
        const QString reactivity = QString(rates.at(2)).replace(u'\u00a0', u' ');
        // The loop accepts the reactivity after any blank. Here it must come right after a closing
        // bracket, which ties it to its place behind another figure's text.
        QVERIFY2(page.contains(QStringLiteral(") ") + reactivity), qPrintable(page));
    }

    // The same figures seeded once and read off the screens themselves: the campaign
    // report's home tab, the PDF made from what that tab sends, the global report's header,
    // its campaigns table with its Total row, and its export.
    void theScreensOfOneCampaignAgree_data() { oneCampaignReadsTheSameEverywhere_data(); }
    void theScreensOfOneCampaignAgree()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, rates); // opens, clicks, reactivity, bounces, unsubscriptions
        // The account opens in the language, as the application's session does: its date
        // forms are made in it.
        globalreport::TestAccount account(language);
        const QStringList ids = account.seed({{.name = QStringLiteral("Soldes"),
                                               .daysAgo = 2,
                                               .sends = {{.recipients = Recipients,
                                                          .open = Openers,
                                                          .openDistinct = Openers,
                                                          .click = Clickers,
                                                          .clickDistinct = Clickers,
                                                          .unsubscribe = Unsubscriptions,
                                                          .bounce = Bouncers}}}});
        // The tests take ids.first() from here on, which is valid only for a list that is not
        // empty.
        QCOMPARE(ids.size(), 1);
        // The campaign's own activity: one row per recipient, the unsubscription in its hour.
        {
            using namespace statisticstest;
            ActivityCampaignRepository activity(ids.first(), globalreport::Account);
            QList<QVariantMap> emails;
            // Recipients 1 to 7 open, 1 to 3 also click and 8 to 15 bounce. The bounces start
            // after the openers, so no recipient both opens and bounces, and the sums come to 7, 3
            // and 8.
            for (qint64 id = 1; id <= Recipients; ++id)
                emails.append(emailRow({.emailID = id,
                                        .opens = id <= Openers ? 1 : 0,
                                        .clicks = id <= Clickers ? 1 : 0,
                                        .bounce = id > Openers && id <= Openers + Bouncers}));
            activity.insertOrReplaceEmails(emails);
            // The hour is two days back, like the daysAgo given to the seeded campaign. The
            // unsubscription is stored in this hourly row, as the recipients' rows above carry
            // none.
            activity.insertOrReplaceTimeframesBulk({hourRow({.hour = QDateTime::currentDateTimeUtc().addDays(-2),
                                                             .unsubscribe = Unsubscriptions,
                                                             .unsubscribeDistinct = Unsubscriptions})});
        }
        auto campaignReports = std::make_shared<CampaignReportManager>();
        campaignReports->setAccountID(globalreport::Account);
        // The manager is registered in the session, with its account already set, before the host
        // and its tab are created from the same context.
        account.context->storeManager->setSessionObject(&StoreManager::SessionObjects::campaignReportManager,
                                                        campaignReports);

        // The campaign report's home tab.
        reporttab::Host host(account.context, ids.first());
        CampaignReportHomeViewController campaignHome(host);
        host.show(campaignHome);
        host.waitLoaded();
        // Both conditions are polled while the event loop runs, because the figures arrive after
        // show() returns. Reading them earlier could compare texts that are not filled in yet.
        QTRY_VERIFY_WITH_TIMEOUT(!campaignHome.isStale() && campaignHome.loadingLabel()->isHidden(), 30'000);
        using Figure = ReportHomeFigures::Figure;
        // The fifth figure joins abuse reports and unsubscriptions. No abuse is seeded, so it
        // equals the unsubscription rate of 1 in 1,785. The parentheses around the list keep its
        // commas from being taken as separate macro arguments.
        QCOMPARE((QStringList{campaignHome.percentageOf(Figure::Opens), campaignHome.percentageOf(Figure::Clicks),
                              campaignHome.reactivityPercentage(), campaignHome.percentageOf(Figure::Bounces),
                              campaignHome.percentageOf(Figure::AbuseAndUnsubscribes)}),
                 rates);
        // The language is part of the picture's name, so the French row does not overwrite the
        // English one.
        QVERIFY(!grabScreen(campaignHome.view(), QStringLiteral("report_rates_home_") + language).isEmpty());

        // The PDF of what the tab sends.
        const std::shared_ptr<CampaignReportManager> manager = host.model->manager();
        QVERIFY(manager);
        QString error;
        // The document is built from the manager behind the loaded tab, so this step has to stay
        // after the wait for that tab.
        const std::optional<QByteArray> pdf =
            ReportPdf::render(CampaignReportDocument::build(*manager, QStringLiteral("r-1")), {}, language, &error);
        QVERIFY2(pdf, qPrintable(error));
        const QString page = pdfText(*pdf);
        // The picture is written before the rates are looked for, so it is there to look at when
        // one of them is not found.
        savePdfPicture(*pdf, QStringLiteral("report_rates_pdf_") + language);
        // A missing pdftotext passes over this check and does not skip the test, since the
        // recipients tab and the global report still have to be read below.
        if (!page.isEmpty()) {
            for (const QString& rate : rates) {
                const QString read = QString(rate).replace(u'\u00a0', u' ');
                QVERIFY2(page.contains(u' ' + read), qPrintable(read + QStringLiteral(" not in ") + page));
            }
        }

        // The campaign report's recipients tab: its Total row over the 1,785 recipients.
        {
            QList<QVariantMap> addresses;
            // The numbers 1 to 1,785 are the same as in the activity rows above; they are what
            // links an address to its opens and clicks.
            for (qint64 id = 1; id <= Recipients; ++id)
                addresses.append({{QStringLiteral("EmailID"), id},
                                  {QStringLiteral("Email"), QStringLiteral("reader%1@shop.example").arg(id)}});
            QVERIFY(ActivityGlobalRepository(globalreport::Account).insertEmailIDsBulk(addresses));
            CampaignReportRecipientsViewController recipientsTab(host);
            // The spy is attached before the tab is shown, so a signal sent during show() is
            // counted too.
            QSignalSpy drawn(&recipientsTab, &CampaignReportRecipientsViewController::drawn);
            host.show(recipientsTab, QSize(1200, 640));
            host.waitLoaded();
            // The signal alone could come from a drawing without rows, so the row count must also
            // have reached 1,785.
            QTRY_VERIFY_WITH_TIMEOUT(
                !drawn.isEmpty() && recipientsTab.tableView()->countContentTableView() == Recipients, 60'000);
            const QHash<QString, QString>& totals = recipientsTab.tableView()->footerContent();
            // Each opener opened once, so the total of opens and the number of distinct openers
            // are both 7, and the opens column can be held to the same rate as the distinct
            // clicks.
            QCOMPARE((QStringList{totals.value(QStringLiteral("OpenPercentageColumn")),
                                  totals.value(QStringLiteral("ClickDistinctPercentageColumn")),
                                  totals.value(QStringLiteral("ReactivityPercentageColumn"))}),
                     rates.mid(0, 3));
            QVERIFY(!grabScreen(recipientsTab.view(), QStringLiteral("report_rates_recipients_") + language).isEmpty());
        }

        // The global report: its header, its campaigns table and Total row, its export.
        FakeNavigator navigator;
        // The navigator is declared first and so destroyed last: the report that was given it is
        // gone before it.
        auto report = globalreport::showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(globalreport::loaded(*report), 30'000);
        // This is a plain pointer to an object the report holds, so the report must stay alive for
        // as long as the pointer is used.
        GlobalReportHomeViewController* globalHome = report->homeViewController().get();
        QTRY_VERIFY_WITH_TIMEOUT(!globalHome->isStale(), 30'000);
        const QStringList banner = globalHome->bannerValues();
        // The first two values of the header are left out of the comparison. The three after them
        // must be opens, clicks and unsubscriptions, and a sixth value would fail too because list
        // sizes are compared.
        QCOMPARE(banner.mid(2), (QStringList{rates.at(0), rates.at(1), rates.at(4)}));
        QVERIFY(!grabScreen(globalHome->view(), QStringLiteral("report_rates_global_") + language).isEmpty());
        GlobalCampaignsTableView* table = globalHome->table();
        QCOMPARE(table->rows().size(), 1);
        using Table = GlobalCampaignsTableView;
        // The cells are put in the order of the expected rates, which is not the order of the
        // export: there the unsubscriptions come before the bounces.
        const QStringList cells{rateInBrackets(table->cellText(0, Table::OpenDistinctColumn)),
                                rateInBrackets(table->cellText(0, Table::ClickDistinctColumn)),
                                table->cellText(0, Table::ReactivityColumn),
                                rateInBrackets(table->cellText(0, Table::BounceColumn)),
                                rateInBrackets(table->cellText(0, Table::UnsubscribeColumn))};
        QCOMPARE(cells, rates);
        // The Total row of one campaign says what its row says.
        const QStringList footer = table->footerTexts();
        // A footer text counts when it is the bare rate, as for reactivity, or ends with the rate
        // in brackets. Including the opening bracket keeps "(10.4%)" from passing for 0.4%.
        for (const QString& rate : rates)
            QVERIFY2(
                std::any_of(footer.cbegin(), footer.cend(),
                            [&](const QString& text) { return text == rate || text.endsWith(u'(' + rate + u')'); }),
                qPrintable(rate + QStringLiteral(" not in ") + footer.join(u'|')));
        QStringList fields =
            GlobalHomeExport::contentToSave(table->rows(), QTimeZone::utc()).split(u'\n').value(1).split(u';');
        for (QString& field : fields) {
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
        }
        // Position 14 holds the bounces and 12 the unsubscriptions, so the fields are listed out
        // of order to match rates 3 and 4.
        QCOMPARE((QStringList{fields.value(6), fields.value(10), fields.value(14), fields.value(12)}),
                 (QStringList{rates.at(0), rates.at(1), rates.at(3), rates.at(4)}));
    }

    // The reactivity of a campaign, worked out once from its two counts, reads the same
    // on the campaign report's home tab and in the global report's campaigns table: the
    // single-precision rate is never rounded twice, and a rate short of all never reads
    // as all.
    void theReactivityReadsTheSameOnBothReports_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("openers");
        QTest::addColumn<qint64>("clickers");
        QTest::addColumn<QString>("reactivity");
        // 449 of 1,031 is 43.54995%, which reads 43.5%. Rounded to two decimals first it would be
        // 43.55, and the second rounding would give 43.6%.
        QTest::newRow("449 of 1,031") << "en" << qint64(1031) << qint64(449) << "43.5%";
        QTest::newRow("449 of 1 031") << "fr" << qint64(1031) << qint64(449) << "43,5\u00a0%";
        // One of 2,001 is 0.04998%, which one decimal would write as 0. The text says "less than
        // 0.1%" so that a click that happened is not shown as none.
        QTest::newRow("1 of 2,001") << "en" << qint64(2001) << qint64(1) << "<\u00a00.1%";
        QTest::newRow("1 of 2 001") << "fr" << qint64(2001) << qint64(1) << "<\u00a00,1\u00a0%";
        // 9,996 of 10,000 is 99.96%, which one decimal would round up to 100%. The text says "more
        // than 99.9%" because four openers did not click.
        QTest::newRow("9,996 of 10,000") << "en" << qint64(10000) << qint64(9996) << ">\u00a099.9%";
        QTest::newRow("9 996 of 10 000") << "fr" << qint64(10000) << qint64(9996) << ">\u00a099,9\u00a0%";
    }
    void theReactivityReadsTheSameOnBothReports()
    {
        QFETCH(QString, language);
        QFETCH(qint64, openers);
        QFETCH(qint64, clickers);
        QFETCH(QString, reactivity);
        globalreport::TestAccount account(language);
        // The recipients are as many as the openers, so everybody opened and the clickers are the
        // only count that differs from the rest.
        const QStringList ids = account.seed({{.name = QStringLiteral("Soldes"),
                                               .daysAgo = 2,
                                               .sends = {{.recipients = openers,
                                                          .open = openers,
                                                          .openDistinct = openers,
                                                          .click = clickers,
                                                          .clickDistinct = clickers}}}});
        QCOMPARE(ids.size(), 1);
        {
            using namespace statisticstest;
            ActivityCampaignRepository activity(ids.first(), globalreport::Account);
            QList<QVariantMap> emails;
            // Each recipient opens once and the first ones, up to the number of clickers, also
            // click. The campaign's own database thus gives the same two counts as the seeded
            // sends.
            for (qint64 id = 1; id <= openers; ++id)
                emails.append(emailRow({.emailID = id, .opens = 1, .clicks = id <= clickers ? 1 : 0}));
            activity.insertOrReplaceEmails(emails);
        }
        auto campaignReports = std::make_shared<CampaignReportManager>();
        campaignReports->setAccountID(globalreport::Account);
        account.context->storeManager->setSessionObject(&StoreManager::SessionObjects::campaignReportManager,
                                                        campaignReports);

        reporttab::Host host(account.context, ids.first());
        CampaignReportHomeViewController campaignHome(host);
        host.show(campaignHome);
        host.waitLoaded();
        QTRY_VERIFY_WITH_TIMEOUT(!campaignHome.isStale() && campaignHome.loadingLabel()->isHidden(), 30'000);
        QCOMPARE(campaignHome.reactivityPercentage(), reactivity);
        // The figures' texts are laid out on the loop's next turn, before the picture.
        QCoreApplication::processEvents();
        // Only the two rows with 449 clickers take a picture. One is English and one French, so
        // the language is enough to keep the two names apart.
        if (clickers == 449)
            QVERIFY(!grabScreen(campaignHome.view(), QStringLiteral("report_reactivity_home_") + language).isEmpty());

        FakeNavigator navigator;
        auto report = globalreport::showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(globalreport::loaded(*report), 30'000);
        GlobalReportHomeViewController* globalHome = report->homeViewController().get();
        QTRY_VERIFY_WITH_TIMEOUT(!globalHome->isStale(), 30'000);
        GlobalCampaignsTableView* table = globalHome->table();
        QCOMPARE(table->rows().size(), 1);
        // The expected text is the one already met on the home tab, so passing both comparisons
        // means the two reports agree with each other as well.
        QCOMPARE(table->cellText(0, GlobalCampaignsTableView::ReactivityColumn), reactivity);
    }
};

// The macro creates the application object that widgets need and runs the tests. The class is
// declared in a .cpp file, so its generated .moc has to be included after it.
QTEST_MAIN(tst_ReportRatesAgree)
#include "tst_ReportRatesAgree.moc"
