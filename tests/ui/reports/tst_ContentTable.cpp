// The links table of the reports: its cells (counts with their cut rates, the names
// shown for unsubscribe and web-copy links), its header sorts (descending first, the
// show-contacts column never), the middle columns a report chooses, and the
// show-contacts button of a link row and of a link-kind row.
#include "ui/reports/ReportContentTableView.h"

#include "core/Strings.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

namespace {

// Counts are optional, so a row can carry a null click count, which differs from a count of 0. An
// empty kindName falls back to "Click", so only rows with a special name need to pass one.
ReportContentTableRow link(qint64 urlID, qint64 kind, const QString& url, std::optional<qint64> clicks,
                           std::optional<qint64> distinct, const QString& kindName = {})
{
    ReportContentTableRow row;
    row.entity.urlID = urlID;
    row.entity.kindEnum = kind;
    row.entity.url = url;
    row.entity.kind = kindName.isEmpty() ? QStringLiteral("Click") : kindName;
    row.entity.click = clicks;
    row.entity.clickDistinct = distinct;
    return row;
}

// Writes each request down as text, in the order received. The "url" or "kind" prefix keeps the
// two callbacks apart even if their numbers were equal.
class Recorder : public ReportContentTableViewDelegate
{
public:
    void showEmailsForUrl(qint64 urlID) override { asked << QStringLiteral("url %1").arg(urlID); }
    void showEmailsForKind(qint64 kind) override { asked << QStringLiteral("kind %1").arg(kind); }
    QStringList asked;
};

} // namespace

