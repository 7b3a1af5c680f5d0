// The recipients grid on its own: the totals of the rows shown, how a header sorts
// (rates by their value), how the address column takes the width the other columns
// leave, and the grid with its footer as a person sees it.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/reports/ReportRecipientTableView.h"
#include "ui/reports/ReportRecipientsColumns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace {

ReportRecipientTableViewEntity row(const QString& email, qint64 sends, qint64 opens, qint64 clicks)
{
    ReportRecipientTableViewEntity r;
    r.email = email;
    r.countSendEmail = sends;
    r.openCount = opens;
    r.openDistinctCount = opens > 0 ? 1 : 0;
    r.clickCount = clicks;
    r.clickDistinctCount = clicks > 0 ? 1 : 0;
    r.openDistinctDesktopCount = r.openDesktopCount = opens > 0 ? 1 : 0;
    return r;
}

// A grid of the given columns filling a host of that width, as a tab lays it out.
struct Hosted
{
    QWidget host;
    ReportRecipientTableView* grid;
    ReportRecipientsFooterTableView* footer;

    explicit Hosted(const QStringList& columns, int width = 1000)
    {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        grid = new ReportRecipientTableView(columns, &host);
        footer = new ReportRecipientsFooterTableView(&host);
        grid->setFooterTableView(footer);
        layout->addWidget(grid, 1);
        layout->addWidget(footer);
        host.resize(width, 360);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
};

} // namespace

