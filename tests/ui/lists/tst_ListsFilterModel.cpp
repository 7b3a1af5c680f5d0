// The targeting panel's model: its recount follows the core clock, so the test moves the
// clock on instead of waiting for the debounce.
#include "ListsScreenFixture.h"
#include "RefusedWrites.h"

#include "core/Clock.h"
#include "lists/ListEntities.h"
#include "ui/lists/ListsFilterModel.h"

#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

const QDateTime kMorning(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);

// The recounts a model hands on.
struct Recounts
{
    std::atomic<int> count{0};
    QMutex mutex;
    QStringList lastOperands;
    // The grid's filtering state lives on the main thread: a recount handed to another
    // thread raced the next one and could leave the grid on an older text.
    std::atomic<bool> offTheMainThread{false};

    void operator()(const ListsFilterModel::Criteria& criteria)
    {
        QMutexLocker lock(&mutex);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offTheMainThread = true;
        lastOperands.clear();
        for (const auto& criterion : criteria)
            lastOperands.append(criterion->PrimaryOperand());
        ++count;
    }
};

} // namespace

class tst_ListsFilterModel : public QObject
{
    Q_OBJECT

private slots:
    void recountsOnceASecondAfterTheLastChange();
    void aModelGoneBeforeItsRecountCountsNothing();
    void aRefusedSaveLeavesTheStoredFiltersAsTheyWere();

private:
    // A model whose criteria are one criterion of the typed text.
    static std::unique_ptr<ListsFilterModel> makeModel(Recounts& recounts, const QString& typed)
    {
        auto model = std::make_unique<ListsFilterModel>(QStringLiteral("acc1"), QStringLiteral("Atelier"),
                                                        [] { return QStringLiteral("list"); });
        model->setRecount(
            [&typed] {
                auto criterion = std::make_shared<ListFilterCriterionEntity>();
                criterion->setPrimaryOperand(typed);
                return ListsFilterModel::Criteria{criterion};
            },
            [&recounts](const ListsFilterModel::Criteria& criteria) { recounts(criteria); });
        return model;
    }
};

void tst_ListsFilterModel::recountsOnceASecondAfterTheLastChange()
{
    const Clock::ScopedClock clock(kMorning);
    Recounts recounts;
    QString typed;
    auto model = makeModel(recounts, typed);

    for (const QString& text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
        typed = text;
        model->criteriaChanged();
        Clock::advance(300);
    }
    Clock::advance(999 - 300); // 999 ms after the last change
    QVERIFY(model->isRecountPending());
    QCoreApplication::processEvents();
    QCOMPARE(recounts.count.load(), 0);

    Clock::advance(1);
    QVERIFY(!model->isRecountPending());
    QTRY_COMPARE_WITH_TIMEOUT(recounts.count.load(), 1, 5000);
    {
        QMutexLocker lock(&recounts.mutex);
        QCOMPARE(recounts.lastOperands, QStringList{QStringLiteral("abc")});
    }

    // A later change counts again, with what is shown then.
    typed = QStringLiteral("abcd");
    model->criteriaChanged();
    Clock::advance(1000);
    QTRY_COMPARE_WITH_TIMEOUT(recounts.count.load(), 2, 5000);
    QMutexLocker lock(&recounts.mutex);
    QCOMPARE(recounts.lastOperands, QStringList{QStringLiteral("abcd")});
    QVERIFY(!recounts.offTheMainThread);
}

void tst_ListsFilterModel::aModelGoneBeforeItsRecountCountsNothing()
{
    const Clock::ScopedClock clock(kMorning);
    Recounts recounts;
    QString typed = QStringLiteral("a");
    auto model = makeModel(recounts, typed);
    model->criteriaChanged();
    model.reset();
    Clock::advance(5000);
    QCoreApplication::processEvents();
    QCOMPARE(recounts.count.load(), 0);
}

// A save the list's file refuses is all or nothing: a new filter is neither stored nor
// offered, and a stored one keeps its saved criteria rather than losing them half way.
void tst_ListsFilterModel::aRefusedSaveLeavesTheStoredFiltersAsTheyWere()
{
    TemporaryHome home;
    const auto list = liststest::makeList(QStringLiteral("Customers"), 3);
    QVERIFY(list);
    ListsFilterModel model(liststest::kAccount, QStringLiteral("Atelier"), [id = list->getID()] { return id; });
    model.loadFilters();
    QVERIFY(QTest::qWaitFor([&model] { return !model.isLoadingFilters(); }, 20000));
    const auto criterion = [](const QString& operand) {
        auto made = std::make_shared<ListFilterCriterionEntity>();
        made->setPrimaryOperand(operand);
        return ListsFilterModel::Criteria{made};
    };
    const QString path = ListRepository(list->getID(), liststest::kAccount).databasePath();
    const auto storedOperands = [&] {
        QStringList operands;
        ListRepository repository(list->getID(), liststest::kAccount);
        for (const auto& stored : repository.allFilterCriterionUsingBlock())
            operands.append(stored->PrimaryOperand());
        return operands;
    };
    {
        RefusedWrites refused(path, QStringLiteral("FilterCriterion"), "INSERT");
        QVERIFY(refused.armed());
        QVERIFY(!model.saveFilter(QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))));
        QVERIFY(model.filters().isEmpty());
        QVERIFY(!model.currentFilter());
        QCOMPARE(ListRepository(list->getID(), liststest::kAccount).allFilterUsingBlock().size(), 0);
    }
    QVERIFY(model.saveFilter(QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))));
    QCOMPARE(model.filters().size(), 1);
    QCOMPARE(storedOperands(), QStringList{QStringLiteral("Paris")});
    {
        RefusedWrites refused(path, QStringLiteral("FilterCriterion"), "INSERT");
        QVERIFY(refused.armed());
        QVERIFY(!model.saveFilter(QStringLiteral("Paris"), criterion(QStringLiteral("Lyon"))));
        QCOMPARE(model.filters().size(), 1);
        QVERIFY(model.currentFilter());
        QCOMPARE(storedOperands(), QStringList{QStringLiteral("Paris")});
    }
    QVERIFY(model.saveFilter(QStringLiteral("Paris"), criterion(QStringLiteral("Lyon"))));
    QCOMPARE(storedOperands(), QStringList{QStringLiteral("Lyon")});
}

QTEST_MAIN(tst_ListsFilterModel)
#include "tst_ListsFilterModel.moc"
