// The lists section end to end inside the process: a new list through its name popin,
// an opened list edited and left, its save, and a campaign made from a list.
#include "EventLoopWait.h"
#include "FakeNavigator.h"
#include "ListsScreenFixture.h"
#include "ScreenGrab.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListSaveQueue.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "storage/MainEntities.h"
#include "ui/lists/ListsListControllerViewController.h"
#include "ui/lists/ListsTableModel.h"
#include "ui/lists/ListsViewController.h"
#include "ui/lists/OpenedListModel.h"
#include "ui/screen/popins/ApiAccessPopinController.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace liststest;

// Drives the lists screen through its public calls and checks both what it shows and what is
// stored. Before each test, init() builds a fresh temporary home, a fake navigator that records
// popins and pushed screens, and a screen sharing the account context with the test. Much of the
// work ends later on the event loop, so the tests start an action, wait for a signal or state, and
// then read the files again through ListManager or ListRepository. cleanup() takes everything down
// in the reverse order.
class tst_ListsScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryHome> m_home;
    // Declared before the screen, which takes it by reference: members are destroyed in reverse
    // order, so the screen goes first even without cleanup().
    std::unique_ptr<FakeNavigator> m_navigator;
    // The same object the screen was given, kept so that a test can change the account's settings
    // or campaign index after init() has built the screen.
    std::shared_ptr<AccountContext> m_context;
    std::shared_ptr<ListsViewController> m_screen;

    // Stands in for typing: the text is set from code, then the popin is told of the change by
    // hand. Keep this order, as the popin must find the new text when it is told.
    static void typeName(EditNamePopinController& popin, const QString& name)
    {
        popin.subEditionTextField()->setText(name);
        popin.controlTextDidChange();
    }

