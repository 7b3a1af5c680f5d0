// The recipients page's menu of lists offers each saved filter with the count its list's
// save wrote, in the interface's language: a list still saving shows its filters without
// a count, and the open menu shows the counts as soon as the save ends; a count that an
// older save wrote wrong is counted again on the stored rows, and a list is offered once
// while a write of its metadata is on its way.
#include "RecipientsPageFixture.h"
#include "ScreenGrab.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QThreadPool>

using namespace recipientsfixture;

class tst_SavedFilterCounts : public QObject
{
    Q_OBJECT

private:
    PageFixture m_fixture;

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void theOpenMenuShowsTheCountsOnceTheSaveEnds_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "en" << qint64(1786) << "Besan\u00e7on gmail (1,786 contacts)";
        QTest::newRow("French") << "fr" << qint64(1786) << "Besan\u00e7on gmail (1\u00a0786 contacts)";
        QTest::newRow("French, none") << "fr" << qint64(0) << "Besan\u00e7on gmail (aucun contact)";
    }
    void theOpenMenuShowsTheCountsOnceTheSaveEnds()
    {
        QFETCH(QString, language);
        QFETCH(qint64, count);
        QFETCH(QString, title);
        const QString previous = Strings::language();
        Strings::setLanguage(language);
        const auto restore = qScopeGuard([&] { Strings::setLanguage(previous); });

        // The list as it was before the filter was kept: no filter in its metadata.
        auto list = ListMetadata::createWithAccountID(kAccount);
        QVERIFY(list);
        list->setDisplayName(QStringLiteral("Gmail readers"));
        list->setCount(5000);
        const QString listID = list->getID();
        const QVariantList before{
            QVariantList{0, QStringLiteral("Besan\u00e7on gmail"), QStringLiteral("f-1"), listID}};
        list->setListFilters(before);
        QVERIFY(list->saveToMetadata());
        // Left right after the filter was kept: its save is under way.
        ListManager::lockListMetadataID(listID);
        auto unlock = qScopeGuard([&] { ListManager::unlockListMetadataID(listID); });

        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        ImportRecipientsViewController* source = page->sourceView();
        QMenu* menu = source->listMenu();
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The lists are read on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<QAction*>(QStringLiteral("recipientsList.0.filter.0")), 30'000);
        QAction* entry = nullptr;
        for (QAction* action : menu->findChildren<QAction*>(QStringLiteral("recipientsList.0.filter.0")))
            entry = action;
        QVERIFY(entry);
        // The count stored before the save tells of the list before it: none is shown.
        QCOMPARE(entry->text(), QStringLiteral("Besan\u00e7on gmail"));

        // The save writes the counts of the rows it stored, then lets the list go.
        const auto saved = ListManager::getListMetadataWithID(listID, kAccount);
        QVERIFY(saved);
        saved->setListFilters(QVariantList{
            QVariantList{qulonglong(count), QStringLiteral("Besan\u00e7on gmail"), QStringLiteral("f-1"), listID}});
        saved->setCount(5000);
        QVERIFY(saved->saveToMetadata());
        unlock.dismiss();
        ListManager::unlockListMetadataID(listID);

        // The menu still open reads them.
        QTRY_COMPARE_WITH_TIMEOUT(entry->text(), title, 30'000);
        QVERIFY(menu->isVisible());
        QAction* listEntry = menu->findChild<QAction*>(QStringLiteral("recipientsList.0"));
        QVERIFY(listEntry);
        QVERIFY(!listEntry->font().italic());
        QVERIFY(!grabScreen(menu, QStringLiteral("recipients_list_counts_") + language).isEmpty());
        listEntry->menu()->popup(menu->mapToGlobal(menu->actionGeometry(listEntry).topRight()));
        QVERIFY(QTest::qWaitForWindowExposed(listEntry->menu()));
        QVERIFY(!grabScreen(listEntry->menu(), QStringLiteral("recipients_filter_counts_") + language +
                                                   (count ? QString() : QStringLiteral("_none")))
                     .isEmpty());
        listEntry->menu()->hide();
        menu->hide();
    }

    // A count an older save wrote from the wrong columns ("no contact" for a filter that
    // gives its contacts) is counted again on the stored rows when the menu is made: the
    // menu shows the filter's own count, also after a restart.
    void theMenuShowsTheFiltersOwnCountOfTheStoredRows()
    {
        auto list = ListMetadata::createWithAccountID(kAccount);
        QVERIFY(list);
        list->setDisplayName(QStringLiteral("Shops"));
        list->setCount(3);
        const QString listID = list->getID();
        {
            ListRepository stored(listID, kAccount);
            QVERIFY(stored.databaseQueue());
            auto city = std::make_shared<ListContactFieldEntity>();
            city->setCaption(QStringLiteral("City"));
            city->setIndex(2);
            QVERIFY(stored.insertContactFieldBulk({city}));
            const QString cityID = city->ID().toString();
            ListRepository::ContactList contacts;
            for (const char* town : {"Paris", "Lyon", "Paris"}) {
                auto contact = std::make_shared<ListContactEntity>();
                contact->setObject(QStringLiteral("c%1").arg(contacts.size()), ListContactEntity::kID());
                contact->setObject(QStringLiteral("user%1").arg(contacts.size()), ListContactEntity::kLocalPart());
                contact->setObject(QStringLiteral("shop.example"), ListContactEntity::kDomain());
                contact->setObject(QString::fromLatin1(town), cityID);
                contacts.append(contact);
            }
            QVERIFY(stored.insertOrReplaceContactBulk(contacts));
            ListFilterEntity filter;
            filter.setID(QStringLiteral("f-paris"));
            filter.setDisplayName(QStringLiteral("In Paris"));
            QVERIFY(stored.insertFilter(filter));
            auto criterion = std::make_shared<ListFilterCriterionEntity>();
            criterion->setFilter_ID(QStringLiteral("f-paris"));
            criterion->setKind(ListFilterCriterionEntity::FieldTest);
            criterion->setTarget(cityID);
            criterion->setPrimaryOperation(QStringLiteral("1"));
            criterion->setPrimaryOperand(QStringLiteral("Paris"));
            criterion->setOperator(0);
            criterion->setNumOrder(0);
            QVERIFY(stored.insertOrReplaceBulkFilterCriterion({criterion}));
        }
        // What an older save wrote, counting with columns the list did not know yet.
        list->setListFilters(
            QVariantList{QVariantList{qulonglong(0), QStringLiteral("In Paris"), QStringLiteral("f-paris"), listID}});
        QVERIFY(list->saveToMetadata());
        // A write of the list's metadata on its way as the menu is made (the recount's own
        // is, now and then): its temporary file beside the list's is no list of its own.
        const QString file = QDir(list->path()).filePath(BaseMetadataObject::metadataFileName());
        QVERIFY(QFile::copy(file, file + QStringLiteral(".tvtmp-%1-Ab12Cd").arg(QCoreApplication::applicationPid())));

        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        const auto page = m_fixture.page(campaign);
        ImportRecipientsViewController* source = page->sourceView();
        QMenu* menu = source->listMenu();
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const auto entryText = [menu] {
            QAction* entry = nullptr;
            for (QAction* action : menu->findChildren<QAction*>(QStringLiteral("recipientsList.0.filter.0")))
                entry = action;
            return entry ? entry->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(entryText(), QStringLiteral("In Paris (2 contacts)"), 30'000);
        QCOMPARE(menu->actions().size(), 1);
        menu->hide();
        // Every recount the menu started ends before the list's home goes.
        QVERIFY(backgroundPool()->waitForDone(30'000));
    }
};

QTEST_MAIN(tst_SavedFilterCounts)
#include "tst_SavedFilterCounts.moc"
