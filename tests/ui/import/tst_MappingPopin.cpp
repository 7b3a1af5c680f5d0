// The column mapping popin and its grid.
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "ui/import/MappingColumnFieldGridTableView.h"
#include "ui/import/MappingColumnFieldsPopinController.h"
#include "ui/kit/TooltipButton.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/widgets/ScrollButton.h"
#include "ui/widgets/TableCellViews.h"

#include <QPushButton>
#include <QTest>

namespace {

using Answer = QList<std::optional<MappingField>>;

QList<MappingField> fields(const QStringList& captions)
{
    QList<MappingField> result;
    for (const QString& caption : captions)
        result.append({QStringLiteral("id-") + caption, caption});
    return result;
}

QMap<int, QString> columns(const QStringList& captions)
{
    QMap<int, QString> result;
    for (int k = 0; k < captions.size(); ++k)
        result.insert(k, captions.at(k));
    return result;
}

// The captions of an answer, "-" for a column that fills nothing.
QStringList captions(const Answer& answer)
{
    QStringList result;
    for (const auto& field : answer)
        result.append(field ? field->caption : QStringLiteral("-"));
    return result;
}

} // namespace

class tst_MappingPopin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsTakeTheirColumnsByCaptionOrMeaningNeverByPlace();
    void columnsOfNoFieldAreProposedAsNewFields();
    void okHandsBackOneEntryPerColumnThenTheOtherFields();
    void fourteenRowsKeepTheTwelveRowHeight();
    void cancelAndCloseEachAnswerOnce();

private:
    std::shared_ptr<MappingColumnFieldsPopinController> show(const QStringList& imported, const QStringList& existing)
    {
        ImportMappingRequest request;
        request.columns = columns(imported);
        request.fields = fields(existing);
        request.didOk = [this](const Answer& answer) {
            ++m_oks;
            m_answer = answer;
        };
        request.didCancel = [this] { ++m_cancels; };
        auto popin = PopinContentController::create<MappingColumnFieldsPopinController>(request);
        PopinManager::instance().display(popin);
        return popin;
    }
    static QVariantList menuKeys(MappingColumnFieldGridTableView* table, int row)
    {
        auto* cell = qobject_cast<QVScrollButtonTableCellView*>(table->cellView(row, QStringLiteral("TypeColumn")));
        return cell ? cell->scrollButton()->keys() : QVariantList();
    }
    static QList<int> selections(MappingColumnFieldGridTableView* table)
    {
        QList<int> result;
        for (int row = 0; row < table->rows().size(); ++row)
            result.append(table->entity(row)->selection);
        return result;
    }

    std::unique_ptr<QWidget> m_window;
    int m_oks = 0;
    int m_cancels = 0;
    Answer m_answer;
};

void tst_MappingPopin::init()
{
    Strings::setLanguage(QStringLiteral("en"));
    m_oks = m_cancels = 0;
    m_answer.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 760);
    auto* content = new QWidget(m_window.get());
    content->setGeometry(0, 0, 800, 760);
    m_window->show();
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_MappingPopin::cleanup()
{
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
}

// (Email, Name) against (name, city): the e-mail row takes Email by caption, name takes
// Name by caption (any case), city finds no column of its caption or meaning. A column a row has claimed is
// offered in no other row's menu; choosing frees the old one.
void tst_MappingPopin::rowsTakeTheirColumnsByCaptionOrMeaningNeverByPlace()
{
    auto popin =
        show({QStringLiteral("Email"), QStringLiteral("Name")}, {QStringLiteral("name"), QStringLiteral("city")});
    MappingColumnFieldGridTableView* table = popin->tableView();
    QCOMPARE(selections(table), (QList<int>{0, 1, -1}));
    QCOMPARE(menuKeys(table, 0), (QVariantList{0, -1}));
    QCOMPARE(menuKeys(table, 1), (QVariantList{1, -1}));
    QCOMPARE(menuKeys(table, 2), (QVariantList{-1}));

    // Without a caption or a meaning in common a row takes no column: a column is never
    // put into a field because it stands at its place. The column left is offered as a
    // new field of its own.
    auto other = show({QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("x"), QStringLiteral("b")});
    QCOMPARE(selections(other->tableView()), (QList<int>{-1, -1, 1, 0}));
    other->actionCancel();

    // An address book's columns go to the fields of their meaning, in either language.
    auto book = show({QStringLiteral("E-mail"), QStringLiteral("Street"), QStringLiteral("City")},
                     {QStringLiteral("Ville"), QStringLiteral("Date d'inscription"), QStringLiteral("Rue")});
    QCOMPARE(selections(book->tableView()), (QList<int>{0, 2, -1, 1}));
    book->actionCancel();

    // Name's row gives its column up: city's menu now offers it.
    auto* cell = qobject_cast<QVScrollButtonTableCellView*>(table->cellView(1, QStringLiteral("TypeColumn")));
    QVERIFY(cell);
    cell->scrollButton()->selectItemWithKey(-1);
    table->selectedItem(cell->scrollButton());
    QCOMPARE(selections(table), (QList<int>{0, -1, -1}));
    QCOMPARE(menuKeys(table, 2), (QVariantList{1, -1}));
}