class tst_ContentTable : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts below are the English ones, so the language is set before any table is
    // built.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void cellsShowCountsWithCutRatesAndNamedLinks()
    {
        ReportContentTableView table(ReportContentTableView::Kind::Links);
        // The total is the divisor of the rates in column 3: 1 of 3 gives 33.3%, 2 of 3 gives
        // 66.7%.
        table.setClickTotal(3);
        // With a total of zero there is nothing to divide by, and column 4 must still read "0
        // (0%)".
        table.setClickDistinctTotal(0);
        // The first row shows its address, while kinds 19 and 20 must show their kind name in its
        // place. Null counts are mixed in because they have to read like zeros.
        table.setTableContent(
            {link(0, 3, QStringLiteral("https://a.example"), 1, std::nullopt),
             link(1, 19, QStringLiteral("https://unsub.example"), 2, 0, QStringLiteral("Unsubscribe")),
             link(2, 20, QStringLiteral("https://copy.example"), std::nullopt, std::nullopt,
                  QStringLiteral("Web copy"))});
        table.reloadData();
        struct Case
        {
            int row;
            QString url, clicks, distinct;
        };
        const Case cases[] = {
            {0, QStringLiteral("https://a.example"), QStringLiteral("1 (33.3%)"), QStringLiteral("0 (0%)")},
            {1, QStringLiteral("Unsubscribe"), QStringLiteral("2 (66.7%)"), QStringLiteral("0 (0%)")},
            {2, QStringLiteral("Web copy"), QStringLiteral("0 (0%)"), QStringLiteral("0 (0%)")},
        };
        for (const Case& c : cases) {
            QCOMPARE(table.cellText(c.row, 0), c.url);
            QCOMPARE(table.cellText(c.row, 3), c.clicks);
            QCOMPARE(table.cellText(c.row, 4), c.distinct);
        }
        // A row past the end (a reload racing with drawing) has no text.
        QCOMPARE(table.cellText(3, 0), QString());
        QCOMPARE(table.headerText(0), QStringLiteral("Link"));
        // The last column holds the show-contacts buttons and has no title.
        QCOMPARE(table.headerText(7), QString());
    }

    void aHeaderClickSortsDescendingFirstAndTheShowColumnNever()
    {
        ReportContentTableView table(ReportContentTableView::Kind::Links);
        // The click counts are 5, null and 9, so the descending order c, b, a also fixes that a
        // null count sorts below the numbers.
        table.setTableContent({link(0, 3, QStringLiteral("b"), 5, 1), link(1, 3, QStringLiteral("a"), std::nullopt, 0),
                               link(2, 3, QStringLiteral("c"), 9, 2)});
        table.reloadData();
        // Reads the names back through the cells, so it reports the order the table displays and
        // not the order the rows were given in.
        const auto urls = [&table] {
            QStringList shown;
            for (int row = 0; row < table.tableContent().size(); ++row)
                shown << table.cellText(row, 0);
            return shown;
        };
        QHeaderView* header = table.horizontalHeader();
        // Emitting the signal stands for a click on the header, with no need to show the table or
        // aim a mouse event.
        emit header->sectionClicked(3);
        QCOMPARE(urls(), (QStringList{"c", "b", "a"}));
        emit header->sectionClicked(3);
        QCOMPARE(urls(), (QStringList{"a", "b", "c"}));
        // Column 3 was left ascending, yet a first click on another column starts descending
        // again. The rows stood at a, b, c, so c, b, a can only come from this sort.
        emit header->sectionClicked(0);
        QCOMPARE(urls(), (QStringList{"c", "b", "a"}));
        // The order must stay as the previous sort left it.
        emit header->sectionClicked(7);
        QCOMPARE(urls(), (QStringList{"c", "b", "a"}));
    }

    void theReportChoosesTheMiddleColumns()
    {
        ReportContentTableView links(ReportContentTableView::Kind::Links);
        links.resize(900, 300);
        // These indexes count the middle columns only: 0 is column 1, KindColumn, and 3 is column
        // 4, ClickDistinctColumn. The link and show-contacts columns are not part of the choice
        // and stay visible.
        links.selectColumIndexes({0, 1, 2, 3});
        QStringList shown;
        for (int column = 0; column < links.columnIdentifiers().size(); ++column) {
            if (!links.isColumnHidden(column))
                shown << links.columnIdentifiers().at(column);
        }
        QCOMPARE(shown, (QStringList{"UrlColumn", "KindColumn", "CategoryColumn", "ClickColumn", "ClickDistinctColumn",
                                     "ShowRecipientColumn"}));
        // An empty choice hides columns 1 to 6 and leaves just the two outer ones.
        links.selectColumIndexes({});
        QVERIFY(!links.isColumnHidden(0));
        QVERIFY(!links.isColumnHidden(7));
        for (int column = 1; column < 7; ++column)
            QVERIFY(links.isColumnHidden(column));
        // The first column takes the width the others leave.
        QCOMPARE(links.columnWidth(0), std::max(200, links.viewport()->width() - links.columnWidth(7)));
    }

    void theShowContactsButtonAsksForTheLinkOrTheKind()
    {
        // Declared before the tables that are given its address, so it is destroyed after them.
        Recorder recorder;
        ReportContentTableView links(ReportContentTableView::Kind::Links);
        links.setShowEmailsDelegate(&recorder);
        // The link number 42 and the kind 6 differ, so the recorded text tells which of the two
        // the button passed on.
        links.setTableContent({link(42, 6, QStringLiteral("https://a.example"), 1, 1)});
        links.reloadData();
        ReportContentTableView kinds(ReportContentTableView::Kind::LinkKinds);
        kinds.setShowEmailsDelegate(&recorder);
        ReportContentTableRow kind;
        kind.entity.kindEnum = 18;
        kind.entity.kind = QStringLiteral("Unsubscribe");
        kinds.setTableContent({kind});
        kinds.reloadData();
        // Checked before the clicks, since a missing button would be a null pointer there.
        QVERIFY(links.showContactsButton(0));
        QVERIFY(kinds.showContactsButton(0));
        links.showContactsButton(0)->click();
        kinds.showContactsButton(0)->click();
        QCOMPARE(recorder.asked, (QStringList{"url 42", "kind 18"}));
    }
};

QTEST_MAIN(tst_ContentTable)
#include "tst_ContentTable.moc"
