// A person's walk from a new campaign's recipients to its send, in one visit: a campaign
// of a text message, its recipients pasted in the paste popin (or taken from a CSV file
// chosen in the file dialog), the analysis put off when it is offered, then its message
// pages, its test-and-send page and the send itself, confirmed. The service's recorded send holds
// every recipient, and the campaign's database names each of them as a reader of that
// send. A picture is grabbed at each step.
#include "SendReaders.h"
#include "WalkSupport.h"

namespace {

const QStringList Readers{QStringLiteral("ann@atelier-lumiere.example"), QStringLiteral("bob@atelier-lumiere.example"),
                          QStringLiteral("cid@atelier-lumiere.example")};

} // namespace

class TestAndSendImportedRecipientsWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // The recipients page's import menu, then one of its entries, until `shown` shows.
    static bool pickImport(RunningApplication& app, const QString& entry, const QString& shown)
    {
        QElapsedTimer menu;
        menu.start();
        while (menu.elapsed() < walk::waitMs()) {
            app.click(QStringLiteral("recipientsImportButton"));
            app.waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app.trigger(entry);
            if (!app.waitShown(shown, 5000).isEmpty())
                return true;
        }
        return false;
    }

    // The recipients given through the paste popin.
    void paste(RunningApplication& app, const QString& pictures)
    {
        QVERIFY(pickImport(app, QStringLiteral("recipientsSource.paste"), QStringLiteral("PasteContactsText")));
        QVERIFY(app.type(QStringLiteral("PasteContactsText"), Readers.join(u'\n')));
        app.grab(pictures + QStringLiteral("_02_paste"));
        QVERIFY(app.click(QStringLiteral("PasteContactsImportButton")));
    }

    // The recipients read from a CSV file named in the file dialog.
    void chooseFile(RunningApplication& app, const QString& pictures)
    {
        const QString path = m_home->path() + QStringLiteral("/walk-readers.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("email;city\n" + Readers.join(QStringLiteral(";Lyon\n")).toUtf8() + ";Lyon\n");
        file.close();
        QVERIFY(pickImport(app, QStringLiteral("recipientsSource.file"), QStringLiteral("recipientsImportFileDialog")));
        QVERIFY(app.type(QStringLiteral("fileNameEdit"), path));
        app.grab(pictures + QStringLiteral("_02_file_dialog"));
        QVERIFY(app.click(QStringLiteral("recipientsImportFileDialogAccept")));
        QVERIFY(app.waitGone(QStringLiteral("recipientsImportFileDialog")));
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void theRecipientsGivenInTheVisitAreTheOnesSent_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::newRow("pasted") << true;
        QTest::newRow("file") << false;
    }
    void theRecipientsGivenInTheVisitAreTheOnesSent()
    {
        QFETCH(bool, pasted);
        const QString pictures = QStringLiteral("walk_imported_send_%1").arg(QLatin1String(QTest::currentDataTag()));
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        startTextOnlyCampaign(*app, QStringLiteral("Walk sent to whom I gave"));
        if (QTest::currentTestFailed())
            return;

        // The recipients first, given on the page's sources of the new campaign; the
        // analysis is put off when it is offered.
        QVERIFY(reachRecipients(*app));
        app->grab(pictures + QStringLiteral("_01_sources"));
        if (pasted)
            paste(*app, pictures);
        else
            chooseFile(*app, pictures);
        if (QTest::currentTestFailed())
            return;
        if (!app->waitText(QStringLiteral("recipientsIncludedButton"), QStringLiteral("3 recipients"))) {
            app->grab(pictures + QStringLiteral("_failed_recipients"));
            QFAIL("the recipients page does not show the three recipients");
        }
        if (!app->waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin"), 5000).isEmpty()) {
            QVERIFY(app->click(QStringLiteral("recipientsAnalyseCancel")));
            QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseRecipientsPopin")));
        }
        app->grab(pictures + QStringLiteral("_03_recipients"));

        // Then the message: its header, text and links pages.
        reachTextLinksPage(*app, pictures + QStringLiteral("_04"));
        if (QTest::currentTestFailed())
            return;
        // The walks' shortcut to the message pages adds recipients only to a campaign
        // that has fewer: the campaign still holds the three given.
        QVERIFY(app->call({{QStringLiteral("recipientsPicked"), Readers.size()}}).value(QStringLiteral("ok")).toBool());

        // The test-and-send page counts them once; the send, confirmed.
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")));
        QVERIFY(app->waitEnabled(QStringLiteral("campaignSenderButt")));
        app->grab(pictures + QStringLiteral("_05_test_and_send"));
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("SendConfirmationPopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_06_send_confirmation"));
        QVERIFY(app->click(QStringLiteral("sendConfirmationOk")));
        QVERIFY(app->waitGone(QStringLiteral("SendConfirmationPopinController")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_07_sent"));

        // The service's send holds the three, and they are its readers in the campaign.
        const QStringList sends = m_service->queryRows(
            "SELECT send_id || '|' || campaign_id || '|' || account_id || '|' || recipient_count FROM routing_sends "
            "WHERE kind = 1");
        QCOMPARE(sends.size(), 1);
        const QStringList send = sends.first().split(u'|');
        QCOMPARE(send.size(), 4);
        QCOMPARE(send.at(3), QStringLiteral("3"));
        QStringList readers;
        for (const walk::SendReader& reader : walk::readersOfSend(send.at(2), send.at(1), send.at(0), 10))
            readers.append(reader.address);
        readers.sort();
        QCOMPARE(readers, Readers);
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignsTable")).isEmpty());
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TestAndSendImportedRecipientsWalkTest)
#include "tst_TestAndSendImportedRecipientsWalk.moc"
