// The recipients tab of a campaign report and its actions on the recipients shown: the
// CSV export in its four kinds (golden files with a ";" and a leading "=" in values; a
// place that cannot be written fails with nothing opened), the column choices (the
// last one wins), a new list and a new campaign made from the rows shown in their
// order, and an insert that fails, which leaves nothing behind.
#include "ReportTabFixture.h"
#include "ScreenGrab.h"

#include "campaignmanager/CampaignEntries.h"
#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/NewItemsFromAddresses.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FileSystem.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"
#include "statistics/ActivityGlobalEntities.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/reports/CampaignReportRecipientsViewController.h"
#include "ui/reports/ReportExportDialogs.h"
#include "ui/reports/ReportRecipientTableView.h"
#include "ui/reports/ReportRecipientsExport.h"
#include "ui/screen/Notification.h"
#include "ui/screen/popins/EditNamePopinController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using namespace ReportRecipientsExport;

// The times are in UTC, as is the zone of the snapshots below, so the exported dates do not depend
// on the time zone of the machine.
QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 11, day), QTime(hour, minute), QTimeZone::utc());
}

// Two clicks of one recipient on the first link, one of another on the unsubscribe
// link; the third recipient opened only.
class Activity : public ActivitySource
{
public:
    // A key is the link's number, a bar and the address's number: "10|7" is link 10 clicked by
    // address 7, here twice. The maps of dates below use the same two keys.
    QHash<QString, qint64> clicksCount() const override { return {{"10|7", 2}, {"18|8", 1}}; }
    QHash<QString, QDateTime> clicksFirstDate() const override
    {
        return {{"10|7", at(3, 9, 5)}, {"18|8", at(4, 18, 30)}};
    }
    // Address 8 clicked once, so its last date equals its first. Address 7 clicked at 9:05 and
    // 21:40, which is what sets the two date exports apart.
    QHash<QString, QDateTime> clicksLastDate() const override
    {
        return {{"10|7", at(3, 21, 40)}, {"18|8", at(4, 18, 30)}};
    }
    QHash<QString, QList<QDateTime>> clicksAllDates() const override
    {
        // The lists are as long as the counts given above, two dates and one, so the export of all
        // dates tells the same story as the export of counts.
        return {{"10|7", {at(3, 9, 5), at(3, 21, 40)}}, {"18|8", {at(4, 18, 30)}}};
    }
    // Opens are keyed by the address alone. Address 8 is left out on purpose of the test data: it
    // clicked but has no open date, so its field stays empty.
    QHash<qint64, QDateTime> opensDate() const override { return {{7, at(3, 9, 1)}, {9, at(5, 7, 0)}}; }
};

// Click counts as given, keyed as the activity database writes them or not.
class CountsActivity : public ActivitySource
{
public:
    // The maps are taken by value and moved in, so the caller can pass temporaries and the source
    // keeps its own data for as long as a snapshot holds it.
    CountsActivity(QHash<QString, qint64> counts, QHash<qint64, QDateTime> opens)
        : m_counts(std::move(counts))
        , m_opens(std::move(opens))
    {
    }
    QHash<QString, qint64> clicksCount() const override { return m_counts; }
    // The three maps of dates are empty, so this source is of use for the export of counts, the
    // kind its test asks for.
    QHash<QString, QDateTime> clicksFirstDate() const override { return {}; }
    QHash<QString, QDateTime> clicksLastDate() const override { return {}; }
    QHash<QString, QList<QDateTime>> clicksAllDates() const override { return {}; }
    QHash<qint64, QDateTime> opensDate() const override { return m_opens; }

private:
    QHash<QString, qint64> m_counts;
    QHash<qint64, QDateTime> m_opens;
};

