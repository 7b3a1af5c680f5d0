// The editor of one recipients criterion: what a new row offers and saves, the kinds a
// one-campaign report offers (and the text of the list kind), every menu kind saved and
// restored on the same choice, and the rows handed over or restored as they were saved.
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "statistics/ActivityGlobalEntities.h"
#include "ui/reports/ReportFilterCriterionRecipientsViewController.h"
#include "ui/widgets/MenuPopupWindow.h"
#include "ui/widgets/MenuScrollView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

using Editor = ReportFilterCriterionRecipientsViewController;
using Criterion = Editor::Criterion;

ReportFilterChoices choices(int campaigns)
{
    ReportFilterChoices c;
    c.links = {{0, QStringLiteral("https://b.example/shop")}, {1, QStringLiteral("https://a.example/news")}};
    c.linkCategories = {{0, QStringLiteral("Shop")}, {1, QStringLiteral("News")}};
    c.linkKinds = {{3, QStringLiteral("Web page")}, {6, QStringLiteral("Unsubscribe")}};
    c.campaignNames.insert(QStringLiteral("C1"), QStringLiteral("Winter sale"));
    if (campaigns > 1)
        c.campaignNames.insert(QStringLiteral("C2"), QStringLiteral("Autumn news"));
    c.lists = {{QStringLiteral("L1"), QStringLiteral("Clients")}, {QStringLiteral("L2"), QStringLiteral("Prospects")}};
    c.userCountry = QStringLiteral("FR");
    return c;
}

std::unique_ptr<Editor> makeEditor(const ReportFilterChoices& offered, Criterion row = nullptr, int index = 1)
{
    auto editor = std::make_unique<Editor>(offered);
    if (row)
        editor->setFilterStatCriterionEntity(row);
    editor->setUp();
    editor->resize(1000, Editor::kRowHeight);
    editor->setIndex(index);
    return editor;
}

// A choice as a person makes it in the menu.
void choose(ScrollButton* menu, const QVariant& key)
{
    QVERIFY2(menu->couldSelectItemWithKey(key), qPrintable(key.toString()));
    menu->selectItemWithKey(key);
    menu->selectedItem();
}

Criterion copyOf(const Criterion& row)
{
    auto copy = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
    copy->copyFromFieldsOfBaseObject(*row);
    return copy;
}

} // namespace

