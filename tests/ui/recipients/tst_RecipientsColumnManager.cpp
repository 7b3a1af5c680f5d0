// The column manager popin of a campaign's recipient fields: its height follows its
// rows up to 12, new rows take the first free name and a new identifier, and OK hands
// back the rows without the e-mail row.
#include "ScreenGrab.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/Strings.h"
#include "ui/recipients/ColumnManagerGridCampaignPopinController.h"
#include "ui/recipients/ColumnManagerGridCampaignTableView.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <QPushButton>
#include <QTest>

namespace {

using Popin = ColumnManagerGridCampaignPopinController;
using Rows = QList<std::shared_ptr<ColumnManagerEntity>>;

// Captions run "Field 0", "Field 1" and so on, and types cycle through 0 to 3, so field 1 has type
// 1 and field 5 has type 1 again. The fields are not stored anywhere: the popin works on these
// objects alone.
QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields(int count)
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> made;
    for (int i = 0; i < count; ++i) {
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setCaption(QStringLiteral("Field %1").arg(i));
        field->setType(i % 4);
        made.append(field);
    }
    return made;
}

// Stands in for the screen that opened the popin: it counts the answers and keeps the last rows
// handed over, so a test can tell one OK from two.
struct Screen : ColumnManagerPopinControllerDelegate
{
    Rows rows;
    int oks = 0;
    int cancels = 0;
    void didOkColumnManager(const Rows& given) override
    {
        ++oks;
        rows = given;
    }
    void didCancelColumnManager() override { ++cancels; }
};

// Built from the same translated text as the popin's own names, so the comparison does not depend
// on the wording or the language.
QString newFieldName(int n)
{
    return Strings::text(QStringLiteral("UcCampManageFields_NewField")).arg(n);
}

} // namespace

class tst_RecipientsColumnManager : public QObject
{
    Q_OBJECT

private slots:
    void theHeightGrowsByARowUpToTwelve()
    {
        // With no fields the popin still shows one row, the e-mail row. Taking that row off leaves
        // the fixed part of the height, to which each expected height adds its rows.
        auto none = PopinContentController::create<Popin>(fields(0));
        const int designed = none->view()->height() - Popin::kRowHeight; // the e-mail row
        // The e-mail row counts: 3 fields make 4 rows, while 20 fields make 21 and stop at 12.
        for (const auto& [count, rows] : {std::pair{3, 4}, std::pair{20, 12}}) {
            auto popin = PopinContentController::create<Popin>(fields(count));
            QCOMPARE(popin->view()->height(), designed + Popin::kRowHeight * rows);
        }

        // Adding the 12th row grows it, the 13th does not; deleting from 13 to 12 does
        // not shrink it, from 12 to 11 does.
        auto popin = PopinContentController::create<Popin>(fields(10));
        // 10 fields and the e-mail row make 11 rows, one below the limit.
        QWidget* view = popin->view();
        QCOMPARE(view->height(), designed + 11 * Popin::kRowHeight);
        popin->actionAddColumn();
        QCOMPARE(view->height(), designed + 12 * Popin::kRowHeight);
        popin->actionAddColumn();
        QCOMPARE(view->height(), designed + 12 * Popin::kRowHeight);
        // Row indexes count from 0 with the e-mail row at 0, so index 12 is the 13th row, the last
        // one.
        popin->tableView()->actionDeleteField(12);
        QCOMPARE(view->height(), designed + 12 * Popin::kRowHeight);
        popin->tableView()->actionDeleteField(11);
        QCOMPARE(view->height(), designed + 11 * Popin::kRowHeight);
    }

    void newRowsTakeTheFirstFreeNameAndOkLeavesTheMailRowOut()
    {
        auto given = fields(2);
        auto popin = PopinContentController::create<Popin>(given);
        Screen screen;
        popin->setDelegate(&screen);
        popin->view()->show();
        popin->actionAddColumn();
        popin->actionAddColumn();
        // Held by reference so that rows added or deleted later show through it. Row 0 is the
        // e-mail row, 1 and 2 are the given fields, and the first added row is 3.
        auto& rows = popin->tableView()->rows();
        QCOMPARE(rows.at(3)->name, newFieldName(1));
        QCOMPARE(rows.at(4)->name, newFieldName(2));
        popin->actionAddColumn();
        QCOMPARE(rows.at(5)->name, newFieldName(3));
        // Removes the row holding name 1 while names 2 and 3 stay in use. The next row must
        // therefore fill the gap with 1, not go on to 4.
        popin->tableView()->actionDeleteField(3);
        popin->actionAddColumn();
        QCOMPARE(rows.last()->name, newFieldName(1));
        grabScreen(popin->view(), QStringLiteral("recipients_column_manager"));

        popin->okButton()->click();
        QCOMPARE(screen.oks, 1);
        // Six rows are shown at this point: the e-mail row, 2 given and 3 added. Only the e-mail
        // row is left out.
        QCOMPARE(screen.rows.size(), 5);
        QVERIFY(std::none_of(screen.rows.cbegin(), screen.rows.cend(), [](const auto& row) { return row->lock; }));
        QCOMPARE(screen.rows.at(0)->guid, given.at(0)->ID().toString());
        QCOMPARE(screen.rows.at(1)->guid, given.at(1)->ID().toString());
        QCOMPARE(screen.rows.at(1)->type, 1);
        // Added rows carry new short identifiers of their own.
        QSet<QString> guids;
        for (const auto& row : screen.rows)
            guids.insert(row->guid);
        // A set drops duplicates, so 5 entries for 5 rows means that no two rows share an
        // identifier.
        QCOMPARE(guids.size(), 5);
        QCOMPARE(screen.rows.at(2)->guid.size(), 22);
    }
};

QTEST_MAIN(tst_RecipientsColumnManager)
#include "tst_RecipientsColumnManager.moc"
