// The database road of a campaign's recipients: a table of the tests' own MariaDB
// server replacing the recipients held, and a table that cannot be read, which leaves
// the campaign as it was, shows the error and offers the connection popin again.
#include "MariaDbServer.h"
#include "RecipientsPageFixture.h"
#include "import/DatabaseClientsModule.h"
#include "import/DatabaseConnection.h"
#include "import/DatabaseTable.h"
#include "import/clients/ClientConnections.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"
#include "ui/campaign/recipients/RecipientsDatabaseRoad.h"
#include "ui/import/ImportDBPopinController.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>

using namespace recipientsfixture;

namespace {

// Lists one table, whose rows fail part way.
class BrokenConnection : public DatabaseConnection
{
public:
    // A single name is enough here: with one table the road takes it without asking which, so the
    // test goes straight on to the question about the recipients held.
    std::optional<QStringList> tables(Error*) override { return QStringList{QStringLiteral("people")}; }
    std::unique_ptr<DatabaseTable> table(const QString&, Error* error) override
    {
        // The null table is the failure itself, and the error only explains it. Its text "Lost
        // connection" is what the test later looks for in the page's error label and in the
        // failure popin.
        if (error)
            *error = Error::withDescription(QStringLiteral("MySQL"), 2013, QStringLiteral("Lost connection"));
        return nullptr;
    }
};

QStringList captionsOf(const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& fields)
{
    // Captions keep the order of the fields, and callers compare the whole list, so an extra,
    // missing or moved field fails the check.
    QStringList captions;
    for (const auto& field : fields)
        captions << field->Caption();
    return captions;
}

} // namespace

class tst_RecipientsDatabase : public QObject
{
    Q_OBJECT

private:
    // Shared by the helpers and the tests; init() sets it up and cleanup() tears it down around
    // each test, so no campaign or popin passes from one to the next.
    PageFixture m_fixture;

    // The stored campaign's page back on its sources, its database road over `connector`.
    std::shared_ptr<CampaignRecipientsViewController> sourcePage(const std::shared_ptr<CampaignManager>& campaign,
                                                                 DatabaseConnector connector)
    {
        // A null page is handed on to the caller, whose QVERIFY ends the test there.
        auto page = m_fixture.resultPage(campaign);
        if (!page)
            return nullptr;
        page->changeDestiView(true);
        // The starter has to be in place before connect() triggers the menu entry. It gets the
        // fixture's navigator, which is where lastPopin() looks for what was opened, and the
        // connector decides whether a real server or BrokenConnection answers.
        page->sourceView()->setDatabaseStarter(
            recipientsdatabase::starter(m_fixture.navigator, campaign, {nullptr, std::move(connector)}));
        return page;
    }

    // The connection popin opened by the menu's database entry, its fields typed (by
    // object name), confirmed.
    bool connect(CampaignRecipientsViewController& page, const QMap<QString, QString>& typed = {})
    {
        // trigger() runs directly connected slots before it returns, and the popin is looked up
        // right after without waiting, so it must have been opened by then.
        page.sourceView()->importMenu()->findChild<QAction*>(QStringLiteral("recipientsSource.database"))->trigger();
        const auto popin = lastPopin<ImportDBPopinController>();
        if (!popin)
            return false;
        QWidget* view = popin->view();
        // An unknown object name returns false before anything is confirmed. With an empty map the
        // popin is confirmed as it stands, which suits a connector that ignores its parameters.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            auto* field = view->findChild<QLineEdit*>(it.key());
            if (!field)
                return false;
            field->setText(it.value());
        }
        // True only says that the popin was confirmed; what follows comes later, so callers wait
        // for it with QTRY_VERIFY_WITH_TIMEOUT.
        popin->actionOk();
        return true;
    }

    template <typename T> std::shared_ptr<T> lastPopin() const
    {
        // Searched from the newest back, passing over popins of other types; null when none of
        // type T was opened.
        for (auto it = m_fixture.navigator.popins.crbegin(); it != m_fixture.navigator.popins.crend(); ++it)
            if (auto popin = std::dynamic_pointer_cast<T>(*it))
                return popin;
        return nullptr;
    }