class tst_CriterionEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }

    void aNewRowComparesTheAddress()
    {
        auto editor = makeEditor(choices(1));
        QCOMPARE(editor->kindScrollButton()->selectedKey().toLongLong(), 0);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toLongLong(), 1);
        QVERIFY(editor->primaryOperandTextField()->isVisibleTo(editor.get()));
        QVERIFY(editor->primaryOperandTextField()->text().isEmpty());
        const Criterion row = editor->saveCriterion();
        QCOMPARE(row->Kind(), 0);
        QCOMPARE(row->PrimaryOperation(), 1);
        QCOMPARE(row->SecondaryOperand(), QString());
        QCOMPARE(row->Operator(), 0);
    }

    void aOneCampaignReportOffersSeventeenKinds()
    {
        auto editor = makeEditor(choices(1));
        const QList<qint64> kinds = editor->offeredKinds();
        QCOMPARE(kinds.size(), 17);
        QVERIFY(!kinds.contains(4) && !kinds.contains(6));
        QCOMPARE(makeEditor(choices(2))->offeredKinds().size(), 19);
        // The list kind says what it keeps.
        QCOMPARE(Strings::text(Editor::kindCaptionKey(7)), QStringLiteral("Not from the list"));
        Strings::setLanguage(QStringLiteral("fr"));
        QCOMPARE(Strings::text(Editor::kindCaptionKey(7)), QStringLiteral("Hors de la liste"));
        Strings::setLanguage(QStringLiteral("en"));

        // A campaign kind with one campaign: no menu, and the report's campaign saved.
        choose(editor->kindScrollButton(), 11);
        QVERIFY(editor->primaryOperationScrollButton()->isHidden());
        QVERIFY(editor->fromTextField()->isHidden());
        QCOMPARE(editor->saveCriterion()->PrimaryOperand(), QStringLiteral("C1"));

        // The row in a window tall enough for the whole kind list to open under it, as in
        // the filter panel; a row alone in its window would leave the list no room.
        QWidget window;
        window.resize(1000, 560);
        Editor* row = editor.release(); // the window owns it from here
        row->setParent(&window);
        row->move(0, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        row->kindScrollButton()->actionOpenMenu();
        MenuScrollView* menu = row->kindScrollButton()->scrollMenuView();
        QTRY_VERIFY(menu->popinWindow()->isVisible());
        QCOMPARE(menu->frameInWindow().height(), menu->contentHeight());
        QStringList titles;
        for (const ScrollMenuButton* entry : menu->buttons())
            titles << entry->attributedTitle().string();
        QVERIFY2(titles.contains(QStringLiteral("Not from the list")), qPrintable(titles.join(u", ")));

        // The list is a pop-up window of its own, which a grab of the row's window leaves
        // out: it is drawn over that grab where it opened.
        QPixmap picture = window.grab(QRect(0, 0, window.width(), menu->frameInWindow().bottom() + 11));
        {
            QPainter painter(&picture);
            painter.drawPixmap(menu->frameInWindow().topLeft(), menu->popinWindow()->grab());
        }
        QLabel shown;
        shown.setPixmap(picture);
        shown.resize(picture.size());
        QVERIFY(!grabScreen(&shown, QStringLiteral("criterion_editor_kinds")).isEmpty());
        row->kindScrollButton()->close();
    }

    void everyMenuKindIsRestoredOnItsChoice()
    {
        const ReportFilterChoices offered = choices(2);
        // Each kind with the choice that is not the menu's first.
        const QList<std::pair<qint64, QVariant>> cases{
            {1, qint64(0)},
            {8, qint64(0)},
            {2, qint64(0)},
            {9, qint64(0)},
            {18, qint64(3)},
            {7, "L2"},
            {3, "C1"},
            {4, "__ALL_CAMPAIGN"},
            {10, "C1"},
            {11, "C1"},
            {12, "C1"},
            {13, "C1"},
            {14, "C1"},
            {15, "C1"},
            {16, "__ALL_CAMPAIGN"},
        };
        for (const auto& [kind, key] : cases) {
            const QString name = QString::number(kind);
            auto editor = makeEditor(offered);
            choose(editor->kindScrollButton(), kind);
            QVERIFY2(editor->primaryOperationScrollButton()->selectedKey() != key, qPrintable(name));
            choose(editor->primaryOperationScrollButton(), key);
            const Criterion saved = copyOf(editor->saveCriterion());
            QCOMPARE(saved->PrimaryOperand(), key.toString());

            auto restored = makeEditor(offered, copyOf(saved));
            QVERIFY2(restored->primaryOperationScrollButton()->selectedKey().toString() == key.toString(),
                     qPrintable(name));
            const Criterion again = restored->saveCriterion();
            QVERIFY2(again->PrimaryOperand() == saved->PrimaryOperand(), qPrintable(name));
            QVERIFY2(again->Kind() == kind, qPrintable(name));
        }

        // A stored choice the report no longer offers is kept, not replaced by the first.
        auto gone = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        gone->setKind(7);
        gone->setPrimaryOperand(QStringLiteral("L9"));
        auto restored = makeEditor(offered, gone);
        QCOMPARE(restored->saveCriterion()->PrimaryOperand(), QStringLiteral("L9"));
        // Until the person picks another.
        choose(restored->primaryOperationScrollButton(), QStringLiteral("L1"));
        QCOMPARE(restored->saveCriterion()->PrimaryOperand(), QStringLiteral("L1"));
    }

    void handedOverRowsKeepTheirChoice()
    {
        const ReportFilterChoices offered = choices(1);
        // A link drilled down from the content tab carries its number as its operation.
        auto link = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        link->setKind(1);
        link->setPrimaryOperation(1);
        auto editor = makeEditor(offered, link);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toLongLong(), 1);
        const Criterion saved = editor->saveCriterion();
        QCOMPARE(saved->PrimaryOperand(), QStringLiteral("1"));
        QVERIFY(saved->value(QStringLiteral("PrimaryOperation")).isNull());

        // A link kind keeps its operation.
        auto kind = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        kind->setKind(18);
        kind->setPrimaryOperation(6);
        QCOMPARE(makeEditor(offered, kind)->saveCriterion()->PrimaryOperation(), 6);

        // A number criterion on the between action shows both numbers.
        auto between = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        between->setKind(5);
        between->setPrimaryOperation(7);
        between->setPrimaryOperand(QStringLiteral("2"));
        between->setSecondaryOperand(QStringLiteral("5"));
        editor = makeEditor(offered, between);
        QCOMPARE(editor->primaryOperandTextField()->text(), QStringLiteral("2"));
        QVERIFY(editor->secondaryOperandTextField()->isVisibleTo(editor.get()));
        QCOMPARE(editor->secondaryOperandTextField()->text(), QStringLiteral("5"));
        // Switched to the address: the second field goes, and so does its value.
        choose(editor->kindScrollButton(), 0);
        QVERIFY(!editor->secondaryOperandTextField()->isVisibleTo(editor.get()));
        QCOMPARE(editor->saveCriterion()->SecondaryOperand(), QString());
        // An operation kept across kinds when the new menu has it.
        editor->criterion()->setPrimaryOperation(4);
        choose(editor->kindScrollButton(), 5);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toLongLong(), 4);
    }

    void aHandedOverChoiceIsKeptEvenWhenTheMenuLacksIt()
    {
        const ReportFilterChoices offered = choices(1);
        // The first link of a report is number 0.
        auto first = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        first->setKind(1);
        first->setPrimaryOperation(0);
        auto editor = makeEditor(offered, first);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toLongLong(), 0);
        QCOMPARE(editor->saveCriterion()->PrimaryOperand(), QStringLiteral("0"));

        // A shared link's kind this report never met stays the one handed over, not
        // the first kind of the menu.
        auto missing = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        missing->setKind(18);
        missing->setPrimaryOperation(7);
        editor = makeEditor(offered, missing);
        QVERIFY(!editor->primaryOperationScrollButton()->selectedKey().isValid());
        const Criterion saved = editor->saveCriterion();
        QCOMPARE(saved->PrimaryOperand(), QStringLiteral("7"));
        QCOMPARE(saved->PrimaryOperation(), 7);
    }

    void mapCriteriaStartOnTheCountryAndKeepTheirRegion()
    {
        const ReportFilterChoices offered = choices(1);
        auto editor = makeEditor(offered);
        choose(editor->kindScrollButton(), 17);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toString(), QStringLiteral("FR"));
        QVERIFY(editor->statesScrollButton()->isVisibleTo(editor.get()));
        QCOMPARE(editor->statesScrollButton()->selectedKey().toString(), QStringLiteral("__ALL_REGION"));
        Criterion saved = editor->saveCriterion();
        QCOMPARE(saved->PrimaryOperand(), QStringLiteral("FR"));
        QCOMPARE(saved->SecondaryOperand(), QStringLiteral("__ALL_REGION"));

        // A restored criterion of another country shows that country's regions.
        auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        row->setKind(17);
        row->setPrimaryOperand(QStringLiteral("US"));
        row->setSecondaryOperand(QStringLiteral("US_CA"));
        editor = makeEditor(offered, row);
        QCOMPARE(editor->primaryOperationScrollButton()->selectedKey().toString(), QStringLiteral("US"));
        QCOMPARE(editor->statesScrollButton()->selectedKey().toString(), QStringLiteral("US_CA"));
        QVERIFY(editor->statesScrollButton()->keys().size() > 50);
        QCOMPARE(editor->statesScrollButton()->keys().first().toString(), QStringLiteral("__ALL_REGION"));
        saved = editor->saveCriterion();
        QCOMPARE(saved->SecondaryOperand(), QStringLiteral("US_CA"));
        editor->show();
        QVERIFY(!grabScreen(editor.get(), QStringLiteral("criterion_editor_map")).isEmpty());

        // A country without regions offers only the whole country.
        choose(editor->primaryOperationScrollButton(), QStringLiteral("AW"));
        QCOMPARE(editor->statesScrollButton()->keys(), QVariantList{QStringLiteral("__ALL_REGION")});
        QCOMPARE(editor->saveCriterion()->SecondaryOperand(), QStringLiteral("__ALL_REGION"));
    }
};

QTEST_MAIN(tst_CriterionEditor)
#include "tst_CriterionEditor.moc"