private slots:
    void init()
    {
        // The home comes first, as the paths checked next and the lists made by the tests depend
        // on it.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_navigator = std::make_unique<FakeNavigator>();
        m_context = makeContext();
        m_screen =
            std::make_shared<ListsViewController>(*m_navigator, m_context, std::make_shared<ListSaveQueue>(kAccount));
        m_screen->view()->resize(1000, 500);
        m_screen->viewWillAppear();
    }
    // Qt Test runs this after each test function. The screen is dropped before the navigator it
    // refers to, and the home last, once the objects that may still use its files are gone.
    void cleanup()
    {
        m_screen.reset();
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    void aNewListIsNamedMadeAndOpened()
    {
        // Gives the name check something to clash with; in an empty home the first typed name
        // would be accepted.
        makeList(QStringLiteral("Customers"));
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        m_screen->askNewListName();
        auto popin = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        QCOMPARE(popin->title(), Strings::text(QStringLiteral("UcListCreateList_Title")));
        QWidget* view = popin->view();
        view->show();
        // A name in use, whatever its case, cannot be confirmed.
        typeName(*popin, QStringLiteral("CUSTOMERS"));
        QVERIFY(!popin->orangeButton()->isEnabled());
        typeName(*popin, QStringLiteral("Spring fair"));
        QVERIFY(popin->orangeButton()->isEnabled());
        QVERIFY(!grabScreen(view, QStringLiteral("new_list_name_popin")).isEmpty());

        // The spy must exist before ok(), or a signal sent at once would be missed.
        QSignalSpy opened(m_screen.get(), &ListsViewController::listOpened);
        popin->ok();
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, 20000);
        // The signal's first argument is the new list's ID, the only way the test learns it.
        const QString listID = opened.first().first().toString();
        QCOMPARE(ListManager::getListMetadataWithID(listID, kAccount)->DisplayName(), QStringLiteral("Spring fair"));
        QCOMPARE(m_navigator->stack.size(), 1);
        auto container = std::dynamic_pointer_cast<ListsListControllerViewController>(m_navigator->stack.last());
        QVERIFY(container);
        QCOMPARE(container->title(), QStringLiteral("Spring fair"));
        // rowOfList() gives a negative number for a list the table lacks. The test has not called
        // load() again, so the screen itself must have added the row.
        QVERIFY(m_screen->model()->rowOfList(listID) >= 0);
    }

    // Renaming a list is not making one: its popin says so and holds the name.
    void aListIsRenamedThroughAPopinTitledSo()
    {
        makeList(QStringLiteral("Customers"));
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        // Row 0 is used next, so the row must be in the model, beyond the reading having ended.
        QTRY_VERIFY_WITH_TIMEOUT(m_screen->model()->rowCount() > 0, 20000);
        m_screen->askRename(0);
        auto popin = std::dynamic_pointer_cast<EditNamePopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        QCOMPARE(popin->title(), Strings::text(QStringLiteral("UcListRename_Title")));
        QVERIFY(popin->title() != Strings::text(QStringLiteral("UcListCreateList_Title")));
        QCOMPARE(popin->value(), QStringLiteral("Customers"));
    }

    // The API button of a list shows the addresses with the list's own fields, read from
    // its database while the window goes on.
    void theRegistrationAddressesHoldTheListsFields()
    {
        const auto list = makeList(QStringLiteral("Customers"), 2);
        m_context->userSettings = std::make_shared<MainUserSettingEntity>();
        m_context->userSettings->setApiActivated(true);
        // init() already made the screen appear, before the API was activated; it appears again
        // here to take the new setting into account.
        m_screen->viewWillAppear();
        // isVisible() is true only when the parents are shown too, so the button could not pass
        // the next check in a hidden view.
        m_screen->view()->show();
        QPushButton* api = nullptr;
        // The button is looked up again at each try, since it may not exist yet; the null check
        // comes first and guards isVisible(). On success, api keeps the button found last.
        QTRY_VERIFY_WITH_TIMEOUT((api = m_screen->tableView()->findChild<QPushButton*>(QStringLiteral("listApi"))) &&
                                     api->isVisible(),
                                 20000);
        QTest::mouseClick(api, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_navigator->popins.size(), 1, 20000);
        auto popin = std::dynamic_pointer_cast<ApiAccessPopinController>(m_navigator->popins.last());
        QVERIFY(popin);
        const QList<ApiAccess> rows = popin->contents();
        QCOMPARE(rows.size(), 3);
        const QString value = Strings::text(QStringLiteral("UcListContactsUrlRegistration_FieldValue"));
        // arg() replaces both %1 markers with the same text, so one value fills the two fields.
        // The ending also fixes their order, City before Plan.
        QVERIFY(rows.at(0).link.endsWith(QStringLiteral("&City=%1&Plan=%1").arg(value)));
        QVERIFY(rows.at(0).link.contains(list->API_ID()));
        popin->view()->resize(700, 460);
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("list_registration_addresses_popin")).isEmpty());
    }

    // A list opened twice in a row (a double click) shows once, its contacts read.
    void aListOpenedTwiceInARowShowsOnce()
    {
        const auto list = makeList(QStringLiteral("Customers"), 3);
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        m_screen->goToListViewController(list);
        // Asked again with no event loop run in between, as the second half of a double click
        // would be.
        m_screen->goToListViewController(list);
        QTRY_VERIFY_WITH_TIMEOUT(!m_navigator->stack.isEmpty(), 20000);
        QCOMPARE(m_navigator->stack.size(), 1);
        auto container = std::dynamic_pointer_cast<ListsListControllerViewController>(m_navigator->stack.last());
        QVERIFY(container);
        QTRY_VERIFY_WITH_TIMEOUT(container->model()->isLoaded(), 20000);
        QCOMPARE(container->model()->contactCount(), 3);
    }

    void aLeftListIsSavedWithItsCountsWhileItsRowShowsBusy()
    {
        const auto list =
            makeList(QStringLiteral("Customers"), 300, QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC));
        {
            // A saved filter: Plan = gold AND City = city0.
            ListRepository repository(list->getID(), kAccount);
            // Field 0 is City and field 1 is Plan. Criteria point at fields by ID, not by caption,
            // and targets and operands are paired by position: Plan with gold, then City with
            // city0.
            const auto fields = repository.allContactFields();
            ListFilterEntity filter;
            filter.setID(QStringLiteral("F1"));
            filter.setDisplayName(QStringLiteral("Gold in city0"));
            QVERIFY(repository.insertFilter(filter));
            QList<std::shared_ptr<ListFilterCriterionEntity>> criteria;
            const QStringList targets{fields.at(1)->ID().toString(), fields.at(0)->ID().toString()};
            const QStringList operands{QStringLiteral("gold"), QStringLiteral("city0")};
            for (int i = 0; i < 2; ++i) {
                auto criterion = std::make_shared<ListFilterCriterionEntity>();
                // This ID ties the criterion to the filter inserted above; the two must match.
                criterion->setFilter_ID(QStringLiteral("F1"));
                criterion->setTarget(targets.at(i));
                criterion->setPrimaryOperation(QStringLiteral("1"));
                criterion->setPrimaryOperand(operands.at(i));
                criterion->setOperator(0);
                criterion->setNumOrder(i);
                criteria.append(criterion);
            }
            QVERIFY(repository.insertOrReplaceBulkFilterCriterion(criteria));
        }
        m_screen->model()->load();
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isReading(), 30'000);
        // Read back from the stored metadata, so that the later comparison is between two stored
        // dates.
        const QDateTime before = ListManager::getListMetadataWithID(list->getID(), kAccount)->ModificationDate();

        m_screen->goToListViewController(list);
        QTRY_VERIFY_WITH_TIMEOUT(!m_navigator->stack.isEmpty(), 20000);
        auto container = std::dynamic_pointer_cast<ListsListControllerViewController>(m_navigator->stack.last());
        QVERIFY(container);
        QTRY_VERIFY_WITH_TIMEOUT(container->model()->isLoaded(), 20000);
        const auto model = container->model();
        const QString city = container->contactFields().at(0)->ID().toString();
        const QString plan = container->contactFields().at(1)->ID().toString();
        // person000001 (free) becomes gold; person000003 is removed; one new gold contact in city0.
        model->updateContact(1, plan, QStringLiteral("gold"));
        // Contacts are addressed by position. Nothing has been removed before this call, so
        // position 3 is still person000003.
        model->removeContact(3);
        model->addContact({{QStringLiteral("LocalPart"), QStringLiteral("new")},
                           {QStringLiteral("Domain"), QStringLiteral("shop.example")},
                           {city, QStringLiteral("city0")},
                           {plan, QStringLiteral("gold")}});

        // The test plays the part of the application here: the opened list is told it is leaving
        // before it is popped.
        container->viewWillDisappear();
        m_navigator->pop();
        // Checked without waiting: the save must already be counted as under way when the pop
        // returns, before any event is handled.
        QVERIFY(m_screen->isSavingList());
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isSavingList(), 30000);
        // The row's lock is waited for separately from the save, and the row is looked up at each
        // try because its position may change.
        QTRY_VERIFY_WITH_TIMEOUT(!m_screen->model()->isLocked(m_screen->model()->rowOfList(list->getID())), 20000);

        ListRepository stored(list->getID(), kAccount);
        // 300 - 1 removed + 1 added = 300, the same as at the start. The total alone would not
        // show that the edits were stored, hence the checks by address below.
        QCOMPARE(stored.countContacts(), 300);
        QVERIFY(!stored.contactWithEmailAddress(EmailAddress(QStringLiteral("person000003@shop.example"))));
        const auto changed = stored.contactWithEmailAddress(EmailAddress(QStringLiteral("person000001@shop.example")));
        QVERIFY(changed);
        QCOMPARE(changed->objectForKey(plan).toString(), QStringLiteral("gold"));
        QVERIFY(stored.contactWithEmailAddress(EmailAddress(QStringLiteral("new@shop.example"))));

        const auto metadata = ListManager::getListMetadataWithID(list->getID(), kAccount);
        QCOMPARE(metadata->Count(), 300);
        // city0 is every third contact (0, 3, 6, ...), gold every even one: 0, 6, 12, ... = 50;
        // person000003 (odd, free) is removed and counted nowhere; the new contact adds one.
        const QVariantList filters = metadata->ListFilters();
        // The multiples of 6 from 0 to 294 make the 50. person000001 is gold now but adds nothing:
        // 1 is not a multiple of 3, so it is outside city0. With the new contact the filter counts
        // 51.
        QCOMPARE(filters.size(), 1);
        const QVariantList entry = filters.first().toList();
        // An entry holds, in this order, the filter's count, its name, its ID and the ID of the
        // list it belongs to.
        QCOMPARE(entry.size(), 4);
        QCOMPARE(entry.at(0).toULongLong(), 51ull);
        QCOMPARE(entry.at(1).toString(), QStringLiteral("Gold in city0"));
        QCOMPARE(entry.at(2).toString(), QStringLiteral("F1"));
        QCOMPARE(entry.at(3).toString(), list->getID());
        QVERIFY(metadata->ModificationDate() > before);
        QCOMPARE(metadata->ModificationAuthor_ID(), kAccount);
        // The table shows the saved list again.
        const int row = m_screen->model()->rowOfList(list->getID());
        QCOMPARE(m_screen->model()->data(m_screen->model()->index(row, ListsTableModel::ContactsColumn)).toString(),
                 QStringLiteral("300"));
    }

    void aCampaignMadeFromAListHoldsItsContacts()
    {
        const auto list = makeList(QStringLiteral("Customers"), 40);
        // Set after the screen was built; the screen reaches it through the shared context.
        auto index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, kAccount),
                                                       CampaignManager::itemClass());
        m_context->campaignIndexer = index;
        QList<std::shared_ptr<IndexObject>> opened;
        // The opener writes to a local list by reference, so it must not be called once this test
        // has returned. any_cast throws unless the entry holds exactly this shared pointer type.
        m_navigator->setOpener(Navigator::Destination::OpenCampaign, [&opened](const std::any& entry) {
            opened.append(std::any_cast<std::shared_ptr<IndexObject>>(entry));
        });
        QSignalSpy created(m_screen.get(), &ListsViewController::campaignCreated);
        m_screen->createCampaignFromListMetadata(list);
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 30000);
        QVERIFY(!created.first().first().toString().isEmpty());
        // Not waited for: the campaign must have been opened, once, by the time its creation has
        // been seen.
        QCOMPARE(opened.size(), 1);

        // Loaded under a name of the test's own, which the release at the end must repeat.
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(opened.first()->loadBy(QStringLiteral("check")));
        QVERIFY(campaign);
        QCOMPARE(campaign->repository()->countRecipient(QString()), 40);
        // The count kept in the metadata is checked apart from the recipients counted in the
        // repository, as the two are stored separately.
        QCOMPARE(campaign->metadata()->Count(), 40);
        const auto fields = campaign->repository()->recipientFields();
        // The list's fields must come over as recipient fields in their own order.
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.at(0)->Caption(), QStringLiteral("City"));
        QCOMPARE(fields.at(1)->Caption(), QStringLiteral("Plan"));
        opened.first()->releasedBy(QStringLiteral("check"));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(tst_ListsScreen)
#include "tst_ListsScreen.moc"