private slots:
    // The program loads the database clients' module; this test links them in.
    void initTestCase() { DatabaseClientsModule::setOpener(&clientconnections::open); }
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // Qt Test calls this after a failed test too, so popins left open by an early return are
        // closed here. They are closed and released while the fixture they were opened with is
        // still set up.
        for (const auto& popin : m_fixture.navigator.popins)
            popin->close();
        m_fixture.navigator.popins.clear();
        m_fixture.tearDown();
    }

    void aTableReplacesTheRecipientsHeld()
    {
        MariaDbServer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        QVERIFY2(server.execute({QStringLiteral("CREATE TABLE people (name VARCHAR(40), email VARCHAR(100))"),
                                 QStringLiteral("INSERT INTO people VALUES ('Ann', 'Ann@Example.com'), "
                                                "('Bob', 'bob@example.com')")}),
                 qPrintable(server.error()));
        // Three included, one excluded and a city field give the import something of each sort to
        // replace; the checks below find none of them left.
        const auto campaign = m_fixture.openCampaign({.included = 3, .excluded = 1, .withCity = true});
        QVERIFY(campaign);
        const auto page = sourcePage(campaign, DatabaseConnection::open);
        QVERIFY(page);
        // The connection as a person types it.
        QVERIFY(
            connect(*page, {{QStringLiteral("ImportDBServerName"), QStringLiteral("127.0.0.1:%1").arg(server.port())},
                            {QStringLiteral("ImportDBDatabaseName"), MariaDbServer::Database},
                            {QStringLiteral("ImportDBLogin"), MariaDbServer::User},
                            {QStringLiteral("ImportDBPassword"), MariaDbServer::Password}}));
        // One table: taken at once; the campaign holds recipients, so the question comes.
        QTRY_VERIFY_WITH_TIMEOUT(page->sourceView()->choicePopin(), kWaitMs);
        // In this question cancel() is the answer that replaces the recipients held, not one that
        // gives up the import.
        page->sourceView()->choicePopin()->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(page->isShowingResult(), kWaitMs);
        QStringList emails;
        for (const auto& recipient : campaign->recipientObjects())
            emails << recipient->email();
        // Sorted because the order in which the rows arrive is not what is tested.
        emails.sort();
        QCOMPARE(emails, (QStringList{QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")}));
        QVERIFY(campaign->recipientExcludeObjects().isEmpty());
        // The email column became the address and so is not a field; name is the only one left,
        // and the earlier city field is gone.
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("name")});
        Error error;
        // The checks above read the campaign before it is saved. After saving, the repository must
        // count two, one for each row of the table, so the earlier recipients were not kept beside
        // them.
        QVERIFY(campaign->saveWithProgress({}, &error));
        QCOMPARE(campaign->repository()->countRecipient(QString()), 2);
    }

    void aFailedReadChangesNothingAndOffersTheConnectionAgain()
    {
        const auto campaign = m_fixture.openCampaign({.included = 2, .withCity = true});
        QVERIFY(campaign);
        // Connecting succeeds whatever the parameters, so the failure comes only from table(),
        // once the connection has been accepted.
        const auto page = sourcePage(campaign, [](ImportDBParameters&, Error*) {
            return std::unique_ptr<DatabaseConnection>(std::make_unique<BrokenConnection>());
        });
        QVERIFY(page);
        QVERIFY(connect(*page));
        QTRY_VERIFY_WITH_TIMEOUT(page->sourceView()->choicePopin(), kWaitMs);
        // Replace: nothing is dropped before the table was read whole.
        page->sourceView()->choicePopin()->cancel();
        // isHidden() tells whether the label itself was hidden, whereas isVisible() would also
        // need its parents to be on screen.
        QTRY_VERIFY_WITH_TIMEOUT(!page->sourceView()->errorLabel()->isHidden(), kWaitMs);
        QVERIFY(page->sourceView()->errorLabel()->text().contains(QStringLiteral("Lost connection")));
        QVERIFY(!page->isShowingResult());
        QVERIFY(!page->sourceView()->isLocked());
        // The same two recipients, none marked for removal and the city field still there: the
        // replacement chosen above left no trace.
        QCOMPARE(campaign->recipientObjects().size(), 2);
        QVERIFY(campaign->recipientObjectsToRemove().isEmpty());
        QCOMPARE(captionsOf(campaign->repository()->recipientFields()), QStringList{QStringLiteral("city")});
        QVERIFY(!campaign->importRecipients());
        // The failure message; closing it brings the connection popin back.
        const auto failure = lastPopin<ChoicePopinController>();
        QVERIFY(failure);
        QVERIFY(failure->caption().contains(QStringLiteral("Lost connection")));
        // Counted before ok(), because the popin from connect() may still be in the list; only a
        // growing list shows that another one was opened.
        const qsizetype shown = m_fixture.navigator.popins.size();
        failure->ok();
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture.navigator.popins.size() > shown, kWaitMs);
        // last() rather than lastPopin(), which would search further back and could be satisfied
        // by the first connection popin.
        QVERIFY(std::dynamic_pointer_cast<ImportDBPopinController>(m_fixture.navigator.popins.last()));
    }
};

// The test needs the application object this macro creates, since it works with widgets.
QTEST_MAIN(tst_RecipientsDatabase)
#include "tst_RecipientsDatabase.moc"
