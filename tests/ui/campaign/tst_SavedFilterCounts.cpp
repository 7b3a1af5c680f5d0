// The recipients page's menu of lists offers each saved filter with the count its list's
// save wrote, in the interface's language: a list still saving shows its filters without
// a count, and the open menu shows the counts as soon as the save ends.
#include "RecipientsPageFixture.h"
#include "ScreenGrab.h"
#include "core/Strings.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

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
};

QTEST_MAIN(tst_SavedFilterCounts)
#include "tst_SavedFilterCounts.moc"
