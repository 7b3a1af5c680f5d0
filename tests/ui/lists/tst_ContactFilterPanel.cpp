// The criteria the targeting panel writes, read back by the filter the grid, the saved
// counts and a send use.
#include "InAnEvent.h"
#include "TemporaryHome.h"
#include "core/DateManager.h"
#include "core/Strings.h"
#include "lists/ContactFilter.h"
#include "lists/ListEntities.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "session/AccountContext.h"
#include "ui/lists/ListsFilterModel.h"
#include "ui/lists/ListsFilterViewController.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinWindowController.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The list, the repository and the panel's context all use this one account, so the panel looks
// for filters where the tests saved them.
const QString kAccount = QStringLiteral("acc1");

// Gives the panel its list and fields, and ignores the notifications: the tests ask the panel for
// its criteria instead of waiting for a callback.
class Host : public ListsFilterViewControllerDelegate
{
public:
    void openingFilterMenu(bool) override {}
    void updateCriterion() override {}
    void refreshDataWithCriterions(const QList<std::shared_ptr<ListFilterCriterionEntity>>&) override {}
    QString listID() override { return list; }
    QList<std::shared_ptr<ListContactFieldEntity>> contactFields() override { return fields; }
    void closeCalendar() override {}
    void openCalendarAtButton(QPushButton*, ListsFilterCriterionContactsViewController*) override {}
    QStringList boolValuesForContactFieldID(const QString&) override { return {}; }

    QString list;
    QList<std::shared_ptr<ListContactFieldEntity>> fields;
};

using Row = ListsFilterCriterionContactsViewController;

} // namespace

// Checks criteria from end to end: they are entered in the panel or loaded from a saved filter,
// read back with allCriterions(), then applied to three fixed contacts by ContactFilter. Comparing
// the number of contacts selected shows that the panel and the filter agree on what a target
// means, which comparing the stored strings would not.
class tst_ContactFilterPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anEmailCriterionSelectsByTheAddress_data();
    void anEmailCriterionSelectsByTheAddress();
    void aSavedEmailCriterionOfAnEarlierBuildLoadsOnTheAddress();
    void aSavedCriterionOnAGoneFieldIsToldNotDropped();