// The three rows each bring one difficulty: a value starting with "=", a value holding the
// separator, and a recipient with an open but no click. The golden files depend on every value
// here, so changing one means changing them as well.
Snapshot smallGrid()
{
    ReportRecipientTableViewEntity formula;
    formula.email = QStringLiteral("=cmd@shop.example");
    formula.emailID = 7;
    formula.countSendEmail = 1;
    formula.openCount = 3;
    formula.clickCount = 2;
    ReportRecipientTableViewEntity separator;
    separator.email = QStringLiteral("a;b@shop.example");
    separator.emailID = 8;
    separator.countSendEmail = 1;
    separator.clickCount = 1;
    separator.unsubscribeCount = 1;
    ReportRecipientTableViewEntity reader;
    reader.email = QStringLiteral("reader@shop.example");
    reader.emailID = 9;
    reader.countSendEmail = 1;
    reader.openCount = 1;
    Snapshot snapshot;
    // The rows are shared and constant. What is shown is a separate list of indexes into them, so
    // sorting or filtering changes that list and leaves the rows alone.
    snapshot.rows = std::make_shared<const Rows>(Rows{formula, separator, reader});
    // Shown sorted by opens, the most first.
    snapshot.shown = {0, 2, 1};
    snapshot.columns = columnsOfCodes({0, 1, 3});
    // The titles go into the header and need the same care as values: one holds a ";" and one
    // starts with "-". No click is recorded for link 20, so its column has nothing to report.
    snapshot.links = {{10, QStringLiteral("https://shop.example/?a=1;b=2")},
                      {18, QStringLiteral("Unsubscribe")},
                      {20, QStringLiteral("-web copy")}};
    snapshot.zone = QTimeZone::utc();
    snapshot.activity = std::make_shared<Activity>();
    return snapshot;
}

