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
#include <optional>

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
    void savesSelectsAndRemovesOffTheGuiThread();
    void aSecondFilterRequestIsRefusedWhileOneIsOnItsWay();

private:
    // Runs the request from an event, as a click would, and waits for its answer.
    template <typename Answer, typename Request> static std::optional<Answer> fromAnEvent(Request request)
    {
        std::optional<Answer> heard;
        bool asked = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { asked = request([&heard](Answer answer) { heard = answer; }); },
            Qt::QueuedConnection);
        if (!QTest::qWaitFor([&] { return asked && heard.has_value(); }, 20000))
            return std::nullopt;
        return heard;
    }
    static std::optional<bool> save(ListsFilterModel& model, const QString& name,
                                    const ListsFilterModel::Criteria& criteria)
    {
        return fromAnEvent<bool>([&](std::function<void(bool)> done) {
            return model.saveFilter(name, criteria,
                                    [done = std::move(done)](bool saved, const QString&) { done(saved); });
        });
    }
    static ListsFilterModel::Criteria criterion(const QString& operand)
    {
        auto made = std::make_shared<ListFilterCriterionEntity>();
        made->setPrimaryOperand(operand);
        return ListsFilterModel::Criteria{made};
    }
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
        QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))), std::optional<bool>(false));
        QVERIFY(model.filters().isEmpty());
        QVERIFY(!model.currentFilter());
        QCOMPARE(ListRepository(list->getID(), liststest::kAccount).allFilterUsingBlock().size(), 0);
    }
    QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))), std::optional<bool>(true));
    QCOMPARE(model.filters().size(), 1);
    QCOMPARE(storedOperands(), QStringList{QStringLiteral("Paris")});
    {
        RefusedWrites refused(path, QStringLiteral("FilterCriterion"), "INSERT");
        QVERIFY(refused.armed());
        QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Lyon"))), std::optional<bool>(false));
        QCOMPARE(model.filters().size(), 1);
        QVERIFY(model.currentFilter());
        QCOMPARE(storedOperands(), QStringList{QStringLiteral("Paris")});
    }
    QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Lyon"))), std::optional<bool>(true));
    QCOMPARE(storedOperands(), QStringList{QStringLiteral("Lyon")});
}

// What a person does on the saved filters runs its statements off the GUI thread: the
// check on events fails the test when one runs there.
void tst_ListsFilterModel::savesSelectsAndRemovesOffTheGuiThread()
{
    TemporaryHome home;
    const auto list = liststest::makeList(QStringLiteral("Customers"), 3);
    QVERIFY(list);
    ListsFilterModel model(liststest::kAccount, QStringLiteral("Atelier"), [id = list->getID()] { return id; });
    QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))), std::optional<bool>(true));
    const QString filterID = model.currentFilter()->ID().toString();
    QCOMPARE(model.filterNames(), QStringList{QStringLiteral("Paris")});

    model.clearCurrentFilter();
    const auto read = fromAnEvent<ListsFilterModel::Criteria>(
        [&](std::function<void(ListsFilterModel::Criteria)> done) { return model.selectFilter(filterID, done); });
    QVERIFY(read);
    QCOMPARE(read->size(), 1);
    QCOMPARE(read->at(0)->PrimaryOperand(), QStringLiteral("Paris"));
    QVERIFY(model.currentFilter());
    QCOMPARE(model.currentFilter()->ID().toString(), filterID);

    const auto removed = fromAnEvent<bool>([&](std::function<void(bool)> done) {
        return model.removeCurrentFilter([done](bool removed, const QString&) { done(removed); });
    });
    QCOMPARE(removed, std::optional<bool>(true));
    QVERIFY(!model.currentFilter());
    QVERIFY(model.filters().isEmpty());
    ListRepository repository(list->getID(), liststest::kAccount);
    QVERIFY(repository.allFilterUsingBlock().isEmpty());
    QVERIFY(repository.filterCriteriaWithFilterID(filterID).isEmpty());
}

// While a filter is on its way to the file, a second request is refused rather than
// run beside it, and the first still lands. The first's answer comes through the event
// loop, so it is still on its way when the second is asked in the same turn.
void tst_ListsFilterModel::aSecondFilterRequestIsRefusedWhileOneIsOnItsWay()
{
    TemporaryHome home;
    const auto list = liststest::makeList(QStringLiteral("Customers"), 3);
    QVERIFY(list);
    ListsFilterModel model(liststest::kAccount, QStringLiteral("Atelier"), [id = list->getID()] { return id; });
    QCOMPARE(save(model, QStringLiteral("Paris"), criterion(QStringLiteral("Paris"))), std::optional<bool>(true));
    const QString filterID = model.currentFilter()->ID().toString();

    const QList<std::pair<const char*, std::function<bool()>>> seconds{
        {"select", [&] { return model.selectFilter(filterID, {}); }},
        {"save", [&] { return model.saveFilter(QStringLiteral("Lyon"), criterion(QStringLiteral("Lyon")), {}); }},
        {"remove", [&] { return model.removeCurrentFilter({}); }},
    };
    for (const auto& [name, second] : seconds) {
        std::optional<bool> first;
        QVERIFY(model.saveFilter(QStringLiteral("Paris"), criterion(name),
                                 [&first](bool saved, const QString&) { first = saved; }));
        QVERIFY(model.isBusy());
        QVERIFY2(!second(), name);
        QVERIFY(model.currentFilter());
        QVERIFY(QTest::qWaitFor([&first] { return first.has_value(); }, 20000));
        QVERIFY2(*first, name);
        QVERIFY(!model.isBusy());
        const auto stored = ListRepository(list->getID(), liststest::kAccount).filterCriteriaWithFilterID(filterID);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0)->PrimaryOperand(), QString::fromLatin1(name));
    }
    QCOMPARE(model.filterNames(), QStringList{QStringLiteral("Paris")});
}

QTEST_MAIN(tst_ListsFilterModel)
#include "tst_ListsFilterModel.moc"