private:
    // Returns a panel whose saved filters are loaded, or null if that takes more than 20 seconds.
    // A test must therefore call saveFilter() before this. The caller owns the panel, and as a
    // local of the test function it is destroyed before cleanup() takes down m_content.
    std::unique_ptr<ListsFilterViewController> makePanel()
    {
        auto context = std::make_shared<AccountContext>();
        context->accountID = kAccount;
        context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
        auto panel = std::make_unique<ListsFilterViewController>(context, &m_host, m_content);
        panel->setGeometry(0, 0, 900, 40);
        panel->setUpAfterLoad();
        panel->show();
        // The saved filters are read off the GUI thread.
        if (!QTest::qWaitFor([&panel] { return !panel->model()->isLoadingFilters(); }, 20000))
            return nullptr;
        return panel;
    }
    // Built afresh on each call from the current list ID, so it is usable only once init() has set
    // m_host.list.
    ListRepository repository() const { return ListRepository(m_host.list, kAccount); }
    // The contacts of the walk: the panel's criteria as the grid filters them.
    qsizetype selectedOf(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria) const
    {
        QList<std::shared_ptr<ListContactEntity>> contacts;
        for (const char* address : {"ann@example.test", "bob@example.test", "carl@gmial.com"}) {
            auto contact = std::make_shared<ListContactEntity>();
            contact->setEmail(QString::fromLatin1(address));
            contact->setObject(QString::fromLatin1(address).section(u'@', 0, 0),
                               m_host.fields.first()->ID().toString());
            contacts.append(contact);
        }
        const auto selected = ContactFilter::filterContacts(criteria, contacts, m_host.fields);
        // The filter may return no result at all. -1 keeps that case apart from a filter that ran
        // and selected nobody, which gives 0.
        return selected ? selected->size() : -1;
    }
    // Uses the id as the display name too. The filter is inserted first, then its criteria, each
    // marked with that id to tie it to the filter. A failed QVERIFY leaves this helper only, not
    // the test that called it.
    void saveFilter(const QString& id, const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria)
    {
        ListFilterEntity filter;
        filter.setID(id);
        filter.setDisplayName(id);
        QVERIFY(repository().insertFilter(filter));
        for (const auto& criterion : criteria)
            criterion->setFilter_ID(id);
        QVERIFY(repository().insertOrReplaceBulkFilterCriterion(criteria));
    }
    // Makes a criterion as it is stored: the operation code is kept as text, and order gives its
    // place within the filter.
    static std::shared_ptr<ListFilterCriterionEntity> criterion(const QString& target, int operation,
                                                                const QString& operand, int order)
    {
        auto c = std::make_shared<ListFilterCriterionEntity>();
        c->setTarget(target);
        c->setPrimaryOperation(QString::number(operation));
        c->setPrimaryOperand(operand);
        c->setNumOrder(order);
        return c;
    }
    // The caption of the popin on top of the content view; empty when none shows.
    QString shownPopinCaption() const
    {
        // An empty answer also covers a view with no popin controller, an empty stack, or a top
        // popin that is not a ChoicePopinController.
        const auto controller = PopinManager::instance().windowControllerForView(m_content);
        if (!controller || controller->mainViewStack().isEmpty())
            return {};
        // The last entry of the stack is the popin on top.
        const auto* choice = dynamic_cast<ChoicePopinController*>(controller->mainViewStack().last()->content());
        return choice ? choice->caption() : QString();
    }

    std::unique_ptr<TemporaryHome> m_home;
    Host m_host;
    std::unique_ptr<QWidget> m_window;
    QWidget* m_content = nullptr;
};

void tst_ContactFilterPanel::init()
{
    // Comes before anything is stored, and cleanup() releases it last.
    m_home = std::make_unique<TemporaryHome>();
    auto list = ListMetadata::createWithAccountID(kAccount);
    QVERIFY(list);
    QVERIFY(list->saveToMetadata());
    // repository() reads this ID, so it must be set before the fields are inserted below.
    m_host.list = list->getID();
    auto firstName = std::make_shared<ListContactFieldEntity>();
    firstName->setCaption(QStringLiteral("firstname"));
    firstName->setType(0);
    m_host.fields = {firstName};
    // The same field objects go to the repository and to the host, so a field ID means the same in
    // the stored list, in the panel and in the filter.
    QVERIFY(repository().insertContactFieldBulk(m_host.fields));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 420);
    m_content = new QWidget(m_window.get());
    m_content->setGeometry(0, 0, 900, 420);
    m_window->show();
    QWidget* content = m_content;
    PopinManager::instance().setMainWindowHooks({[content] { return content; }, [] {}, [] {}});
}

void tst_ContactFilterPanel::cleanup()
{
    // Undoes init() in reverse: the hooks hold a pointer to m_content, which dies with m_window,
    // and the temporary home outlives the widgets.
    PopinManager::instance().setMainWindowHooks({});
    m_window.reset();
    m_host.fields.clear();
    m_home.reset();
}

void tst_ContactFilterPanel::anEmailCriterionSelectsByTheAddress_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("operand");
    QTest::addColumn<int>("selected");
    QTest::newRow("e-mail is") << true << 1 << QStringLiteral("ann@example.test") << 1;
    QTest::newRow("e-mail contains") << true << 4 << QStringLiteral("bob") << 1;
    QTest::newRow("e-mail is, another case") << true << 1 << QStringLiteral("Bob") << 0;
    QTest::newRow("e-mail ends with") << true << 5 << QStringLiteral("example.test") << 2;
    QTest::newRow("e-mail differs") << true << 2 << QStringLiteral("carl@gmial.com") << 2;
    QTest::newRow("firstname is") << false << 1 << QStringLiteral("Bob") << 1;
}

