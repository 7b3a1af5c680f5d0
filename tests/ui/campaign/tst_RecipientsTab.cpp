// The recipients page of a campaign on real campaign databases: the sources shown for a
// new campaign, stored recipients loaded with progress into the grids, pasted text and
// files read into the campaign (a failed read changing nothing), exclusions and
// give-backs that the save keeps, the lists menu's order and bound rows.
#include "CampaignFixture.h"
#include "FakeNavigator.h"
#include "GuiThreadStatementsAllowed.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "lists/ListMetadata.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "ui/campaign/recipients/CampaignRecipientsViewController.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"
#include "ui/campaign/recipients/RecipientsImporter.h"
#include "ui/recipients/RecipientRowModel.h"
#include "ui/recipients/RecipientsMoves.h"
#include "ui/recipients/RecipientsResultView.h"
#include "ui/screen/Notification.h"

#include <QCoreApplication>
#include <QDebug>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

const QString kAccount = QStringLiteral("acc-1");
constexpr int kWaitMs = 60'000;

QString idOf(const BaseRecipientObject& recipient)
{
    return recipient.objectForKeyedSubscript(QStringLiteral("ID")).toString();
}

} // namespace

class tst_RecipientsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    std::shared_ptr<StoreManager> m_store;
    FakeNavigator m_navigator;
    std::unique_ptr<Screen> m_container;

    // A fixture campaign with `stored` recipients (the first `bound` of them bound to a
    // send) in its database and its count in the metadata, opened as the screen opens it.
    std::shared_ptr<CampaignManager> openCampaign(int stored = 0, int bound = 0)
    {
        auto metadata = campaignfixture::writeCampaign(kAccount, QStringLiteral("Spring"), {{}});
        if (!metadata)
            return nullptr;
        if (stored > 0) {
            CampaignRepository repository(metadata->getID(), kAccount);
            QList<std::shared_ptr<CampaignRecipientEntity>> recipients;
            for (int i = 0; i < stored; ++i) {
                auto recipient = std::make_shared<CampaignRecipientEntity>();
                recipient->setObject(QStringLiteral("r%1").arg(i), QStringLiteral("LocalPart"));
                recipient->setObject(QStringLiteral("example.com"), QStringLiteral("Domain"));
                if (i < bound)
                    recipient->setObject(QStringLiteral("send-1"), QStringLiteral("Send_ID"));
                recipients.append(recipient);
            }
            if (!repository.insertOrReplaceRecipients(recipients, [](BaseRecipientObject&) { return true; }))
                return nullptr;
            metadata->setCount(stored);
            if (!metadata->saveToMetadata())
                return nullptr;
        }
        m_index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, kAccount),
                                                    CampaignManager::itemClass());
        const auto entry = m_index->objectForKey(metadata->getID());
        return entry ? std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("test"))) : nullptr;
    }

    std::shared_ptr<CampaignRecipientsViewController> page(const std::shared_ptr<CampaignManager>& campaign)
    {
        auto page = std::make_shared<CampaignRecipientsViewController>(m_store, campaign, m_container.get());
        page->view()->resize(1000, 700);
        page->view()->show();
        page->viewWillAppear();
        return page;
    }

    static void waitLoaded(const std::shared_ptr<CampaignManager>& campaign)
    {
        bool done = false;
        campaign->loadRecipientsAsyncWithProgress({}, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, kWaitMs);
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        Store store;
        m_store = std::make_shared<StoreManager>(store);
        m_navigator.tasks.clear();
        m_navigator.opened.clear();
        m_container = std::make_unique<Screen>(m_navigator);
    }
    void cleanup()
    {
        m_container.reset();
        m_index.reset();
        m_store.reset();
        m_home.reset();
    }

    void aCampaignCountingNoRecipientOpensOnTheSources_data()
    {
        // Whether a count is stored, and which.
        QTest::addColumn<bool>("counted");
        QTest::addColumn<qint64>("count");
        QTest::newRow("new") << false << qint64(0);
        QTest::newRow("zero") << true << qint64(0);
        QTest::newRow("below zero") << true << qint64(-1);
    }
    void aCampaignCountingNoRecipientOpensOnTheSources()
    {
        QFETCH(bool, counted);
        QFETCH(qint64, count);
        const auto campaign = openCampaign();
        QVERIFY(campaign);
        if (counted)
            campaign->metadata()->setCount(count);
        const auto recipients = page(campaign);
        QVERIFY(!recipients->isShowingResult());
        // No stored recipient: nothing is loaded, no task shown.
        QVERIFY(m_navigator.tasks.isEmpty());
        QVERIFY(!recipients->sourceView()->isLocked());
        // Every road of the import menu is live.
        QStringList shown;
        for (QAction* action : recipients->sourceView()->importMenu()->actions())
            if (action->isVisible())
                shown << action->objectName();
        QCOMPARE(shown.size(), 5);
        grabScreen(recipients->view(), QStringLiteral("recipients_tab_sources"));
    }

    // The page opened from an event, as the campaign screen opens it: the stored fields
    // are read off the GUI thread and the campaign has them once they come.
    void theOpeningPageReadsTheStoredFieldsOffTheGuiThread()
    {
        const auto campaign = openCampaign();
        QVERIFY(campaign);
        {
            CampaignRepository repository(campaign->metadata()->getID(), kAccount);
            CampaignRecipientFieldEntity field;
            field.setCaption(QStringLiteral("City"));
            QVERIFY(repository.insertRecipientField(field));
        }
        QVERIFY(campaign->recipientFields().isEmpty());
        std::shared_ptr<CampaignRecipientsViewController> recipients;
        QVERIFY(runInAnEvent([&] { recipients = page(campaign); }));
        QVERIFY(QTest::qWaitFor([&campaign] { return !campaign->recipientFields().isEmpty(); }, kWaitMs));
        QCOMPARE(campaign->recipientFields().size(), 1);
        QCOMPARE(campaign->recipientFields().first()->Caption(), QStringLiteral("City"));
        QVERIFY(!recipients->isShowingResult());
    }

    void storedRecipientsLoadWithProgressThenShowTheGrid()
    {
        const auto campaign = openCampaign(20'000, 2);
        QVERIFY(campaign);
        const auto recipients = page(campaign);
        // The sources are locked under a loading task until the recipients are in.
        QCOMPARE(m_navigator.tasks.size(), 1);
        grabScreen(recipients->view(), QStringLiteral("recipients_tab_loading"));
        // The percentages shown while loading only ever grow.
        QList<int> shown;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (shown.isEmpty() || shown.last() != recipients->lastReportedPercent())
                shown.append(recipients->lastReportedPercent());
        });
        watch.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(recipients->isShowingResult(), kWaitMs);
        watch.stop();
        QVERIFY(!recipients->sourceView()->isLocked());
        QVERIFY(recipients->lastReportedPercent() > 0);
        QVERIFY2(std::is_sorted(shown.cbegin(), shown.cend()), qPrintable(QDebug::toString(shown)));
        QCOMPARE(m_navigator.tasks.first()->name(),
                 Strings::text(QStringLiteral("UcCampRecipients_ImportLoadingFinished")));
        RecipientRowModel* rows = recipients->resultView()->includedModel();
        QCOMPARE(rows->rowCount(), 20'000);
        // Bound rows can be neither selected nor edited.
        QCOMPARE(rows->flags(rows->index(0, RecipientRowModel::EmailColumn)), Qt::NoItemFlags);
        QCOMPARE(rows->flags(rows->index(5, RecipientRowModel::EmailColumn)),
                 Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        QCOMPARE(rows->data(rows->index(5, RecipientRowModel::EmailColumn), Qt::DisplayRole).toString(),
                 QStringLiteral("r5@example.com"));
        grabScreen(recipients->view(), QStringLiteral("recipients_grid"));
    }

    // The loader reads inside the campaign database's queue: a main thread that reads
    // the same database meanwhile (the message pages do, opened while the recipients
    // load) must not wait for a loader that waits for it.
    void theMainThreadReadsTheCampaignWhileItsRecipientsLoad()
    {
        const auto campaign = openCampaign(20'000);
        QVERIFY(campaign);
        // Should they wait for each other, the run ends with that message rather than hang.
        std::atomic<bool> over = false;
        std::thread watchdog([&over] {
            for (int waited = 0; waited < 300 && !over; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!over)
                qFatal("The main thread and the recipients' load wait for each other");
        });
        const auto recipients = page(campaign);
        int reads = 0;
        QTimer reader;
        connect(&reader, &QTimer::timeout, this, [&] {
            // The test's own read, on purpose on the GUI thread while the load holds the file.
            const GuiThreadStatementsAllowed fixture;
            campaign->repository()->recipientCount();
            ++reads;
        });
        reader.start(0);
        const bool loaded = QTest::qWaitFor([&] { return recipients->isShowingResult(); }, kWaitMs);
        reader.stop();
        over = true;
        watchdog.join();
        QVERIFY(loaded);
        QVERIFY(reads > 0);
        QCOMPARE(recipients->resultView()->includedModel()->rowCount(), 20'000);
        QVERIFY(recipients->lastReportedPercent() > 0);
    }

    // The page may go while its recipients load (the campaign screen left for home): the
    // load's notice still ends with the load, or it would stay in the task area for good
    // and hold up every later sign-out and quit.
    void aPageLeftWhileLoadingStillEndsItsNotice()
    {
        const auto campaign = openCampaign(20'000);
        QVERIFY(campaign);
        {
            const auto recipients = page(campaign);
            QVERIFY(recipients->sourceView()->isLocked());
        }
        QCOMPARE(m_navigator.tasks.size(), 1);
        const std::shared_ptr<Notification> notice = m_navigator.tasks.first();
        QCOMPARE(notice->name(), Strings::text(QStringLiteral("UcCampRecipients_ImportLoading")));
        bool left = false;
        notice->setRemoval([&left](const std::shared_ptr<Notification>&) { left = true; });
        Notification::setEndDelayMilliseconds(50);
        const bool ended = QTest::qWaitFor([&] { return left; }, kWaitMs);
        Notification::setEndDelayMilliseconds(3000);
        QVERIFY(ended);
        QCOMPARE(notice->name(), Strings::text(QStringLiteral("UcCampRecipients_ImportLoadingFinished")));
        QVERIFY(campaign->isRecipientsLoaded());
    }

    void pastedTextFillsAnEmptyCampaign()
    {
        const auto campaign = openCampaign();
        QVERIFY(campaign);
        const auto recipients = page(campaign);
        recipients->sourceView()->importPastedText(
            QStringLiteral("email;city\nada@example.com;Paris\nbob@example.com;Lyon\ncyd@example.com;Nice\n"));
        QTRY_VERIFY_WITH_TIMEOUT(recipients->isShowingResult(), kWaitMs);
        QVERIFY(!campaign->importRecipients());
        QCOMPARE(campaign->recipientObjects().size(), 3);
        // The field is in the campaign database; the rows too, already stored.
        QCOMPARE(campaign->recipientFields().size(), 1);
        QCOMPARE(campaign->recipientFields().first()->Caption(), QStringLiteral("city"));
        QCOMPARE(campaign->repository()->countRecipient(QString()), 3);
        QVERIFY(!campaign->recipientObjects().first()->isNewRecipient());
        RecipientRowModel* rows = recipients->resultView()->includedModel();
        QCOMPARE(rows->buttonsColumn(), RecipientRowModel::FirstFieldColumn + 1);
        QStringList cities;
        for (int row = 0; row < rows->rowCount(); ++row)
            cities << rows->data(rows->index(row, RecipientRowModel::FirstFieldColumn), Qt::DisplayRole).toString();
        cities.sort();
        QCOMPARE(cities, (QStringList{QStringLiteral("Lyon"), QStringLiteral("Nice"), QStringLiteral("Paris")}));

        // A second paste completing them adds its rows only.
        recipientsimport::Outcome more;
        {
            CSVImport reader;
            reader.setPasteContent(QStringLiteral("dan@example.com\n"));
            more = recipientsimport::readCsv(*campaign, reader);
        }
        QVERIFY(more.ok);
        QCOMPARE(more.records.size(), 1);
        recipientsimport::apply(*campaign, more, false);
        QCOMPARE(campaign->recipientObjects().size(), 4);
    }

    void aFailedReadChangesNothing()
    {
        const auto campaign = openCampaign(5);
        QVERIFY(campaign);
        const auto recipients = page(campaign);
        QTRY_VERIFY_WITH_TIMEOUT(recipients->isShowingResult(), kWaitMs);
        recipients->changeDestiView(true);
        QVERIFY(!recipients->isShowingResult());
        ImportRecipientsViewController* source = recipients->sourceView();

        // Not a CSV or text file: refused before anything is read.
        source->importFile(QStringLiteral("/tmp/contacts.pdf"));
        QVERIFY(!source->errorLabel()->isHidden());
        QVERIFY(!source->isLocked());

        // A file that cannot be read: the campaign keeps its recipients.
        QTemporaryDir folder;
        recipientsimport::Outcome outcome;
        {
            CSVImport reader;
            reader.setSourceFile(folder.filePath(QStringLiteral("missing.csv")));
            outcome = recipientsimport::readCsv(*campaign, reader);
        }
        QVERIFY(!outcome.ok);
        QVERIFY(bool(outcome.error));
        recipientsimport::apply(*campaign, outcome, true);
        QCOMPARE(campaign->recipientObjects().size(), 5);
        QVERIFY(campaign->recipientObjectsToRemove().isEmpty());
        QCOMPARE(campaign->repository()->countRecipient(QString()), 5);
        QVERIFY(!campaign->importRecipients());
    }

    void replaceSendsTheStoredRecipientsToRemoval()
    {
        const auto campaign = openCampaign(4);
        QVERIFY(campaign);
        waitLoaded(campaign);
        recipientsimport::Outcome outcome;
        {
            CSVImport reader;
            reader.setPasteContent(QStringLiteral("new1@example.com\nnew2@example.com\n"));
            outcome = recipientsimport::readCsv(*campaign, reader);
        }
        QVERIFY(outcome.ok);
        recipientsimport::apply(*campaign, outcome, true);
        QCOMPARE(campaign->recipientObjects().size(), 2);
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 4);
        Error error;
        QVERIFY(campaign->saveWithProgress({}, &error));
        QCOMPARE(campaign->repository()->countRecipient(QString()), 2);
        QCOMPARE(campaign->metadata()->Count(), 2);
    }

    void movesKeepEveryRecipientThroughTheSave()
    {
        const auto campaign = openCampaign(1000, 1);
        QVERIFY(campaign);
        waitLoaded(campaign);
        const auto included = campaign->recipientObjects();
        recipientsmoves::Selection selection;
        // The bound first recipient is asked for too: it never moves.
        for (int i = 0; i < 102; ++i)
            selection.append(included.at(i));
        QCOMPARE(recipientsmoves::excludeRecipients(*campaign, selection), 101);
        QCOMPARE(campaign->recipientObjects().size(), 899);
        QCOMPARE(campaign->recipientExcludeObjects().size(), 101);
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 101);

        // One given back: it must not be deleted by the save afterwards.
        const std::shared_ptr<BaseRecipientObject> back = campaign->recipientExcludeObjects().first();
        const QString backID = idOf(*back);
        QCOMPARE(recipientsmoves::includeRecipients(*campaign, {back}), 1);
        QCOMPARE(campaign->recipientObjectsToRemove().size(), 100);

        Error error;
        QVERIFY(campaign->saveWithProgress({}, &error));
        // Read back from the database: the same partition, nobody lost.
        QSet<QString> storedIncluded;
        QSet<QString> storedExcluded;
        campaign->repository()->enumerateRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignRecipientEntity>& r) { storedIncluded.insert(idOf(*r)); });
        campaign->repository()->enumerateExcludeRecipientsUsingBlock(
            [&](const std::shared_ptr<CampaignExcludeRecipientEntity>& r) { storedExcluded.insert(idOf(*r)); });
        QCOMPARE(storedIncluded.size(), 900);
        QCOMPARE(storedExcluded.size(), 100);
        QVERIFY(storedIncluded.contains(backID));
        QVERIFY(!storedIncluded.intersects(storedExcluded));
        for (const auto& recipient : campaign->recipientObjects())
            QVERIFY(storedIncluded.contains(idOf(*recipient)));
    }

    void theGridsExcludeAndGiveBack()
    {
        const auto campaign = openCampaign(3);
        QVERIFY(campaign);
        const auto recipients = page(campaign);
        QTRY_VERIFY_WITH_TIMEOUT(recipients->isShowingResult(), kWaitMs);
        RecipientsResultView* result = recipients->resultView();
        result->includedGrid()->selectRow(1);
        result->excludeSelection();
        QCOMPARE(result->includedModel()->rowCount(), 2);
        QCOMPARE(result->excludedModel()->rowCount(), 1);
        result->showExcluded(true);
        QCOMPARE(result->excludedModel()->data(result->excludedModel()->index(0, RecipientRowModel::KindColumn),
                                               Qt::DisplayRole),
                 QVariant(Strings::text(QStringLiteral("RecipientStateKindEnum_EXCLUDE"))));
        // The title bar laid out for its new titles before the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        grabScreen(recipients->view(), QStringLiteral("recipients_result_excluded"));
        result->excludedGrid()->selectRow(0);
        result->includeSelection();
        QCOMPARE(result->includedModel()->rowCount(), 3);
        QCOMPARE(result->excludedModel()->rowCount(), 0);
    }

    void listsSortByPlainComparison()
    {
        QList<std::shared_ptr<ListMetadata>> lists;
        for (const char* name : {"beta", "Alpha", "alpha"}) {
            auto list = std::make_shared<ListMetadata>(kAccount);
            list->setDisplayName(QString::fromLatin1(name));
            lists.append(list);
        }
        ImportRecipientsViewController::sortLists(lists);
        QStringList names;
        for (const auto& list : lists)
            names << list->DisplayName();
        QCOMPARE(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta")}));
        // Counts: none stored, zero, one.
        QVERIFY(ImportRecipientsViewController::listTitle(*lists.first())
                    .contains(Strings::text(QStringLiteral("UcListMain_DisplayNameListCount_empty"))));
        lists.first()->setCount(0);
        QCOMPARE(ImportRecipientsViewController::listTitle(*lists.first()), QStringLiteral("Alpha (0 contacts)"));
        lists.first()->setCount(1);
        QCOMPARE(ImportRecipientsViewController::listTitle(*lists.first()), QStringLiteral("Alpha (1 contact)"));
        lists.first()->setCount(98501);
        QCOMPARE(ImportRecipientsViewController::listTitle(*lists.first()), QStringLiteral("Alpha (98,501 contacts)"));
    }
};

QTEST_MAIN(tst_RecipientsTab)
#include "tst_RecipientsTab.moc"
