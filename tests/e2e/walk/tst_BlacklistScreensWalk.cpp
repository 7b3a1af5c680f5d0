// A person's walk through the blacklists screens: a blacklist made from the application
// menu's "New blacklist", its entries filled from pasted text (then completed after the
// replace-or-complete question) and exported to a file, the list left and saved, an
// unsubscribe of the service landing in it while the blacklists screen is open, the
// bounces screen opened from the bounce list's row, and a sign-out that waits for the
// save of the entries screen it interrupts. A picture at each step.
#include "WalkSupport.h"

#include "api/APIHeaders.h"
#include "lists/BlacklistMetadata.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

class BlacklistScreensWalkTest : public WalkFixture
{
    Q_OBJECT

    // A menu of the toolbar opened and its entry picked, again until `shows` is shown.
    static bool pick(RunningApplication& app, const QString& button, const QString& entry, const QString& shows)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            if (app.click(button) && app.clickControlWith(entry) && !app.waitShown(shows, 5000).isEmpty())
                return true;
        }
        return false;
    }
    static bool waitText(RunningApplication& app, const QString& name, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            if (app.waitShown(name).value(QStringLiteral("text")).toString().contains(text))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    static bool pasteEntries(RunningApplication& app, const QString& text)
    {
        return pick(app, QStringLiteral("importScrollButton"), QStringLiteral("Copy and paste"),
                    QStringLiteral("PasteContactsText")) &&
               app.type(QStringLiteral("PasteContactsText"), text) &&
               app.click(QStringLiteral("PasteContactsImportButton"));
    }

    // The blacklists table's row of that name, -1 when none shows it: a refresh from the
    // events road lists the rows in the store's order, so rows are found by name.
    static int rowNamed(RunningApplication& app, const QString& name)
    {
        for (int row = 0; row < 3; ++row) {
            if (app.waitShown(QStringLiteral("blacklistName%1").arg(row), 2000)
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(name))
                return row;
        }
        return -1;
    }
    static bool rowCounts(RunningApplication& app, const QString& name, const QString& count)
    {
        const int row = rowNamed(app, name);
        return row >= 0 && app.waitShown(QStringLiteral("blacklistCount%1").arg(row), 2000)
                               .value(QStringLiteral("text"))
                               .toString()
                               .contains(count);
    }

    // The account and the service's identifier of the blacklist of that name, read from
    // its metadata file under the temporary home; empty when none is found.
    std::pair<QString, QString> blacklistOnService(const QString& name) const
    {
        for (const QString& path : filesNamed(QStringLiteral(".metadata"))) {
            // <data>/<account>/<kind>/<blacklist>/.metadata
            QDir account = QFileInfo(path).dir();
            if (!account.cdUp() || !account.cdUp())
                continue;
            const auto blacklist = BlacklistMetadata::withPath(path, account.dirName());
            if (blacklist && blacklist->DisplayName() == name && !blacklist->API_ID().isEmpty())
                return {account.dirName(), blacklist->API_ID()};
        }
        return {};
    }

    // A route of the stand-in service; its JSON answer, empty when it failed.
    QJsonObject postToService(const QString& route, const QJsonObject& body) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_service->baseURL() + route));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The application's own credential, which the service set up in the home.
        request.setRawHeader("Authorization", APIHeaders::authorization());
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(walk::waitMs(), &loop, &QEventLoop::quit);
        loop.exec();
        // An error answer is JSON too; a reply that never came is empty.
        const QJsonObject answer =
            reply->isFinished() ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
        reply->deleteLater();
        return answer;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonMakesFillsExportsAndLeavesABlacklist()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // "New blacklist" from the menu bar: the name asked, then the blacklists screen.
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < walk::waitMs() && !app->isShown(QStringLiteral("EditNamePopinController"))) {
            app->trigger(QStringLiteral("menu.Menu_NewBlacklist"));
            app->waitShown(QStringLiteral("EditNamePopinController"), 3000);
        }
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk suppliers")));
        app->grab(QStringLiteral("walk_blacklistscreens_01_new_blacklist"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("addListButton")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("blacklistName2")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_02_blacklists_screen"));

        // The new blacklist's entries: pasted into the empty grid at once.
        QVERIFY(app->waitShown(QStringLiteral("blacklistName2"))
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("Walk suppliers")));
        QVERIFY(app->click(QStringLiteral("blacklistName2")));
        QVERIFY(!app->waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(pasteEntries(*app, QStringLiteral("walker@example.com;runner@example.com")));
        QVERIFY(waitText(*app, QStringLiteral("showUnsubscribersButton"), QStringLiteral("2")));
        app->grab(QStringLiteral("walk_blacklistscreens_03_pasted"));

        // Into rows: replace or complete is asked first.
        QVERIFY(pasteEntries(*app, QStringLiteral("hiker@example.com")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceAddMoreContactPopin")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_04_replace_or_complete"));
        QVERIFY(app->click(QStringLiteral("addMoreComplete")));
        QVERIFY(waitText(*app, QStringLiteral("showUnsubscribersButton"), QStringLiteral("3")));

        // Every entry exported to a file the person names.
        const QString exported = m_home->path() + QStringLiteral("/walk-blacklist.csv");
        QVERIFY(pick(*app, QStringLiteral("exportScrollButton"), QStringLiteral("Export all"),
                     QStringLiteral("listExportFileDialog")));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), exported));
        app->grab(QStringLiteral("walk_blacklistscreens_05_export_dialog"));
        QVERIFY(app->click(QStringLiteral("listExportFileDialogAccept")));
        QByteArray written;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() && written.split('\n').size() != 4) {
            QFile file(exported);
            if (file.open(QIODevice::ReadOnly))
                written = file.readAll();
            QTest::qWait(200);
        }
        // The header, then the rows in the grid's order.
        const QList<QByteArray> lines = written.split('\n');
        QVERIFY2(lines.size() == 4, written.constData());
        QVERIFY(lines.at(1).startsWith("walker@example.com,"));
        QVERIFY(lines.at(2).startsWith("runner@example.com,"));
        QVERIFY(lines.at(3).startsWith("hiker@example.com,"));

        // Left: saved on the save thread, the row busy meanwhile, then counting three.
        QVERIFY(app->click(QStringLiteral("entriesBack")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_06_saving"));
        QVERIFY(waitText(*app, QStringLiteral("blacklistCount2"), QStringLiteral("3")));
        app->grab(QStringLiteral("walk_blacklistscreens_07_saved"));
        app->grab(QStringLiteral("blacklist_save_progress"));

        // An unsubscribe of the service for this blacklist comes through the events road
        // and the open blacklists screen shows it. The blacklist becomes known to the
        // events road some time after its creation: the change is announced again until
        // it lands (the same address each time).
        const auto [accountID, serverID] = blacklistOnService(QStringLiteral("Walk suppliers"));
        QVERIFY2(!serverID.isEmpty(), "the new blacklist's metadata names its service identifier");
        bool landed = false;
        QElapsedTimer events;
        events.start();
        while (!landed && events.elapsed() < 3 * walk::waitMs()) {
            const QJsonObject answer =
                postToService(QStringLiteral("standin/events/changes"),
                              {{QStringLiteral("AccountID"), accountID},
                               {QStringLiteral("ServerID"), serverID},
                               {QStringLiteral("Events"),
                                QJsonArray{QJsonObject{{QStringLiteral("email"), QStringLiteral("leaver@example.com")},
                                                       {QStringLiteral("action"), QStringLiteral("INSERT")}}}}});
            QVERIFY2(answer.value(QStringLiteral("Code")).toInt(-1) == 0,
                     QJsonDocument(answer).toJson(QJsonDocument::Compact).constData());
            QElapsedTimer shown;
            shown.start();
            while (!landed && shown.elapsed() < walk::scaled(10'000)) {
                landed = rowCounts(*app, QStringLiteral("Walk suppliers"), QStringLiteral("4"));
                if (!landed)
                    QTest::qWait(300);
            }
        }
        QVERIFY2(landed, "the unsubscribe reaches the open blacklists screen");
        app->grab(QStringLiteral("walk_blacklistscreens_07b_unsubscribe_from_events"));

        // The bounce list's row opens the bounces screen.
        QVERIFY(app->click(QStringLiteral("blacklistName0")));
        QVERIFY(!app->waitShown(QStringLiteral("titleTableView")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(!app->waitShown(QStringLiteral("bouncesGrid")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_08_bounces"));
        // Back through the breadcrumb: its section menu offers the blacklists.
        const QString blacklists = QStringLiteral("\u201cBlacklists\u201d");
        bool shown = false;
        QElapsedTimer crumb;
        crumb.start();
        while (!shown && crumb.elapsed() < walk::waitMs()) {
            shown = app->click(QStringLiteral("crumb.section.4")) && app->clickControlWith(blacklists) &&
                    !app->waitShown(QStringLiteral("blacklistsTable"), 5000).isEmpty();
        }
        QVERIFY2(shown, "the breadcrumb's blacklists section opens the blacklists screen");
        QVERIFY(app->waitGone(QStringLiteral("bouncesGrid")));

        // A sign-out from an entries screen with edits: the sign-out hands them to the
        // save and waits for it; the next session finds them stored.
        const int walkRow = rowNamed(*app, QStringLiteral("Walk suppliers"));
        QVERIFY(walkRow >= 0);
        QVERIFY(app->click(QStringLiteral("blacklistName%1").arg(walkRow)));
        QVERIFY(!app->waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(waitText(*app, QStringLiteral("showUnsubscribersButton"), QStringLiteral("4")));
        QVERIFY(pasteEntries(*app, QStringLiteral("last@example.com")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoiceAddMoreContactPopin")).isEmpty());
        QVERIFY(app->click(QStringLiteral("addMoreComplete")));
        QVERIFY(waitText(*app, QStringLiteral("showUnsubscribersButton"), QStringLiteral("5")));
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        // The sign-out waits for the save, then the sign-in form shows.
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        signIn(*app, false);
        QVERIFY(app->click(QStringLiteral("homeShortcut4")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        QElapsedTimer kept;
        kept.start();
        while (kept.elapsed() < walk::waitMs() &&
               !rowCounts(*app, QStringLiteral("Walk suppliers"), QStringLiteral("5")))
            QTest::qWait(300);
        QVERIFY2(rowCounts(*app, QStringLiteral("Walk suppliers"), QStringLiteral("5")),
                 "the edits of the entries screen open at the sign-out are stored");
        app->grab(QStringLiteral("walk_blacklistscreens_09_kept_over_sign_out"));
        endWithSigterm(*app);
    }

    // In the smallest window the program serves, complaints pasted with a repeat, a blank
    // line and a line that is no address: what became of every line and address is told
    // in numbers that add up, in a popin that once closed leaves the tabs free.
    void aPastedImportsResultAddsUpAndLeavesTheTabsFree()
    {
        auto app = launch();
        QVERIFY(app);
        QVERIFY(app->call({{QStringLiteral("resize"), 1024}, {QStringLiteral("height"), 768}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        signIn(*app, false);
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < walk::waitMs() && !app->isShown(QStringLiteral("EditNamePopinController"))) {
            app->trigger(QStringLiteral("menu.Menu_NewBlacklist"));
            app->waitShown(QStringLiteral("EditNamePopinController"), 3000);
        }
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk complaints")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        int row = -1;
        QElapsedTimer listed;
        listed.start();
        while (row < 0 && listed.elapsed() < walk::waitMs()) {
            row = rowNamed(*app, QStringLiteral("Walk complaints"));
            if (row < 0)
                QTest::qWait(300);
        }
        QVERIFY(row >= 0);
        QVERIFY(app->click(QStringLiteral("blacklistName%1").arg(row)));
        QVERIFY(!app->waitShown(QStringLiteral("showComplaintsButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(app->click(QStringLiteral("showComplaintsButton")));
        QVERIFY(
            pasteEntries(*app, QStringLiteral("ann@example.com\nann@example.com\n\nnot an address\nbob@example.com")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        if (!waitText(*app, QStringLiteral("choicePopinCaption"),
                      QStringLiteral("Lines read: 5 \u2014 with an address: 3, refused: 1, blank: 1. Addresses found "
                                     "on them: 3 \u2014 imported: 2, set aside: 1 (repeated in the source, or not "
                                     "valid). Refused: line 4 (no valid address)."))) {
            app->grab(QStringLiteral("walk_blacklistscreens_result_failed"));
            QFAIL("the import's result does not add up");
        }
        app->grab(QStringLiteral("walk_blacklistscreens_10_result_1024"));
        QVERIFY(app->click(QStringLiteral("popinDismiss")));
        QVERIFY(app->waitGone(QStringLiteral("ChoicePopinController")));
        // Nothing hangs over the tabs: both answer at once.
        QVERIFY(waitText(*app, QStringLiteral("showComplaintsButton"), QStringLiteral("2")));
        QVERIFY(app->click(QStringLiteral("showUnsubscribersButton")));
        QVERIFY(!app->waitShown(QStringLiteral("noUnsubscriberView")).isEmpty());
        QVERIFY(app->click(QStringLiteral("showComplaintsButton")));
        app->grab(QStringLiteral("walk_blacklistscreens_11_tabs_free_1024"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BlacklistScreensWalkTest)
#include "tst_BlacklistScreensWalk.moc"