void tst_ContactFilterPanel::anEmailCriterionSelectsByTheAddress()
{
    QFETCH(bool, email);
    QFETCH(int, operation);
    QFETCH(QString, operand);
    QFETCH(int, selected);
    auto panel = makePanel();
    panel->actionAddCriterion();
    Row* row = panel->criterions().at(0);
    // The key of the kind menu is the criterion's target: the e-mail constant, or the ID of a
    // field.
    row->kindScrollButton()->selectItemWithKey(email ? Row::emailTarget() : m_host.fields.first()->ID().toString());
    // Choosing the key and telling the row are two separate calls here, for the kind and again for
    // the operation.
    row->selectedItem(row->kindScrollButton());
    row->primaryOperationScrollButton()->selectItemWithKey(operation);
    row->selectedItem(row->primaryOperationScrollButton());
    row->primaryOperandTextField()->setText(operand);
    const auto criteria = panel->allCriterions();
    QCOMPARE(criteria.size(), 1);
    // Checked apart from the count, so that a target the filter does not know is reported as such
    // and not just as a wrong number.
    QVERIFY(ContactFilter::unknownTargets(criteria, m_host.fields).isEmpty());
    QCOMPARE(selectedOf(criteria), qsizetype(selected));
}

void tst_ContactFilterPanel::aSavedEmailCriterionOfAnEarlierBuildLoadsOnTheAddress()
{
    // The stored target is the text key of the e-mail column, not the value of Row::emailTarget()
    // that the panel writes for a new criterion.
    saveFilter(QStringLiteral("Earlier"),
               {criterion(QStringLiteral("UcListContacts_Mail"), 4, QStringLiteral("bob"), 0)});
    auto panel = makePanel();
    QVERIFY(runInAnEvent([&panel] {
        panel->filterScrollButton()->selectItemWithKey(QStringLiteral("Earlier"));
        panel->selectedItem(panel->filterScrollButton());
    }));
    // The criteria of the chosen filter are not there as soon as the choice is made, so the rows
    // are read only once the model is idle.
    QVERIFY(QTest::qWaitFor([&panel] { return !panel->model()->isBusy(); }, 20000));
    QCOMPARE(panel->criterions().size(), 1);
    // The old target has been turned into the current one on loading, so the menu shows the e-mail
    // entry.
    QCOMPARE(panel->criterions().at(0)->kindScrollButton()->selectedKey().toString(), Row::emailTarget());
    // "Contains bob" selects one address of the three, which shows that the converted criterion
    // still filters.
    QCOMPARE(selectedOf(panel->allCriterions()), qsizetype(1));
    // A target that could be converted must not bring up the unknown field message.
    QVERIFY(shownPopinCaption().isEmpty());
}

void tst_ContactFilterPanel::aSavedCriterionOnAGoneFieldIsToldNotDropped()
{
    // One criterion on a known target and one on an ID that no field of the host has, so the test
    // can tell a partial load from a refused one.
    saveFilter(QStringLiteral("Gone"), {criterion(Row::emailTarget(), 4, QStringLiteral("bob"), 0),
                                        criterion(QStringLiteral("goneField"), 1, QStringLiteral("x"), 1)});
    auto panel = makePanel();
    QVERIFY(runInAnEvent([&panel] {
        panel->filterScrollButton()->selectItemWithKey(QStringLiteral("Gone"));
        panel->selectedItem(panel->filterScrollButton());
    }));
    QVERIFY(QTest::qWaitFor([&panel] { return !panel->model()->isBusy(); }, 20000));
    // Only the e-mail criterion gets a row. The other is left out of the panel, and the popin
    // checked next is what tells the user.
    QCOMPARE(panel->criterions().size(), 1);
    // Polls, because the popin may appear after the model has become idle.
    QTRY_COMPARE(shownPopinCaption(), Strings::text(QStringLiteral("UcListContacts_FilterUnknownField")));
}

QTEST_MAIN(tst_ContactFilterPanel)
#include "tst_ContactFilterPanel.moc"