// A column that no field names or means is proposed as a new field under its caption,
// one the person may rename or delete; OK hands it back as new.
void tst_MappingPopin::columnsOfNoFieldAreProposedAsNewFields()
{
    auto popin = show({QStringLiteral("E-mail"), QStringLiteral("Ville"), QStringLiteral("Notes")},
                      {QStringLiteral("City"), QStringLiteral("Street")});
    MappingColumnFieldGridTableView* table = popin->tableView();
    QCOMPARE(table->rows().size(), 4);
    QCOMPARE(selections(table), (QList<int>{0, 1, -1, 2}));
    QCOMPARE(table->entity(3)->name, QStringLiteral("Notes"));
    QVERIFY(table->entity(3)->enable);
    popin->ActionOk();
    QCOMPARE(captions(m_answer), (QStringList{QStringLiteral("E-mail"), QStringLiteral("City"), QStringLiteral("Notes"),
                                              QStringLiteral("Street")}));
    QVERIFY(m_answer.at(2)->isNew);
    QVERIFY(!m_answer.at(1)->isNew);
}

void tst_MappingPopin::okHandsBackOneEntryPerColumnThenTheOtherFields()
{
    // Column 1 goes to b (its caption); x, left out, follows.
    auto popin = show({QStringLiteral("Email"), QStringLiteral("B")}, {QStringLiteral("x"), QStringLiteral("b")});
    popin->ActionOk();
    QCOMPARE(m_oks, 1);
    QCOMPARE(captions(m_answer), (QStringList{QStringLiteral("E-mail"), QStringLiteral("b"), QStringLiteral("x")}));
    QCOMPARE(m_answer.first()->id, QStringLiteral("E-mail"));
    QVERIFY(!popin->isDisplayed());

    // Three columns and three rows, one column left empty: three entries, no more.
    auto three = show({QStringLiteral("Email"), QStringLiteral("X"), QStringLiteral("Y")},
                      {QStringLiteral("x"), QStringLiteral("y")});
    auto* cell =
        qobject_cast<QVScrollButtonTableCellView*>(three->tableView()->cellView(2, QStringLiteral("TypeColumn")));
    cell->scrollButton()->selectItemWithKey(-1);
    three->tableView()->selectedItem(cell->scrollButton());
    three->ActionOk();
    QCOMPARE(captions(m_answer), (QStringList{QStringLiteral("E-mail"), QStringLiteral("x"), QStringLiteral("-")}));

    // No imported column: every field in row order, the e-mail pseudo-field first; a
    // renamed field comes back with its new caption, an added one as new.
    auto none = show({}, {QStringLiteral("x")});
    none->actionAddColumn();
    TextFieldFirstResponder* field = none->tableView()->textFieldOfRow(1);
    none->tableView()->selectRowIndexes({1}, false);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Renamed"));
    none->ActionOk();
    QCOMPARE(captions(m_answer),
             (QStringList{QStringLiteral("E-mail"), QStringLiteral("Renamed"), QStringLiteral("New column 1")}));
    QVERIFY(!m_answer.at(1)->isNew);
    QVERIFY(m_answer.at(2)->isNew);
    QCOMPARE(m_oks, 3);
    QCOMPARE(m_cancels, 0);
}

// The popin grows 28 points a row up to 12 rows: with 14 it is as tall as with 12;
// deleting one of 14 or 13 keeps its size, one of 12 shrinks it.
void tst_MappingPopin::fourteenRowsKeepTheTwelveRowHeight()
{
    auto popin =
        show({QStringLiteral("Email"), QStringLiteral("Name")}, {QStringLiteral("name"), QStringLiteral("city")});
    MappingColumnFieldGridTableView* table = popin->tableView();
    const int base = popin->view()->height() - 3 * 28;
    for (int rows = 4; rows <= 14; ++rows) {
        popin->actionAddColumn();
        QCOMPARE(table->rows().size(), rows);
        QCOMPARE(popin->view()->height(), base + 28 * std::min(rows, 12));
    }
    // The existing fields and the e-mail row cannot be deleted; added rows can.
    QVERIFY(!table->entity(0)->enable);
    QVERIFY(table->entity(0)->lock);
    QVERIFY(!table->textFieldOfRow(0)->isEnabled());
    QVERIFY(table->textFieldOfRow(1)->isEnabled());
    auto deleteButton = [&](int row) {
        auto* cell = qobject_cast<QVTooltipButtonTableCellView*>(table->cellView(row, QStringLiteral("DeleteColumn")));
        return cell ? cell->tooltipButton() : nullptr;
    };
    QVERIFY(!deleteButton(1)->isEnabled());
    QVERIFY(deleteButton(3)->isEnabled());
    table->scrollToTop();
    QVERIFY(!grabScreen(m_window.get(), QStringLiteral("mapping_popin")).isEmpty());

    deleteButton(13)->click();
    QCOMPARE(popin->view()->height(), base + 28 * 12);
    deleteButton(12)->click();
    QCOMPARE(popin->view()->height(), base + 28 * 12);
    deleteButton(11)->click();
    QCOMPARE(table->rows().size(), 11);
    QCOMPARE(popin->view()->height(), base + 28 * 11);
    // Deleting frees the numbers: the next added row is numbered again from the first free one.
    deleteButton(3)->click();
    popin->actionAddColumn();
    QCOMPARE(table->rows().last()->name, QStringLiteral("New column 1"));
}

void tst_MappingPopin::cancelAndCloseEachAnswerOnce()
{
    auto popin = show({QStringLiteral("Email")}, {});
    QTest::mouseClick(popin->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_cancels, 1);
    QVERIFY(!popin->isDisplayed());

    auto closed = show({QStringLiteral("Email")}, {});
    closed->frame()->close(closed->frame()->closeButton());
    QCOMPARE(m_cancels, 2);
    QCOMPARE(m_oks, 0);
    QVERIFY(!closed->isDisplayed());
}

QTEST_MAIN(tst_MappingPopin)
#include "tst_MappingPopin.moc"
