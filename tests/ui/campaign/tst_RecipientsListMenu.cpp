// The recipients page's menu of lists reads the lists' files on a worker: until the
// answer it says it reads, then it shows each list with its count, open or not; a list
// whose file does not read is named, never left out; a submenu open while the lists are
// read again stays open with the new counts, and a list chosen before an answer is
// imported all the same.
#include "GuiThreadFileReadsFail.h"
#include "GuiThreadStatementsFail.h"
#include "RecipientsPageFixture.h"
#include "ScreenGrab.h"
#include "core/FilePath.h"
#include "core/Strings.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>

#include <optional>

using namespace recipientsfixture;

namespace {

std::shared_ptr<ListMetadata> storeList(const QString& name, qint64 count, const QVariantList& filters = {})
{
    auto list = ListMetadata::createWithAccountID(kAccount);
    if (!list)
        return nullptr;
    list->setDisplayName(name);
    list->setCount(count);
    if (!filters.isEmpty())
        list->setListFilters(filters);
    return list->saveToMetadata() ? list : nullptr;
}

QStringList entriesOf(QMenu* menu)
{
    QStringList shown;
    for (QAction* action : menu->actions())
        shown << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" /off"));
    return shown;
}

} // namespace

class tst_RecipientsListMenu : public QObject
{
    Q_OBJECT

private:
    PageFixture m_fixture;

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup() { m_fixture.tearDown(); }

    void theOpenMenuIsFilledOffTheGuiThread_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("filterBefore");
        QTest::addColumn<QString>("filterAfter");
        QTest::newRow("English") << "en"
                                 << "Lyon centre (12 contacts)"
                                 << "Lyon centre (1,512 contacts)";
        QTest::newRow("French") << "fr"
                                << "Lyon centre (12 contacts)"
                                << "Lyon centre (1\u00a0512 contacts)";
    }
    void theOpenMenuIsFilledOffTheGuiThread()
    {
        QFETCH(QString, language);
        QFETCH(QString, filterBefore);
        QFETCH(QString, filterAfter);
        Strings::setLanguage(language);
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto subscribers = storeList(QStringLiteral("Abonnés"), 1);
        const QVariantList filters{QVariantList{12, QStringLiteral("Lyon centre"), QStringLiteral("f-1"), QString()}};
        const auto customers = storeList(QStringLiteral("Clients"), 1786, filters);
        const auto damaged = storeList(QStringLiteral("Abîmée"), 3);
        QVERIFY(subscribers && customers && damaged);
        QFile file(FilePath::join(damaged->path(), BaseMetadataObject::metadataFileName()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("\x01 not a metadata file");
        file.close();
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);

        std::optional<GuiThreadFileReadsFail> reads(std::in_place);
        GuiThreadStatementsFail statements;
        const auto page = m_fixture.page(campaign);
        ImportRecipientsViewController* source = page->sourceView();
        QMenu* menu = source->listMenu();
        // Opened before the answer: one row that says so, which cannot be chosen.
        QVERIFY(!source->listsRead());
        QVERIFY(source->lists().isEmpty());
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        QCOMPARE(entriesOf(menu),
                 QStringList{Strings::text(QStringLiteral("UcCampRecipients_ListsLoading")) + QStringLiteral(" /off")});
        QVERIFY(!grabScreen(menu, QStringLiteral("recipients_lists_loading_") + language).isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(source->listsRead(), kWaitMs);
        QVERIFY(menu->isVisible());
        QCOMPARE(source->lists().size(), 2);
        const QString unreadable =
            Strings::text(QStringLiteral("UcCampRecipients_ListUnreadable")).arg(damaged->getID()) +
            QStringLiteral(" /off");
        QCOMPARE(entriesOf(menu), (QStringList{ImportRecipientsViewController::listTitle(*subscribers),
                                               ImportRecipientsViewController::listTitle(*customers), unreadable}));
        QVERIFY(entriesOf(menu).first().startsWith(QStringLiteral("Abonnés (1 contact)")));
        QCOMPARE(menu->actions().last()->toolTip(), QDir::toNativeSeparators(damaged->path()));
        // The open menu took the size of its rows.
        QVERIFY(menu->width() >= menu->sizeHint().width());
        QVERIFY(menu->height() >= menu->sizeHint().height());
        QVERIFY(!grabScreen(menu, QStringLiteral("recipients_lists_read_") + language).isEmpty());

        // The filters' submenu open while a save wrote new counts and the menu is read again.
        QAction* customersEntry = menu->findChild<QAction*>(QStringLiteral("recipientsList.1"));
        QVERIFY(customersEntry && customersEntry->menu());
        const QPointer<QMenu> sub = customersEntry->menu();
        const QPointer<QAction> filter = sub->findChild<QAction*>(QStringLiteral("recipientsList.1.filter.0"));
        QVERIFY(filter);
        QCOMPARE(filter->text(), filterBefore);
        sub->popup(menu->mapToGlobal(menu->actionGeometry(customersEntry).topRight()));
        reads.reset();
        customers->setListFilters(
            QVariantList{QVariantList{1512, QStringLiteral("Lyon centre"), QStringLiteral("f-1"), QString()}});
        QVERIFY(customers->saveToMetadata());
        reads.emplace();
        emit menu->aboutToShow();
        QTRY_COMPARE_WITH_TIMEOUT(filter ? filter->text() : QString(), filterAfter, kWaitMs);
        QVERIFY(sub && sub->isVisible());
        QVERIFY(!grabScreen(sub, QStringLiteral("recipients_lists_filter_read_again_") + language).isEmpty());
        sub->hide();
        menu->hide();
    }

    // A list chosen from the entries of the last answer while the menu reads the lists
    // again is imported; the answer that comes after changes nothing of it.
    void aListChosenBeforeTheAnswerIsImported()
    {
        // Its count is written once its database holds the contacts.
        const auto list = storeList(QStringLiteral("Readers"), 0);
        QVERIFY(list);
        {
            ListRepository stored(list->getID(), kAccount);
            QVERIFY(stored.databaseQueue());
            ListRepository::ContactList contacts;
            for (const char* user : {"ann", "bob"}) {
                auto contact = std::make_shared<ListContactEntity>();
                contact->setObject(QString::fromLatin1(user), ListContactEntity::kID());
                contact->setObject(QString::fromLatin1(user), ListContactEntity::kLocalPart());
                contact->setObject(QStringLiteral("example.com"), ListContactEntity::kDomain());
                contacts.append(contact);
            }
            QVERIFY(stored.insertOrReplaceContactBulk(contacts));
        }
        list->setCount(2);
        QVERIFY(list->saveToMetadata());
        const auto campaign = m_fixture.openCampaign();
        QVERIFY(campaign);
        GuiThreadFileReadsFail reads;
        const auto page = m_fixture.page(campaign);
        ImportRecipientsViewController* source = page->sourceView();
        QMenu* menu = source->listMenu();
        QTRY_VERIFY_WITH_TIMEOUT(source->listsRead(), kWaitMs);
        menu->popup(source->mapToGlobal(QPoint(300, 140)));
        // The opening reads the lists again; the entry of the last answer is chosen at once.
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("recipientsList.0"));
        QVERIFY(entry);
        entry->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QStringList emails;
        for (const auto& recipient : campaign->recipientObjects())
            emails << recipient->email();
        emails.sort();
        QCOMPARE(emails, (QStringList{QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")}));
    }
};

QTEST_MAIN(tst_RecipientsListMenu)
#include "tst_RecipientsListMenu.moc"