QByteArray golden(const QString& name)
{
    // The folder is a string literal given by the build and joined to the slash at compile time. A
    // missing file gives an empty result, which then differs from the export and fails the test.
    QFile file(QStringLiteral(TARVONEL_REPORTS_GOLDEN_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folders(const QString& path)
{
    // QDir sorts the names by default, so two listings of an unchanged folder are equal and can be
    // compared before and after a failed insert.
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Makes the write fail inside its transaction: the rows name a column the table lacks.
NewItemsFromAddresses::TableWriter failing(const NewItemsFromAddresses::TableWriter& table)
{
    // The writer is captured by copy because the returned function is called after this one has
    // ended. Rows and count pass through untouched; only the extra column makes the database
    // refuse the statement.
    return [table](const QStringList& columns, const BulkRowProducer& rows, qint64 count, Error* error) {
        return table(QStringList(columns) << QStringLiteral("NoSuchColumn"), rows, count, error);
    };
}

} // namespace

// Every test gets its own account, while the save panel and the file opener are replaced once for
// the whole run and write to or read from the members below.
class tst_ReportRecipientsTab : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<reporttab::TestAccount> m_account;
    QTemporaryDir m_files;
    QStringList m_opened;
    // The path that the replaced save panel answers with. It has to be set before an export is
    // started through the menu.
    QString m_chosenPath;
    // A weak pointer, so that the test can see when the export's notification has ended without
    // keeping it alive itself.
    std::weak_ptr<Notification> m_lastTask;

    // The seeded campaign, its four recipients with addresses and its links.
    static QString seedCampaignWithAddresses()
    {
        const QString campaign = reporttab::seedCampaign();
        ActivityGlobalRepository global(reporttab::Account);
        // The numbers run against the alphabet: ann is 4 and dora is 1. A result in address order
        // can therefore not be mistaken for one in number order.
        if (!global.insertEmailIDsBulk({{{"EmailID", 1}, {"Email", "dora@shop.example"}},
                                        {{"EmailID", 2}, {"Email", "bob@shop.example"}},
                                        {{"EmailID", 3}, {"Email", "carl@mail.example"}},
                                        {{"EmailID", 4}, {"Email", "ann@shop.example"}}}))
            return {};
        // The clicks count for the links the campaign carried.
        ActivityCampaignRepository activity(campaign, reporttab::Account);
        // The inserts are joined with "||", so the first that fails stops the rest and the
        // function returns an empty identifier.
        if (!activity.insertUrlsBulk(
                {{{"UrlID", 0}, {"Test", 0}}, {{"UrlID", 1}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}}) ||
            !activity.insertLinksBulk(
                {{{"LinkID", "L0"}, {"UrlID", 0}}, {{"LinkID", "L1"}, {"UrlID", 1}}, {{"LinkID", "L2"}, {"UrlID", 2}}}))
            return {};
        return campaign;
    }

    void showTab(reporttab::Host& host, CampaignReportRecipientsViewController& tab)
    {
        // The spy has to exist before the tab is shown, or a drawing during show() would go
        // unnoticed and the wait below would run out.
        QSignalSpy drawn(&tab, &CampaignReportRecipientsViewController::drawn);
        host.show(tab, QSize(1200, 640));
        host.waitLoaded();
        // The wait ends when the tab has drawn and holds the four seeded recipients, so the tests
        // can read the grid without waiting again.
        QTRY_VERIFY_WITH_TIMEOUT(!drawn.isEmpty() && tab.tableView()->countContentTableView() == 4, 30'000);
    }

    // Only the recipients who clicked the second link: ann and dora, in address order.
    void filterOnTheSecondLink(CampaignReportRecipientsViewController& tab)
    {
        auto criterion = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        criterion->setKind(1);
        criterion->setPrimaryOperation(1);
        tab.useCritrerions({criterion});
        // The filter's result comes after useCritrerions returns. Waiting for two rows here lets
        // the callers act on the filtered grid and not on the four rows shown before.
        QTRY_COMPARE_WITH_TIMEOUT(tab.tableView()->tableContent().size(), size_t(2), 30'000);
    }

private slots:
    void initTestCase()
    {
        // The notification of an export stays for a while after its end. A delay of 50
        // milliseconds keeps the wait in cleanup() short.
        Notification::setEndDelayMilliseconds(50);
        // The replacement shows no window: it checks the proposed name and answers at once, within
        // the same call, with the path the test has set.
        ReportExportDialogs::setSavePanel(
            [this](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                QCOMPARE(proposed, QStringLiteral("Recipients.csv"));
                chosen(m_chosenPath);
            });
        ReportExportDialogs::setFileOpener([this](const QString& path) { m_opened << path; });
    }
    void cleanupTestCase()
    {
        // Both replacements captured this object, so they are taken out before it is destroyed.
        ReportExportDialogs::setSavePanel({});
        ReportExportDialogs::setFileOpener({});
    }
    void init()
    {
        m_account = std::make_unique<reporttab::TestAccount>();
        m_opened.clear();
    }
    void cleanup()
    {
        // The last export's notification must be gone before its account is. A test that exported
        // nothing has an empty pointer, which counts as expired, and passes straight through.
        QTRY_VERIFY_WITH_TIMEOUT(m_lastTask.expired(), 30'000);
        m_account.reset();
    }

    void eachExportKindWritesItsLinkFields_data()
    {
        // The kind is stored as a plain int, a type Qt Test can already carry in a data column,
        // and is passed as such to the export.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("count") << int(Count) << QStringLiteral("recipients_count.csv");
        QTest::newRow("last date") << int(LastDate) << QStringLiteral("recipients_last_date.csv");
        QTest::newRow("first date") << int(FirstDate) << QStringLiteral("recipients_first_date.csv");
        QTest::newRow("all dates") << int(AllDates) << QStringLiteral("recipients_all_dates.csv");
    }
    void eachExportKindWritesItsLinkFields()
    {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QList<qsizetype> progress;
        const QByteArray text = contentToSave(smallGrid(), kind, [&](qsizetype done, qsizetype) { progress << done; });
        QCOMPARE(text, golden(file));
        // Progress is told once before the first row and once after each, so three rows make four
        // calls, 0 to 3.
        QCOMPARE(progress, (QList<qsizetype>{0, 1, 2, 3}));
    }

    void withoutColumnsOrLinksTheLinesEndWithTheOpenDate()
    {
        Snapshot snapshot = smallGrid();
        snapshot.columns.clear();
        snapshot.links.clear();
        // The rows follow the shown order 0, 2, 1. The "=" gets an apostrophe in front and the
        // address with ";" gets quotes. The last line ends with its separator because address 8
        // has no open date, and no line end follows it.
        QCOMPARE(contentToSave(snapshot, Count),
                 QByteArray("E-mail address;Open date\n'=cmd@shop.example;11/03/2026 09:01\n"
                            "reader@shop.example;11/05/2026 07:00\n\"a;b@shop.example\";"));
        // A value outside the four kinds gives no text at all, not even the header line.
        QCOMPARE(contentToSave(snapshot, KindCount), QByteArray());
    }

    // Addresses far apart or below zero, a link listed twice, an address that is not
    // ASCII, and keys that only look like a link and an address: each field holds what
    // the key "<link>|<address>" written as numbers holds, and nothing else.
    void linkFieldsFollowTheExactKeysWhateverTheAddresses()
    {
        const auto row = [](const QString& email, qint64 emailID) {
            ReportRecipientTableViewEntity entity;
            entity.email = email;
            entity.emailID = emailID;
            return entity;
        };
        Snapshot snapshot;
        // Address 5,000,000,000 does not fit in 32 bits and -3 is below zero, so an index narrowed
        // to 32 bits or starting at 0 would miss or mix them up.
        snapshot.rows = std::make_shared<const Rows>(Rows{row(QStringLiteral("élodie@shop.example"), 7),
                                                          row(QStringLiteral("far@shop.example"), 5'000'000'000),
                                                          row(QStringLiteral("neg@shop.example"), -3)});
        snapshot.shown = {0, 1, 2};
        // Link 10 is listed twice under two titles, and each title gets its own column with the
        // same count.
        snapshot.links = {
            {10, QStringLiteral("Sale")}, {10, QStringLiteral("Sale again")}, {-2, QStringLiteral("Blog")}};
        snapshot.zone = QTimeZone::utc();
        // Only the first three keys are written as the numbers themselves would be. "010|7",
        // "10|07" and "+10|7" would read as link 10 and address 7 to a lenient parser, and their 9
        // would then replace or join the 2. The key with twenty nines overflows 64 bits and must
        // be passed over.
        snapshot.activity =
            std::make_shared<CountsActivity>(QHash<QString, qint64>{{"10|7", 2},
                                                                    {"10|5000000000", 4},
                                                                    {"-2|-3", 1},
                                                                    {"010|7", 9},
                                                                    {"10|07", 9},
                                                                    {"+10|7", 9},
                                                                    {"10|7|1", 9},
                                                                    {"10|-0", 9},
                                                                    {"10|99999999999999999999", 9},
                                                                    {"|7", 9},
                                                                    {"10|", 9}},
                                             QHash<qint64, QDateTime>{{5'000'000'000, at(3, 9, 1)}, {8, at(4, 9, 1)}});
        // Address 7 shows its 2 clicks under both titles and no open date, since the opens are for
        // 5,000,000,000 and for 8, which has no row. The last row has empty fields up to the 1
        // click of link -2. The first address is compared as UTF-8 bytes.
        QCOMPARE(contentToSave(snapshot, Count), QStringLiteral("E-mail address;Open date;Sale;Sale again;Blog\n"
                                                                "élodie@shop.example;;2;2;\n"
                                                                "far@shop.example;11/03/2026 09:01;4;4;\n"
                                                                "neg@shop.example;;;;1")
                                                     .toUtf8());
    }

    void theTabExportsTheRowsShownInTheKindChosen()
    {
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        FakeNavigator navigator;
        host.navigator = &navigator;
        CampaignReportRecipientsViewController tab(host);
        showTab(host, tab);
        QVERIFY(tab.exportButton()->isEnabled());
        QVERIFY(!grabScreen(tab.view(), QStringLiteral("report_recipients_tab")).isEmpty());
        filterOnTheSecondLink(tab);

        QTest::mouseClick(tab.exportButton(), Qt::LeftButton);
        const auto popin = std::dynamic_pointer_cast<ScrollButtonChoicePopinController>(tab.actions()->lastPopin());
        QVERIFY(popin);
        // The keys are the numbers of the kinds written as text, in the order of the menu, so a
        // kind added or moved has to keep this match.
        QCOMPARE(popin->orderedKeys(), (QStringList{"0", "1", "2", "3"}));
        QWidget* menu = popin->view();
        menu->adjustSize();
        QCOMPARE(popin->selectedKey(), QStringLiteral("0"));
        QVERIFY(!grabScreen(menu, QStringLiteral("report_recipients_export_menu")).isEmpty());

        // The path is set before the choice is confirmed, because the replaced panel reads it
        // during that call.
        m_chosenPath = m_files.filePath(QStringLiteral("recipients.csv"));
        tab.actions()->choiceOk(popin.get());
        // Not being busy is also true before the export starts, so the wait asks as well for a
        // kind other than 0, which shows that an outcome was recorded.
        QTRY_VERIFY_WITH_TIMEOUT(!tab.actions()->isBusy() && tab.actions()->lastExportKind() != 0, 30'000);
        m_lastTask = tab.actions()->exportTask();
        QCOMPARE(tab.actions()->lastExportKind(), 1);
        QCOMPARE(m_opened, QStringList{m_chosenPath});
        QFile written(m_chosenPath);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The text has no line end after its last row. A header and two recipients therefore split
        // into exactly three pieces.
        const QList<QByteArray> lines = written.readAll().split('\n');
        // The header, then ann and dora: the rows the filter kept, in the grid's order.
        QCOMPARE(lines.size(), 3);
        // Each header names one column: the date of the open is not a second "Opens".
        QVERIFY2(lines.at(0).startsWith("E-mail address;Sends;Opens;Clicks;Unsubscribed;Bounced;"),
                 lines.at(0).constData());
        QList<QByteArray> headers = lines.at(0).split(';');
        // Links without a name have an empty title.
        headers.removeAll(QByteArray());
        // A set drops duplicates, so it is smaller than the list as soon as two columns share a
        // title. The empty titles were removed first because several links may have none.
        QVERIFY2(QSet<QByteArray>(headers.begin(), headers.end()).size() == headers.size(), lines.at(0).constData());
        QVERIFY2(headers.contains("Open date"), lines.at(0).constData());
        QVERIFY(lines.at(1).startsWith("ann@shop.example;"));
        QVERIFY(lines.at(2).startsWith("dora@shop.example;"));

        // A place that cannot be written: kind 3, nothing opened, the button back.
        m_opened.clear();
        // The path is handed over directly, past the save panel. Its folder does not exist and the
        // export does not create it, so the file cannot be opened for writing.
        tab.actions()->exportToPath(Count, m_files.filePath(QStringLiteral("no such folder/recipients.csv")));
        QTRY_VERIFY_WITH_TIMEOUT(!tab.actions()->isBusy(), 30'000);
        // The failed export has a notification of its own. The pointer is moved to it so that
        // cleanup() waits for this one.
        m_lastTask = tab.actions()->exportTask();
        QCOMPARE(tab.actions()->lastExportKind(), 3);
        QCOMPARE(tab.actions()->exportTask()->name(), QStringLiteral("The export failed"));
        // The list was cleared after the successful export, so being empty here speaks for the
        // failed one alone.
        QVERIFY(m_opened.isEmpty());
        QVERIFY(tab.exportButton()->isEnabled());
    }

    void theLastColumnChoiceWins()
    {
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        CampaignReportRecipientsViewController tab(host);
        showTab(host, tab);
        const ReportRecipientTableView* grid = tab.tableView();
        const auto shownCodes = [grid] {
            QList<int> codes;
            // Column 0 is the address, which has no code, so code 0 is column 1 and the loop
            // subtracts one from the column.
            for (int column = 1; column < grid->columnIdentifiers().size(); ++column) {
                if (!grid->isColumnHidden(column))
                    codes << column - 1;
            }
            return codes;
        };
        QCOMPARE(shownCodes(), (QList<int>{0, 1, 2, 3, 4}));
        tab.selectHeaders({0});
        // Both choices are made without going back to the event loop, so the second arrives while
        // the first may still be waiting to be applied.
        tab.selectHeaders({5, 6});
        QTRY_COMPARE(shownCodes(), (QList<int>{5, 6}));
        // One more turn of the loop gives a late first choice the chance to be applied; the
        // columns must still be 5 and 6 after it.
        QCoreApplication::processEvents();
        QCOMPARE(shownCodes(), (QList<int>{5, 6}));
    }

    void aNewListHoldsTheRowsShownInTheirOrder()
    {
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        FakeNavigator navigator;
        QStringList opened;
        // The cast throws when the destination is opened with anything but a QString, so the type
        // of the argument is checked along with its value.
        navigator.setOpener(Navigator::Destination::NewList,
                            [&opened](const std::any& argument) { opened << std::any_cast<QString>(argument); });
        host.navigator = &navigator;
        CampaignReportRecipientsViewController tab(host);
        showTab(host, tab);
        // isVisibleTo asks whether the button would show if the tab's view did, so the answer does
        // not depend on the window being on screen.
        QVERIFY(tab.createListButton()->isVisibleTo(tab.view()));
        filterOnTheSecondLink(tab);

        QSignalSpy created(tab.actions(), &ReportRecipientsActions::listCreated);
        // The name is passed directly, which leaves out the popin that asks for it; the popin is
        // tried at the end of this test.
        tab.actions()->createListNamed(QStringLiteral("Clickers"));
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 30'000);
        const QString listID = created.first().first().toString();
        QVERIFY(!listID.isEmpty());
        QCOMPARE(opened, QStringList{listID});
        const auto list = ListManager::getListMetadataWithID(listID, reporttab::Account);
        QVERIFY(list);
        QCOMPARE(list->DisplayName(), QStringLiteral("Clickers"));
        QCOMPARE(list->Count(), 2);
        QStringList rows;
        ListRepository(listID, reporttab::Account)
            .enumerateContactUsingDictionaryBlock([&rows](const QVariantMap& row) {
                // Each contact becomes one line of text with its index first: ann must be 0 and
                // dora 1. The sort below makes the comparison independent of the order of reading,
                // while the index still proves the order of the rows.
                rows << QStringLiteral("%1 %2@%3 %4")
                            .arg(row.value("Index").toString(), row.value("LocalPart").toString(),
                                 row.value("Domain").toString(), row.value("State").toString());
            });
        rows.sort();
        QCOMPARE(rows, (QStringList{"0 ann@shop.example 0", "1 dora@shop.example 0"}));

        // The name is taken now, whatever its case.
        tab.actions()->ActionCreateList();
        // The popin appears after the taken names are read, so the wait asks for it to exist and
        // for the actions to be free again.
        QTRY_VERIFY_WITH_TIMEOUT(tab.actions()->lastPopin() != nullptr && !tab.actions()->isBusy(), 30'000);
        const auto popin = std::dynamic_pointer_cast<EditNamePopinController>(tab.actions()->lastPopin());
        QVERIFY(popin);
        QVERIFY(popin->forbiddenNames().contains(QStringLiteral("clickers"), Qt::CaseInsensitive));
    }

    // The names already taken are read from every list's metadata file: on a worker, the
    // button waiting, a second press refused, the name popin once they are read.
    void theNewListsNamePopinComesOnceTheTakenNamesAreRead()
    {
        Error error;
        // A list made beforehand gives the reading exactly one name to find, which is the count
        // expected of the popin below.
        QVERIFY(NewItemsFromAddresses::createList(reporttab::Account, QStringLiteral("Newsletter"),
                                                  {QStringLiteral("eve@shop.example")}, &error));
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        FakeNavigator navigator;
        navigator.setOpener(Navigator::Destination::NewList, [](const std::any&) {});
        host.navigator = &navigator;
        CampaignReportRecipientsViewController tab(host);
        showTab(host, tab);
        QPushButton* button = tab.createListButton();
        QVERIFY(button->isEnabled());

        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // This is checked right after the click, before the event loop runs again: the button is
        // already off and no popin has come.
        QVERIFY(!button->isEnabled());
        QVERIFY(navigator.popins.isEmpty());
        tab.actions()->ActionCreateList();
        QTRY_VERIFY_WITH_TIMEOUT(!tab.actions()->isBusy(), 30'000);
        // Had the second press been accepted there would be two popins, so the count of one shows
        // that it was refused.
        QCOMPARE(navigator.popins.size(), 1);
        QVERIFY(button->isEnabled());
        const auto popin = std::dynamic_pointer_cast<EditNamePopinController>(navigator.popins.first());
        QVERIFY(popin);
        QCOMPARE(popin->forbiddenNames().size(), 1);
        QVERIFY(popin->forbiddenNames().contains(QStringLiteral("Newsletter"), Qt::CaseInsensitive));
        QWidget* shown = popin->view();
        shown->show();
        QVERIFY(!grabScreen(shown, QStringLiteral("report_recipients_new_list_name")).isEmpty());
        shown->hide();
    }

    void aNewCampaignOpensWithTheRowsAsRecipients()
    {
        auto index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, reporttab::Account),
                                                       CampaignManager::itemClass());
        // The campaign index is put in the context before the host and tab are made from it; it is
        // where the new campaign is entered.
        m_account->context->campaignIndexer = index;
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        FakeNavigator navigator;
        QList<std::shared_ptr<IndexObject>> opened;
        navigator.setOpener(Navigator::Destination::OpenCampaign, [&opened](const std::any& entry) {
            opened << std::any_cast<std::shared_ptr<IndexObject>>(entry);
        });
        host.navigator = &navigator;
        CampaignReportRecipientsViewController tab(host);
        showTab(host, tab);
        QVERIFY(tab.createCampaignButton()->isVisibleTo(tab.view()));

        QSignalSpy created(tab.actions(), &ReportRecipientsActions::campaignCreated);
        tab.actions()->createCampaign();
        QTRY_COMPARE_WITH_TIMEOUT(created.size(), 1, 30'000);
        QVERIFY(!created.first().first().toString().isEmpty());
        QCOMPARE(opened.size(), 1);
        // Loading under a name holds the campaign in memory for that name. The release at the end
        // has to use the same word, "check".
        auto campaign = std::dynamic_pointer_cast<CampaignManager>(opened.first()->loadBy(QStringLiteral("check")));
        QVERIFY(campaign);
        QCOMPARE(campaign->repository()->countRecipient(QString()), 4);
        // An empty condition counts all four recipients. This one asks that ann, seeded with
        // number 4, has index 0, which shows that the campaign follows the grid's address order.
        QCOMPARE(campaign->repository()->countRecipient(QStringLiteral("[Index] = 0 AND [LocalPart] = 'ann' AND "
                                                                       "[Domain] = 'shop.example' AND [State] = 0")),
                 1);
        QCOMPARE(campaign->metadata()->Count(), 4);
        opened.first()->releasedBy(QStringLiteral("check"));
    }

    // In the application, showing the made list or campaign leaves the report, which
    // ends the tab and its actions while they open it: they tell first, then open.
    void openingTheMadeListOrCampaignMayEndTheTab()
    {
        m_account->context->campaignIndexer = std::make_shared<CampaignIndexer>(
            FileSystem::pathForKind(DataKind::Campaigns, reporttab::Account), CampaignManager::itemClass());
        reporttab::Host host(m_account->context, seedCampaignWithAddresses());
        FakeNavigator navigator;
        host.navigator = &navigator;
        // The pointer becomes null when the tab is deleted, whoever deletes it, and the test waits
        // for exactly that.
        QPointer<CampaignReportRecipientsViewController> tab;
        int opened = 0;
        const auto leaveTheReport = [&tab, &opened](const std::any& item) {
            QVERIFY(item.has_value());
            ++opened;
            // The tab is deleted inside the call that opens the new item, so its actions must not
            // touch their own members once that call returns.
            delete tab.data();
        };
        navigator.setOpener(Navigator::Destination::NewList, leaveTheReport);
        navigator.setOpener(Navigator::Destination::OpenCampaign, leaveTheReport);

        // The tab is made with new because the navigator's function deletes it; one on the stack
        // would be destroyed twice.
        tab = new CampaignReportRecipientsViewController(host);
        showTab(host, *tab);
        QSignalSpy listCreated(tab->actions(), &ReportRecipientsActions::listCreated);
        tab->actions()->createListNamed(QStringLiteral("Leaving"));
        QTRY_VERIFY_WITH_TIMEOUT(!tab, 30'000);
        QCOMPARE(opened, 1);
        // The spy keeps what it recorded after its sender is gone. One signal here means it was
        // sent before the opening, since nothing sent after the deletion would have arrived.
        QCOMPARE(listCreated.size(), 1);
        QVERIFY(!listCreated.first().first().toString().isEmpty());

        tab = new CampaignReportRecipientsViewController(host);
        showTab(host, *tab);
        QSignalSpy campaignCreated(tab->actions(), &ReportRecipientsActions::campaignCreated);
        tab->actions()->createCampaign();
        QTRY_VERIFY_WITH_TIMEOUT(!tab, 30'000);
        // The counter is not reset between the two halves: one opening for the list and one for
        // the campaign make two.
        QCOMPARE(opened, 2);
        QCOMPARE(campaignCreated.size(), 1);
        QVERIFY(!campaignCreated.first().first().toString().isEmpty());
    }

    void anInsertThatFailsLeavesNothingBehind()
    {
        // The second address has no "@". It is not what makes the insert fail, as the last part of
        // the test stores the same two.
        const QStringList addresses{QStringLiteral("ann@shop.example"), QStringLiteral("no-at-sign")};
        const QString listsFolder = FileSystem::pathForKind(DataKind::Lists, reporttab::Account);
        const QStringList listsBefore = folders(listsFolder);
        Error error;
        // The extra argument wraps the function that writes the table, so the failure comes in the
        // middle of the work, when there may already be a folder to take away.
        QVERIFY(
            !NewItemsFromAddresses::createList(reporttab::Account, QStringLiteral("Half"), addresses, &error, failing));
        QVERIFY(error);
        QCOMPARE(folders(listsFolder), listsBefore);

        auto index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, reporttab::Account),
                                                       CampaignManager::itemClass());
        const QString campaignsFolder = FileSystem::pathForKind(DataKind::Campaigns, reporttab::Account);
        const QStringList campaignsBefore = folders(campaignsFolder);
        const auto entries = index->count();
        // The error still holds the list's failure. It is emptied so that the check after the
        // campaign speaks for the campaign alone.
        error = Error();
        QVERIFY(!NewItemsFromAddresses::createCampaign(CampaignEntries::asIndex(index), addresses, &error, failing));
        QVERIFY(error);
        // A campaign leaves two traces, an entry in the index and a folder on disk, and both have
        // to be as they were.
        QCOMPARE(index->count(), entries);
        QCOMPARE(folders(campaignsFolder), campaignsBefore);

        // The same rows without the fault: an address without "@" keeps an empty domain.
        const auto list = NewItemsFromAddresses::createList(reporttab::Account, QStringLiteral("Whole"), addresses);
        QVERIFY(list);
        QStringList rows;
        ListRepository(list->getID(), reporttab::Account)
            .enumerateContactUsingDictionaryBlock([&rows](const QVariantMap& row) {
                rows << row.value("LocalPart").toString() + u'|' + row.value("Domain").toString();
            });
        rows.sort();
        // "no-at-sign" is stored whole as the local part with an empty domain after the bar, so
        // such an address is kept and not dropped.
        QCOMPARE(rows, (QStringList{"ann|shop.example", "no-at-sign|"}));
    }
};

QTEST_MAIN(tst_ReportRecipientsTab)
#include "tst_ReportRecipientsTab.moc"