class tst_ReportRecipientsGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void footerTotalsAreRoundedAsEveryRate()
    {
        const QList<ReportRecipientTableViewEntity> rows{row("a@x.fr", 1, 1, 0), row("b@x.fr", 1, 0, 0),
                                                         row("c@x.fr", 1, 0, 0)};
        auto totals = ReportRecipientsColumns::footerTotals(rows, {0, 1, 2});
        QCOMPARE(totals.value("OpenColumn"), QStringLiteral("1 (33.3%)"));
        QCOMPARE(totals.value("ClickColumn"), QStringLiteral("0 (0%)"));
        QCOMPARE(totals.value("OpenDistinctDesktopColumn"), QStringLiteral("1 (33.3%)"));
        QCOMPARE(totals.value("UnsubscribeColumn"), QStringLiteral("0"));
        // Nothing shown: every total 0 and every rate 0.
        totals = ReportRecipientsColumns::footerTotals(rows, {});
        QCOMPARE(totals.value("OpenColumn"), QStringLiteral("0 (0%)"));
        QCOMPARE(totals.value("OpenDistinctMobileColumn"), QStringLiteral("0 (0%)"));
        // The totals follow the rows shown.
        QCOMPARE(ReportRecipientsColumns::footerTotals(rows, {0}).value("OpenColumn"), QStringLiteral("1 (100%)"));
    }

    void footerShowsTheTotalsOfTheVisibleColumns()
    {
        Hosted hosted(ReportRecipientsColumns::campaignReportIdentifiers());
        hosted.grid->setNewTableContent({row("a@x.fr", 1, 1, 0), row("b@x.fr", 1, 0, 0), row("c@x.fr", 1, 0, 0)});
        hosted.grid->reloadData();
        QStringList texts = hosted.footer->texts();
        QCOMPARE(texts.size(), 7);
        QCOMPARE(texts.at(0), QString()); // the sends column has no total
        QCOMPARE(texts.at(1), QStringLiteral("1 (33.3%)"));
        QCOMPARE(hosted.footer->firstWidth(), hosted.grid->columnWidth(0));

        // A hidden column's total leaves the footer; the first cell still covers the
        // address column.
        hosted.grid->selectColumIndexes({1, 2});
        QCOMPARE(hosted.footer->texts(), (QStringList{QStringLiteral("1 (33.3%)"), QStringLiteral("0 (0%)")}));
        QCOMPARE(hosted.footer->firstWidth(), hosted.grid->columnWidth(0));
    }

    void rateColumnsSortByValue()
    {
        const QStringList columns{"EmailColumn", "ClickPercentageColumn", "OpenColumn"};
        Hosted hosted(columns);
        // 10 %, 9.5 % and 100 % of clicks per send.
        hosted.grid->setNewTableContent(
            {row("ten@x.fr", 100, 1, 10), row("nine@x.fr", 200, 1, 19), row("all@x.fr", 1, 1, 1)});
        hosted.grid->reloadData();
        hosted.grid->orderColumnAtIndex(1, true);
        QCOMPARE(hosted.grid->cellText(0, 1), QStringLiteral("9.5%"));
        QCOMPARE(hosted.grid->cellText(1, 1), QStringLiteral("10%"));
        QCOMPARE(hosted.grid->cellText(2, 1), QStringLiteral("100%"));
        hosted.grid->orderColumnAtIndex(1, false);
        QCOMPARE(hosted.grid->cellText(0, 0), QStringLiteral("all@x.fr"));

        // A header click sorts descending first, then flips.
        hosted.grid->viewWillAppear();
        QCOMPARE(hosted.grid->cellText(0, 0), QStringLiteral("all@x.fr"));
        hosted.grid->horizontalHeader()->sectionClicked(2);
        hosted.grid->horizontalHeader()->sectionClicked(1);
        QCOMPARE(hosted.grid->cellText(0, 1), QStringLiteral("100%"));
        hosted.grid->horizontalHeader()->sectionClicked(1);
        QCOMPARE(hosted.grid->cellText(0, 1), QStringLiteral("9.5%"));
        // allContent keeps the order it was given in.
        QCOMPARE(hosted.grid->allContent()->at(0).email, QStringLiteral("ten@x.fr"));
    }

    void addressColumnTakesTheWidthLeft()
    {
        Hosted hosted(ReportRecipientsColumns::campaignReportIdentifiers(), 1300);
        hosted.grid->setNewTableContent({row("a@x.fr", 1, 1, 0)});
        hosted.grid->reloadData();
        const int all = hosted.grid->viewport()->width();
        QCOMPARE(hosted.grid->columnWidth(0), all - 7 * ReportRecipientTableView::kColumnWidth);

        hosted.grid->selectColumIndexes({});
        QCOMPARE(hosted.grid->columnWidth(0), all);
        QVERIFY(hosted.grid->columnWidth(0) >= 200);
        QCOMPARE(hosted.footer->texts(), QStringList());

        // Narrower than the shown columns need: never less than 200.
        hosted.grid->selectColumIndexes({0, 1, 2, 3, 4, 5, 6});
        hosted.host.resize(400, 300);
        QTRY_COMPARE(hosted.grid->columnWidth(0), 200);
    }

    void gridAsAPersonSeesIt()
    {
        Hosted hosted(ReportRecipientsColumns::campaignReportIdentifiers(), 1240);
        QList<ReportRecipientTableViewEntity> rows;
        for (int i = 0; i < 9; ++i) {
            auto r = row(QStringLiteral("reader%1@atelier-lumiere.fr").arg(i), 1, i % 4, i % 3);
            r.unsubscribeCount = i == 4 ? 1 : 0;
            r.bounceCount = i == 7 ? 1 : 0;
            r.openMobileCount = r.openDistinctMobileCount = i % 3 == 1 ? 1 : 0;
            rows.append(r);
        }
        hosted.grid->setNewTableContent(rows);
        hosted.grid->viewWillAppear();
        QCOMPARE(hosted.grid->tableContent().size(), size_t(9));
        QCOMPARE(hosted.grid->countContentTableView(), 9);
        // The footer's cells stand under their columns.
        const QList<QLabel*> labels = hosted.footer->labels();
        QCOMPARE(labels.size(), 8);
        for (int column = 1; column < 8; ++column) {
            const int left = hosted.grid->columnViewportPosition(column) + hosted.grid->viewport()->x();
            QVERIFY2(std::abs(labels.at(column)->geometry().left() - 10 - left) <= 2,
                     qPrintable(QString::number(column)));
        }
        QVERIFY(!grabScreen(&hosted.host, QStringLiteral("report_recipients_grid")).isEmpty());
    }
};

QTEST_MAIN(tst_ReportRecipientsGrid)
#include "tst_ReportRecipientsGrid.moc"
