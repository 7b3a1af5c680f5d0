// The bounce grid: the kind caption shown right after the index, sorting by that
// caption, and the search reading a row's kind before its address, date and campaign.
#include "BlacklistsTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/blacklists/BlacklistEntriesGridModel.h"
#include "ui/blacklists/BlacklistsUnsubscriberAndComplaintTableViewController.h"

#include <QHeaderView>
#include <QTest>

using namespace blacklisttest;
using Grid = BlacklistEntriesGridModel;

class tst_BounceGrid : public QObject
{
    Q_OBJECT

    std::shared_ptr<AccountContext> m_context = context();

    // Bounces of the given kinds, "user<i>@example.com", untouched.
    std::unique_ptr<Grid> grid(const QList<QVariant>& kinds, const QMap<int, QString>& campaigns = {})
    {
        auto made = std::make_unique<Grid>(Grid::Bounces, m_context->clock, QTimeZone("Europe/Paris"));
        QList<Grid::Entry> rows;
        for (int i = 0; i < kinds.size(); ++i) {
            QVariantMap values{
                {QStringLiteral("ID"), QStringLiteral("id%1").arg(i)},
                {QStringLiteral("Index"), i},
                {QStringLiteral("Kind"), kinds.at(i)},
                {QStringLiteral("LocalPart"), QStringLiteral("user%1").arg(i)},
                {QStringLiteral("Domain"), QStringLiteral("example.com")},
                {QStringLiteral("CreationDate"), QStringLiteral("2026-03-0%1 08:15:00.000000Z").arg(1 + i)},
                {QStringLiteral("LastCampaignName"), campaigns.value(i)},
                {QStringLiteral("Deleted"), false}};
            rows.append(std::make_shared<BounceListBounceEntity>(values));
        }
        made->setEntries(rows, {});
        return made;
    }
    static QString kindCell(const Grid& model, int row)
    {
        return model.data(model.index(row, Grid::KindColumn), Qt::DisplayRole).toString();
    }

private slots:
    void theKindIsShownAfterTheIndexAndSortsByItsCaption()
    {
        // 2 bad mailbox, 4 bad domain, 3 spam related, 99 none.
        auto model = grid({2, 4, 3, 99});
        QCOMPARE(model->columnCount(), 6);
        QCOMPARE(kindCell(*model, 0), Strings::text(QStringLiteral("BounceKindEnum_BAD_MAILBOX")));
        QCOMPARE(kindCell(*model, 3), QString());
        BlacklistsUnsubscriberAndComplaintTableViewController view(model.get());
        QCOMPARE(view.horizontalHeader()->visualIndex(Grid::KindColumn), 1);
        QCOMPARE(view.horizontalHeader()->visualIndex(Grid::EmailColumn), 2);
        view.resize(1100, 220);
        view.show();
        QVERIFY(!grabScreen(&view, QStringLiteral("bounces_grid_kinds")).isEmpty());

        // By caption ("Bad domain" < "Bad mailbox" < "Spam related"), the empty one first.
        model->orderColumn(Grid::KindColumn, true);
        QStringList order;
        for (int row = 0; row < model->rowCount(); ++row)
            order << model->entryAt(row)->email();
        QCOMPARE(order, (QStringList{QStringLiteral("user3@example.com"), QStringLiteral("user1@example.com"),
                                     QStringLiteral("user0@example.com"), QStringLiteral("user2@example.com")}));
    }

    // From a row's address the search goes on with its date and campaign, then the next
    // row's kind; a row without a kind caption is never a kind hit.
    void theSearchReadsTheKindFirst()
    {
        auto model = grid({99, 3, 3}, {{0, QStringLiteral("spam week")}});
        const QString spam = QStringLiteral("spam");
        QVERIFY(model->beginResearchAtTop(spam));
        // Row 0 has no kind caption: its campaign is the first hit, then row 1's kind.
        QCOMPARE(model->cursor(), (GridSearchCursor{0, 4}));
        QVERIFY(model->researchNext(spam));
        QCOMPARE(model->cursor(), (GridSearchCursor{1, 1}));
        QCOMPARE(model->data(model->index(1, Grid::KindColumn), Grid::HighlightRole).toInt(), 2);
        QCOMPARE(model->data(model->index(0, Grid::CampaignNameColumn), Grid::HighlightRole).toInt(), 1);
        QVERIFY(model->researchNext(spam));
        QCOMPARE(model->cursor(), (GridSearchCursor{2, 1}));
        // Back up from the bottom: the last row's kind is its first cell.
        QVERIFY(model->beginResearchAtBottom(spam));
        QCOMPARE(model->cursor(), (GridSearchCursor{2, 1}));
        QVERIFY(model->researchPrevious(spam));
        QCOMPARE(model->cursor(), (GridSearchCursor{1, 1}));

        // An address search from the top: row 0's address is its second cell.
        QVERIFY(model->beginResearchAtTop(QStringLiteral("user0")));
        QCOMPARE(model->cursor(), (GridSearchCursor{0, 2}));
    }

    void newRowsAreBounces()
    {
        auto model = grid({});
        model->addEntry(0);
        QVERIFY(std::dynamic_pointer_cast<BounceListBounceEntity>(model->entryAt(0)));
        const auto counts = model->addEmails({QStringLiteral("a@b.fr"), QStringLiteral("b.fr")});
        QCOMPARE(counts.added, 1);
        QCOMPARE(counts.skipped, 1);
        QVERIFY(std::dynamic_pointer_cast<BounceListBounceEntity>(model->entryAt(1)));
    }
};

QTEST_MAIN(tst_BounceGrid)
#include "tst_BounceGrid.moc"
