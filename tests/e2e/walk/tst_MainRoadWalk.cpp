// The road a person travels every week, end to end: signed in, a list made by importing
// a CSV file of a hundred thousand contacts (its invalid lines set aside by the analysis)
// and narrowed by a saved filter, a campaign to that filter's readers split on its
// subject, its header typed, its message built with modules, a merge tag and an
// unsubscribe link typed into its text, its text version made from it, its links and
// test-and-send page; a test to two testers, then the campaign sent and followed on the
// service's clock until its winner went to the rest, whose readers the report counts; the
// identifiers of the message's links never change from the send on; signed out and in
// again, the list and the campaign are still there, the campaign keeps the message that
// went out; opened again from home, its message is reached while its recipients load,
// and the application quits from there without waiting anything out. A picture at each
// step, and each step's time in the test's output.
#include "SendReaders.h"
#include "StandInRoute.h"
#include "WalkSupport.h"

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>

#include <optional>

namespace {

const QString ListName = QStringLiteral("Walk weekly readers");
const QString FilterName = QStringLiteral("Readers in Lyon");
const QString CampaignName = QStringLiteral("Walk weekly letter");
// The tool tip of a row's statistics action, in the languages a run may show.
const QStringList StatisticsTips{QStringLiteral("Statistics"), QStringLiteral("Statistiques")};
// The builder's entry of the file's first-name column among the text's fields, and the
// merge tag it writes.
const QString FirstNameField = QStringLiteral("CKEditorField.Pr\u00e9nom");
const QByteArray FirstNameTag = "{Pr\xc3\xa9nom}";
// The file's readers, of which a few lines hold no valid address.
constexpr int FileContacts = 100'000;
const QList<QByteArray> InvalidAddresses{"no-at-sign.example", "two@@example.com", "space in@example.com",
                                         "missing-domain@"};

// The file a person exports from an older tool: Latin-1, semicolons, a header, a city
// with an accent, and a few lines whose address is not one.
bool writeContactsFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray content = "Email;Pr\xe9nom;Ville\r\n";
    content.reserve(FileContacts * 40);
    for (int i = 0; i < FileContacts; ++i) {
        const qsizetype invalid = i % (FileContacts / InvalidAddresses.size());
        const QByteArray address = invalid == 7 ? InvalidAddresses.at(i / (FileContacts / InvalidAddresses.size()))
                                                : "reader" + QByteArray::number(i) + "@weekly.example";
        content += address + ";L\xe9na " + QByteArray::number(i) +
                   (i % 10 ? ";Orl\xe9"
                             "ans\r\n"
                           : ";Lyon\r\n");
    }
    return file.write(content) == content.size();
}

// The kinds of the service's events on a send's reader.
constexpr int ServiceClick = 0;
constexpr int ServiceOpen = 1;
constexpr int ServiceUnsubscribe = 3;
constexpr int ServiceBounce = 21;

// An event of the service on the reader, at the date given, with its details (the
// reader's system and mail client, a bounce's kind).
QJsonObject readerEvent(const walk::SendReader& reader, int kind, const QString& date, QJsonObject details)
{
    static int events = 0;
    details.insert(QStringLiteral("id"), QStringLiteral("walk-event-%1").arg(++events));
    details.insert(QStringLiteral("kind"), kind);
    details.insert(QStringLiteral("date"), date);
    details.insert(QStringLiteral("recipient"), reader.id);
    return details;
}

} // namespace

class MainRoadWalkTest : public WalkFixture
{
    Q_OBJECT

    QElapsedTimer m_step;
    // Each step's time, told at its end with its picture.
    void endStep(RunningApplication& app, const QString& picture)
    {
        app.grab(picture);
        qInfo().noquote() << picture << m_step.elapsed() << "ms";
        m_step.restart();
    }

    // The campaign's report, opened from the campaigns table by its row's statistics.
    void openReport(RunningApplication& app)
    {
        app.call({{QStringLiteral("home"), true}});
        QVERIFY(app.clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")));
        const int row = int(app.waitShown(QStringLiteral("campaignsTable"))
                                .value(QStringLiteral("items"))
                                .toArray()
                                .toVariantList()
                                .indexOf(CampaignName));
        QVERIFY(row >= 0);
        QVERIFY(app.clickRowAction(QStringLiteral("campaignsTable"), row, StatisticsTips));
        QVERIFY(!app.waitShown(QStringLiteral("CampaignReportViewController")).isEmpty());
    }

    // On the report's home: its refresh, lit by new activity, clicked until the widget's
    // text holds `text`.
    static bool refreshUntil(RunningApplication& app, const QString& name, const QString& text,
                             int timeoutMs = walk::waitMs())
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (app.waitShown(name, 1000).value(QStringLiteral("text")).toString().contains(text))
                return true;
            if (app.waitShown(QStringLiteral("reportRefreshButton"), 1000).value(QStringLiteral("checked")).toBool())
                app.click(QStringLiteral("reportRefreshButton"));
            QTest::qWait(300);
        }
        return false;
    }

    // The report opened until it counts the campaign's readers: the application takes
    // the ended sends in a moment later, and a report opened before shows no statistics
    // (the person goes back and opens it again).
    void openReportOnItsReaders(RunningApplication& app)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            openReport(app);
            if (QTest::currentTestFailed() || refreshUntil(app, QStringLiteral("reportHomeSummary"),
                                                           QStringLiteral("10,000 recipients"), walk::scaled(5000)))
                return;
            QVERIFY(app.click(QStringLiteral("reportBack")));
            QVERIFY(app.waitGone(QStringLiteral("CampaignReportViewController")));
        }
        app.grab(QStringLiteral("walk_road_failed_report"));
        QFAIL("the report never counts the campaign's readers");
    }

    // Whether the grid shows a cell of that address: the person clicks it.
    static bool showsEntry(RunningApplication& app, const QString& grid, const QString& address)
    {
        return app.call({{QStringLiteral("clickCell"), grid}, {QStringLiteral("text"), address}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    // The PDF's first page drawn by pdftoppm (which the bootstrap installs) beside the
    // walk's pictures, under the name given.
    static bool renderFirstPage(const QString& pdf, const QString& picture)
    {
        QTemporaryDir pages;
        const QString prefix = pages.filePath(QStringLiteral("page"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                      QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("50"), pdf, prefix});
        if (!render.waitForStarted(walk::waitMs())) {
            qWarning("pdftoppm does not start (scripts/bootstrap installs it): %s", qPrintable(render.errorString()));
            return false;
        }
        if (!render.waitForFinished(walk::waitMs()) || render.exitCode() != 0) {
            qWarning("pdftoppm cannot draw the PDF: %s", render.readAllStandardError().constData());
            return false;
        }
        const QStringList drawn = QDir(pages.path()).entryList({QStringLiteral("page*.png")});
        const QString folder = qEnvironmentVariable("TARVONEL_SCREENS_DIR", QStringLiteral("screens"));
        const QString target = QDir(folder).filePath(picture + QStringLiteral(".png"));
        QFile::remove(target);
        return drawn.size() == 1 && QDir().mkpath(folder) && QFile::copy(pages.filePath(drawn.first()), target);
    }

    // What a reader of the document sees, its markup aside (the message is written again
    // on its way out, in another serialisation: "<br>" for "<br />").
    static QString shownText(const QByteArray& html)
    {
        static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return QString::fromUtf8(html).remove(markup).replace(blanks, QStringLiteral(" ")).trimmed();
    }
    // The kinds of the document's links, in order.
    static QStringList linkKinds(const QByteArray& html)
    {
        static const QRegularExpression kind(QStringLiteral("\u00a4Type\u00a4:\u00a4([A-Z]+)\u00a4"));
        QStringList kinds;
        for (auto found = kind.globalMatch(QString::fromUtf8(html)); found.hasNext();)
            kinds << found.next().captured(1);
        return kinds;
    }

    // The identifiers a sent message's links are known by: those of the tags of each
    // stored copy of the message and of its text version (each send keeps its own, under
    // its folder), in order, a merge tag's among them; and the campaign's Link rows
    // (identifier, kind, address, content). The service's clicks name them: once a copy
    // went out, none may change.
    struct LinkIdentifiers
    {
        QMap<QString, QStringList> documents; // by path
        QStringList rows;
    };
    static QStringList identifiersIn(const QByteArray& document, const QRegularExpression& pattern)
    {
        QStringList found;
        for (auto match = pattern.globalMatch(QString::fromUtf8(document)); match.hasNext();)
            found << match.next().captured(1);
        return found;
    }
    // The Link rows of one database, read whole: while the program writes it, a read may
    // meet a busy or locked database, and is tried again rather than taken for no rows.
    static std::optional<QStringList> linkRowsOf(const QString& path)
    {
        sqlite3* db = nullptr;
        std::optional<QStringList> rows;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, walk::scaled(2000));
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT ID || '|' || ifnull(Kind, '') || '|' || ifnull(URL, '') || '|' || "
                                   "ifnull(Content_ID, '') FROM Link ORDER BY ID",
                                   -1, &statement, nullptr) == SQLITE_OK) {
                QStringList read;
                int step = SQLITE_ROW;
                while ((step = sqlite3_step(statement)) == SQLITE_ROW)
                    read << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
                if (step == SQLITE_DONE)
                    rows = read;
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }
    QStringList linkRows() const
    {
        QStringList rows;
        for (const QString& path : filesNamed(QStringLiteral("Campaign.db"))) {
            if (!path.contains(QStringLiteral("/Campaigns/")))
                continue;
            std::optional<QStringList> read;
            QElapsedTimer trying;
            trying.start();
            while (!(read = linkRowsOf(path)) && trying.elapsed() < walk::waitMs())
                QTest::qWait(50);
            if (!read)
                qWarning().noquote() << "Link rows not read from" << path;
            rows << read.value_or(QStringList());
        }
        return rows;
    }
    LinkIdentifiers linkIdentifiers() const
    {
        static const QRegularExpression stored(QStringLiteral("\u00a4ID\u00a4:\u00a4([^\u00a4]*)\u00a4"));
        static const QRegularExpression text(QStringLiteral("\"ID\":\"([^\"]*)\""));
        LinkIdentifiers found;
        for (const auto& [name, pattern] :
             {std::pair{QStringLiteral("Content.html"), &stored}, std::pair{QStringLiteral("Content.txt"), &text}}) {
            for (const QString& path : filesNamed(name)) {
                QFile file(path);
                if (path.contains(QStringLiteral("/Campaigns/")) && file.open(QIODevice::ReadOnly))
                    found.documents.insert(path, identifiersIn(file.readAll(), *pattern));
            }
        }
        found.rows = linkRows();
        return found;
    }
    // Every copy of the message and every Link row seen so far is still there as it was;
    // a send adds the copies and rows of its own.
    void compareLinkIdentifiers(LinkIdentifiers& seen, const QString& step)
    {
        const LinkIdentifiers now = linkIdentifiers();
        QStringList changed;
        for (auto document = seen.documents.cbegin(); document != seen.documents.cend(); ++document) {
            if (now.documents.value(document.key()) != document.value())
                changed << document.key() + QStringLiteral(": ") + document.value().join(u',') +
                               QStringLiteral(" now ") + now.documents.value(document.key()).join(u',');
        }
        for (const QString& row : std::as_const(seen.rows)) {
            if (!now.rows.contains(row))
                changed << QStringLiteral("Link row ") + row;
        }
        QVERIFY2(changed.isEmpty(), qPrintable(step + QStringLiteral(": changed ") + changed.join(u' ')));
        qInfo().noquote() << "link identifiers equal after" << step << "(documents" << seen.documents.size() << "kept,"
                          << now.documents.size() - seen.documents.size() << "added; rows" << seen.rows.size()
                          << "kept," << now.rows.size() - seen.rows.size() << "added)";
        seen = now;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonTravelsTheMainRoad()
    {
        const QString contactsFile = m_home->path() + QStringLiteral("/weekly-readers.csv");
        QVERIFY(writeContactsFile(contactsFile));
        m_step.start();
        auto app = launch();
        QVERIFY(app);

        // Signed in with the demo account: home and its shortcuts.
        signIn(*app, false);
        QVERIFY(!app->waitShown(QStringLiteral("homeShortcuts")).isEmpty());
        endStep(*app, QStringLiteral("walk_road_01_home"));

        // The lists from home's shortcut, a new list, the file chosen in its file dialog.
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("listsAddButton")));
        QVERIFY(app->click(QStringLiteral("listsAddButton")));
        QVERIFY(!app->waitShown(QStringLiteral("EditNamePopinController")).isEmpty());
        QVERIFY(app->type(QStringLiteral("popinNameField"), ListName));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("listNoContactView")).isEmpty());
        QVERIFY(app->pick(QStringLiteral("listNoContactImportButton"), QStringLiteral("listNoContactImportMenu.0")));
        QVERIFY(!app->waitShown(QStringLiteral("listImportFileDialog")).isEmpty());
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), contactsFile));
        QVERIFY(app->click(QStringLiteral("listImportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("listImportFileDialog")));
        app->grab(QStringLiteral("walk_road_02a_import_progress"));
        QVERIFY(!app->waitShown(QStringLiteral("ManagerAnalyseListPopin")).isEmpty());
        endStep(*app, QStringLiteral("walk_road_02b_imported"));
        // The analysis the import offers, without the domains' check (no network here):
        // the lines without a valid address are set aside with their reason.
        app->untick(QStringLiteral("listAnalyseCheck2"));
        QVERIFY(app->click(QStringLiteral("analyseOkButton")));
        QVERIFY(app->waitText(QStringLiteral("analyseOkButton"), QStringLiteral("See the exclusions")));
        app->grab(QStringLiteral("walk_road_02c_analysed"));
        QVERIFY(app->click(QStringLiteral("analyseOkButton")));
        QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseListPopin")));
        QVERIFY(!app->waitShown(QStringLiteral("listsExcludeGrid")).isEmpty());
        app->grab(QStringLiteral("walk_road_02d_exclusions"));
        QCOMPARE(app->waitShown(QStringLiteral("listsExcludeGrid")).value(QStringLiteral("items")).toArray().size(),
                 InvalidAddresses.size());
        QVERIFY(app->waitText(QStringLiteral("listExcludeButton"), QStringLiteral("4 excluded contacts")));
        QVERIFY(app->waitText(QStringLiteral("listIncludeButton"), QStringLiteral("99,996 contacts")));
        endStep(*app, QStringLiteral("walk_road_02d_exclusions"));

        // One criterion on the list: the readers of Lyon.
        QVERIFY(app->click(QStringLiteral("listIncludeButton")));
        QVERIFY(app->click(QStringLiteral("listFilterHeader")));
        QVERIFY(app->clickUntilShown(QStringLiteral("listFilterAddCriterion"),
                                     QStringLiteral("listCriterionPrimaryOperand")));
        QVERIFY(app->clickControlWith(QStringLiteral("ScrollButton \u201cE-mail\u201d")));
        QVERIFY(app->clickControlWith(QStringLiteral("ScrollMenuButton \u201cVille\u201d")));
        QVERIFY(app->type(QStringLiteral("listCriterionPrimaryOperand"), QStringLiteral("Lyon")));
        const bool narrowed =
            app->waitText(QStringLiteral("listIncludeButton"), QStringLiteral("10,000 contacts match"));
        app->grab(QStringLiteral("walk_road_02e_criterion"));
        QVERIFY(narrowed);
        endStep(*app, QStringLiteral("walk_road_02e_criterion"));
        // Kept as the list's filter, under a name.
        QVERIFY(app->click(QStringLiteral("listFilterSaveMenu")));
        QVERIFY(app->clickControlWith(QStringLiteral("ScrollMenuButton \u201cSave\u201d")));
        QVERIFY(app->type(QStringLiteral("popinNameField"), FilterName));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitGone(QStringLiteral("popinNameField")));
        endStep(*app, QStringLiteral("walk_road_02f_filter_saved"));

        // Home again through the breadcrumb, then the lists, where the list's save ends (a
        // campaign's choice of lists is made as its recipients page opens); the split test
        // switched on among the extensions.
        // Leaving a list with contacts set aside asks first: the four lines without an
        // address are left out.
        clickControlStartingWith(*app, QStringLiteral("BreadcrumbHomeButton"));
        QVERIFY(!app->waitShown(QStringLiteral("SetAsideQuestionPopin")).isEmpty());
        app->grab(QStringLiteral("walk_road_02g_set_aside_question"));
        QVERIFY(app->click(QStringLiteral("setAsideLeaveOut")));
        QVERIFY(app->waitGone(QStringLiteral("SetAsideQuestionPopin")));
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("listsTable")));
        waitListSaved(*app);
        clickControlStartingWith(*app, QStringLiteral("BreadcrumbHomeButton"));
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        openExtensions(*app);
        if (QTest::currentTestFailed())
            return;
        if (!app->waitShown(QStringLiteral("extensionSwitch_0")).value(QStringLiteral("checked")).toBool())
            QVERIFY(app->click(QStringLiteral("extensionSwitch_0")));
        QVERIFY(app->waitShown(QStringLiteral("extensionSwitch_0")).value(QStringLiteral("checked")).toBool());
        endStep(*app, QStringLiteral("walk_road_03a_split_extension"));
        clickControlStartingWith(*app, QStringLiteral("BreadcrumbHomeButton"));
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());

        // A new campaign from the menu bar, split on its subject; its recipients, the
        // list's filter.
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), CampaignName));
        QVERIFY(app->waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("enabled")).toBool());
        QVERIFY(app->click(QStringLiteral("campaignSettingsSplit")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignPage.splitTest")).isEmpty());
        QVERIFY(reachRecipients(*app));
        QVERIFY(app->pick(QStringLiteral("recipientsListButton"), QStringLiteral("recipientsList.0.filter.0")));
        QVERIFY(!app->waitShown(QStringLiteral("recipientsIncludedGrid")).isEmpty());
        QVERIFY(app->waitText(QStringLiteral("recipientsIncludedButton"), QStringLiteral("10,000 recipients")));
        if (!app->waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin"), 5000).isEmpty()) {
            QVERIFY(app->click(QStringLiteral("recipientsAnalyseCancel")));
            QVERIFY(app->waitGone(QStringLiteral("ManagerAnalyseRecipientsPopin")));
        }
        endStep(*app, QStringLiteral("walk_road_03b_recipients"));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.splitTest"), QStringLiteral("contentSplitZone")));
        QCOMPARE(app->waitShown(QStringLiteral("pourcentageSplitTextField")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("20%"));
        QVERIFY(app->click(QStringLiteral("splitKindSubject")));
        endStep(*app, QStringLiteral("walk_road_03c_split"));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.messageA"), QStringLiteral("messageSubject")));
        // The two subjects, the sender and the reply address.
        QVERIFY(app->type(QStringLiteral("messageSubjectText"), QStringLiteral("This week in Lyon")));
        QVERIFY(app->type(QStringLiteral("messageSubjectBText"), QStringLiteral("Your week in Lyon")));
        QVERIFY(app->type(QStringLiteral("messageSenderAddressText"), QStringLiteral("shop@atelier.example")));
        QVERIFY(app->type(QStringLiteral("messageReplyAddressText"), QStringLiteral("shop@atelier.example")));
        app->grab(QStringLiteral("walk_road_04a_header"));
        QVERIFY(
            app->clickUntilShown(QStringLiteral("campaignPage.creationModeA"), QStringLiteral("createWithBuilder")));
        endStep(*app, QStringLiteral("walk_road_04a_creation_mode"));
        // The builder on an empty message: an image module, then a text module below it.
        QVERIFY(app->click(QStringLiteral("createWithBuilder")));
        startEmptyBuilder(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->backToThePalette());
        QVERIFY(app->dragModule(walk::ImageModule, QStringLiteral("#dragndrop_placeholder")));
        QVERIFY(app->addTextModuleAndEditIt());
        endStep(*app, QStringLiteral("walk_road_04b_builder"));

        // In the text, the reader's first name from the text's menu of fields (the file's
        // column), then an unsubscribe link from the same menu.
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->call({{QStringLiteral("hover"), QStringLiteral("CKEditorMenu.fields")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        QVERIFY(!app->waitShown(FirstNameField).isEmpty());
        app->grab(QStringLiteral("walk_road_04b1_fields_menu"), QStringLiteral("CKEditorFieldsMenu"));
        QVERIFY(app->click(FirstNameField));
        QVERIFY(app->waitGone(QStringLiteral("CKEditorContextMenu")));
        endStep(*app, QStringLiteral("walk_road_04b1_merge_tag"));
        QVERIFY(app->clickInPageUntilShown(QStringLiteral("editorWebview"), QStringLiteral("iframe"),
                                           QStringLiteral("CKEditorContextMenu"), QStringLiteral("right")));
        QVERIFY(app->click(QStringLiteral("CKEditorMenu.insertUnsubscribe")));
        QVERIFY(!app->waitShown(QStringLiteral("linkEditorPanel")).isEmpty());
        // The first unsubscribe link of the message asks how readers leave: on the
        // service's own page.
        if (!app->waitShown(QStringLiteral("linkChoicePopin"), 3000).isEmpty()) {
            QVERIFY(app->click(QStringLiteral("linkChoiceService")));
            QVERIFY(app->waitEnabled(QStringLiteral("linkChoiceValidate")));
            app->grab(QStringLiteral("walk_road_04b2_unsubscribe_choice"));
            QVERIFY(app->click(QStringLiteral("linkChoiceValidate")));
            QVERIFY(app->waitGone(QStringLiteral("linkChoicePopin")));
        }
        app->grab(QStringLiteral("walk_road_04b2_unsubscribe_editor"));
        QVERIFY(app->waitEnabled(QStringLiteral("linkConfirmButton")));
        QVERIFY(app->click(QStringLiteral("linkConfirmButton")));
        QVERIFY(app->waitGone(QStringLiteral("linkEditorPanel")));
        // The editor paints the link.
        walk::pause(500);
        endStep(*app, QStringLiteral("walk_road_04b3_unsubscribe_link"));

        // The builder left for the text version, which follows the message.
        QVERIFY(app->click(QStringLiteral("panelsBackButt")));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.textA"), QStringLiteral("textEditorTextView")));
        QTRY_VERIFY_WITH_TIMEOUT(filesHolding(QStringLiteral("Content.txt"), "Unsubscribe"), walk::waitMs());
        // The stored message holds the merge tag and, besides the footer's, the unsubscribe
        // link of the text; the text version, made from it once it was stored, holds them
        // with the modules' text.
        const QByteArray message = campaignFile(QStringLiteral("Content.html"));
        QVERIFY(message.contains(FirstNameTag));
        QCOMPARE(message.count("\xc2\xa4Type\xc2\xa4:\xc2\xa4UNSUBSCRIBEREAL\xc2\xa4"), 2);
        const QByteArray text = campaignFile(QStringLiteral("Content.txt"));
        QVERIFY2(text.contains(FirstNameTag) && text.contains("Write your text here"), text.constData());
        QCOMPARE(text.count("\"Type\":\"UNSUBSCRIBEREAL\""), 2);
        endStep(*app, QStringLiteral("walk_road_04c_text_version"));

        // The links page lists the web copy's link and both unsubscribe links; then the
        // test-and-send page.
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.linksA"), QStringLiteral("linksTestAll")));
        QCOMPARE(app->waitShown(QStringLiteral("linksTableHtml")).value(QStringLiteral("items")).toArray().size(), 3);
        endStep(*app, QStringLiteral("walk_road_04d_links"));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")));
        QVERIFY(app->waitEnabled(QStringLiteral("campaignSenderButt")));
        endStep(*app, QStringLiteral("walk_road_05a_test_and_send"));

        // A test to two testers: the service receives a document for each subject, each to
        // both testers.
        addTester(*app, QStringLiteral("proof@atelier.example"));
        addTester(*app, QStringLiteral("editor@atelier.example"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(app->waitShown(QStringLiteral("testRealTable")).value(QStringLiteral("items")).toArray().size(), 2);
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        confirmTheTest(*app, QStringLiteral("walk_road_05b"));
        if (QTest::currentTestFailed())
            return;
        const QStringList tests =
            m_service->queryRows("SELECT kind || ':' || recipient_count FROM routing_sends WHERE kind = 0");
        QVERIFY2(tests == (QStringList{QStringLiteral("0:2"), QStringLiteral("0:2")}), qPrintable(tests.join(u',')));
        endStep(*app, QStringLiteral("walk_road_05b_test_sent"));

        // The campaign sent: its two test groups and the rest, which waits for the winner.
        // Its links as they go out.
        LinkIdentifiers sentLinks = linkIdentifiers();
        QVERIFY(!sentLinks.rows.isEmpty() && !sentLinks.documents.isEmpty());
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("SendConfirmationPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_road_06a_send_confirmation"));
        QVERIFY(app->click(QStringLiteral("sendConfirmationOk")));
        QVERIFY(app->waitGone(QStringLiteral("SendConfirmationPopinController")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app->grab(QStringLiteral("walk_road_06b_sent"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignsTable")).isEmpty());
        const QStringList sends = m_service->queryRows(
            "SELECT kind || ':' || recipient_count FROM routing_sends WHERE kind != 0 ORDER BY kind, recipient_count");
        QVERIFY2(sends == (QStringList{"1:8000", "3:1000", "3:1000"}), qPrintable(sends.join(u',')));
        endStep(*app, QStringLiteral("walk_road_06b_sent"));
        // The message and text version as they went out, for the return after signing in again.
        const QByteArray sentMessage = campaignFile(QStringLiteral("Content.html"));
        const QByteArray sentText = campaignFile(QStringLiteral("Content.txt"));
        QVERIFY(sentMessage.contains(FirstNameTag) && sentText.contains(FirstNameTag));
        compareLinkIdentifiers(sentLinks, QStringLiteral("the send"));
        // The service's clock runs on: the groups finish, a day later the winner is picked
        // by its opens and the rest goes with it.
        const auto states = [this] {
            return m_service->queryRows("SELECT kind || ':' || state FROM routing_sends WHERE kind != 0 ORDER BY kind");
        };
        const QStringList finished{"1:FINISH", "3:FINISH", "3:FINISH"};
        // The task area tells the person the rest went out to its readers, for a moment
        // only: the notice is looked for from the first move of the clock on, since it
        // may come and go before the service's rows are read finished.
        const QString restSent = QStringLiteral("The campaign \u201c%1\u201d was sent to 8,000").arg(CampaignName);
        bool restNoticed = false;
        const auto lookForTheRestNotice = [&](int idleMs) {
            QElapsedTimer looking;
            looking.start();
            while (!restNoticed && looking.elapsed() < walk::scaled(idleMs)) {
                restNoticed = app->call({{QStringLiteral("find"), QStringLiteral("taskAreaNoticeCaption")}})
                                  .value(QStringLiteral("text"))
                                  .toString()
                                  .contains(restSent);
                QTest::qWait(100);
            }
        };
        QElapsedTimer following;
        following.start();
        while (states() != finished && following.elapsed() < 2 * walk::waitMs()) {
            QVERIFY(walk::postStandIn(QStringLiteral("standin/routing/clock"), {{"advanceSeconds", 6 * 3600}}));
            lookForTheRestNotice(1000);
            if (restNoticed)
                walk::pause(1000);
        }
        QVERIFY2(states() == finished, qPrintable(states().join(u',')));
        QCOMPARE(m_service->queryRows("SELECT count(*) FROM routing_splits WHERE ifnull(winner, '') != ''"),
                 QStringList{"1"});
        compareLinkIdentifiers(sentLinks, QStringLiteral("the split test's rest"));
        lookForTheRestNotice(60'000);
        if (!restNoticed) {
            app->grab(QStringLiteral("walk_road_failed_rest_notice"));
            QFAIL("the task area does not tell that the rest was sent");
        }
        endStep(*app, QStringLiteral("walk_road_06c_split_finished"));

        // The readers' events, announced by the service on the send that went to the rest
        // once the report counts the campaign's readers (the application took its sends
        // in): one opens twice on a computer with Outlook and clicks, one opens on a phone
        // with Gmail, one opens with Apple Mail and unsubscribes, one bounces.
        const QStringList rest =
            m_service
                ->queryRows(
                    "SELECT send_id || '|' || campaign_id || '|' || account_id FROM routing_sends WHERE kind = 1")
                .value(0)
                .split(u'|');
        QCOMPARE(rest.size(), 3);
        const QString &restSend = rest.at(0), &campaign = rest.at(1), &account = rest.at(2);
        openReportOnItsReaders(*app);
        if (QTest::currentTestFailed())
            return;
        const QList<walk::SendReader> readers = walk::readersOfSend(account, campaign, restSend, 4);
        QCOMPARE(readers.size(), 4);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto at = [&now](int minutes) {
            return now.addSecs(60 * minutes).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        };
        const QJsonObject outlook{{"operatingsystem", "Windows 10"}, {"browser", "Outlook 2019"}};
        const QJsonObject gmail{{"operatingsystem", "iOS 17"}, {"browser", "Mobile Safari"}, {"application", "Gmail"}};
        const QJsonObject appleMail{{"operatingsystem", "macOS"}, {"browser", "Apple Mail"}};
        const QJsonArray events{readerEvent(readers[0], ServiceOpen, at(1), outlook),
                                readerEvent(readers[0], ServiceOpen, at(30), outlook),
                                readerEvent(readers[0], ServiceClick, at(31), outlook),
                                readerEvent(readers[1], ServiceOpen, at(5), gmail),
                                readerEvent(readers[2], ServiceOpen, at(8), appleMail),
                                readerEvent(readers[2], ServiceUnsubscribe, at(9), appleMail),
                                readerEvent(readers[3], ServiceBounce, at(2), {{"kindinfo", "2"}})};
        QVERIFY(walk::postStandIn(QStringLiteral("standin/events/changes"),
                                  {{"AccountID", account}, {"Changes", QJsonObject{{restSend, events}}}}));
        // The report's refresh lights; clicked, the report counts them: three readers
        // opened it, two clicked (the unsubscribe link is a link), one bounced, one left;
        // two of three read on a computer.
        if (!refreshUntil(*app, QStringLiteral("reportOpenText"), QStringLiteral("3 recipients opened it"))) {
            app->grab(QStringLiteral("walk_road_failed_events"));
            QFAIL("the readers' events do not reach the report");
        }
        QVERIFY(app->waitText(QStringLiteral("reportClickText"), QStringLiteral("2 recipients clicked")));
        QVERIFY(app->waitText(QStringLiteral("reportBounceText"), QStringLiteral("1 bounce")));
        QVERIFY(app->waitText(QStringLiteral("reportAbuseUnsubscribeText"),
                              QStringLiteral("1 unsubscription or complaint")));
        QVERIFY(app->waitText(QStringLiteral("reportDesktopPercentage"), QStringLiteral("67%")));
        QVERIFY(app->waitText(QStringLiteral("reportMobilePercentage"), QStringLiteral("33%")));
        compareLinkIdentifiers(sentLinks, QStringLiteral("the readers' events"));
        endStep(*app, QStringLiteral("walk_road_07a_report_home"));

        // The openers, from the opens' details: the recipients tab narrowed to them.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportOpenDetails"), QStringLiteral("reportRecipientsGrid")));
        QVERIFY(app->waitText(QStringLiteral("reportRecipientsCount"), QStringLiteral("3 of 10,000 recipients")));
        QStringList openers;
        for (const QJsonValue& row :
             app->waitShown(QStringLiteral("reportRecipientsGrid")).value(QStringLiteral("items")).toArray())
            openers << row.toString();
        openers.sort();
        QStringList expectedOpeners{readers[0].address, readers[1].address, readers[2].address};
        expectedOpeners.sort();
        QCOMPARE(openers, expectedOpeners);
        endStep(*app, QStringLiteral("walk_road_07b_openers"));

        // The technologies: a mail client per reader who opened it.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportTabTechnology"), QStringLiteral("technologyTable")));
        QVERIFY(app->waitText(QStringLiteral("technologyDevicesFirstPercentage"), QStringLiteral("67%")));
        QStringList clients;
        for (const QJsonValue& row :
             app->waitShown(QStringLiteral("technologyTable")).value(QStringLiteral("items")).toArray())
            clients << row.toString();
        clients.sort();
        QCOMPARE(clients,
                 (QStringList{QStringLiteral("Apple Mail"), QStringLiteral("Gmail"), QStringLiteral("Outlook")}));
        endStep(*app, QStringLiteral("walk_road_07c_technologies"));

        // The blacklists: the reader who left is among the default blacklist's
        // unsubscribers, the one whose address bounced in the bounce list.
        app->call({{QStringLiteral("home"), true}});
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut4"), QStringLiteral("blacklistsTable")));
        QVERIFY(app->waitText(QStringLiteral("blacklistName1"), QStringLiteral("Default blacklist")));
        QVERIFY(app->waitText(QStringLiteral("blacklistCount1"), QStringLiteral("1")));
        QVERIFY(app->clickUntilShown(QStringLiteral("blacklistName1"), QStringLiteral("unsubscribersGrid")));
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QCOMPARE(app->waitShown(QStringLiteral("unsubscribersGrid")).value(QStringLiteral("items")).toArray().size(),
                 1);
        QVERIFY(showsEntry(*app, QStringLiteral("unsubscribersGrid"), readers[2].address));
        endStep(*app, QStringLiteral("walk_road_07d_unsubscriber"));
        QVERIFY(app->clickUntilShown(QStringLiteral("entriesBack"), QStringLiteral("blacklistsTable")));
        QVERIFY(app->waitText(QStringLiteral("blacklistName0"), QStringLiteral("Bounces")));
        QVERIFY(app->clickUntilShown(QStringLiteral("blacklistName0"), QStringLiteral("bouncesGrid")));
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QCOMPARE(app->waitShown(QStringLiteral("bouncesGrid")).value(QStringLiteral("items")).toArray().size(), 1);
        QVERIFY(showsEntry(*app, QStringLiteral("bouncesGrid"), readers[3].address));
        endStep(*app, QStringLiteral("walk_road_07e_bounce"));

        // The report exported as a PDF from its popin, saved through its dialog in a
        // folder of the person's; the file is a PDF whose first page draws.
        openReport(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->waitText(QStringLiteral("reportOpenText"), QStringLiteral("3 recipients opened it")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportGenerateButton"),
                                     QStringLiteral("StatExportEmailPdfPopinController")));
        app->grab(QStringLiteral("walk_road_07f_export_popin"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("reportExportFileDialog")).isEmpty());
        QTemporaryDir exports;
        const QString pdf = exports.filePath(QStringLiteral("weekly-letter-report"));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), pdf));
        app->grab(QStringLiteral("walk_road_07g_pdf_dialog"));
        QVERIFY(app->click(QStringLiteral("reportExportFileDialogAccept")));
        QVERIFY(app->waitGone(QStringLiteral("StatExportEmailPdfPopinController")));
        // The dialog gave the name its suffix.
        QFile saved(pdf + QStringLiteral(".pdf"));
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(saved.fileName()));
        QCOMPARE(saved.read(5), QByteArray("%PDF-"));
        QVERIFY(renderFirstPage(saved.fileName(), QStringLiteral("walk_road_07h_pdf_page1")));
        compareLinkIdentifiers(sentLinks, QStringLiteral("the report's export"));
        endStep(*app, QStringLiteral("walk_road_07h_pdf_exported"));

        // Home; signed out and in again: the list, its filter and the campaign are there.
        app->call({{QStringLiteral("home"), true}});
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        signIn(*app, false);
        QVERIFY(campaignNames(*app).contains(CampaignName));
        app->call({{QStringLiteral("home"), true}});
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut0"), QStringLiteral("listsTable")));
        QVERIFY(
            app->waitShown(QStringLiteral("listsTable")).value(QStringLiteral("items")).toArray().contains(ListName));
        compareLinkIdentifiers(sentLinks, QStringLiteral("signing in again"));
        endStep(*app, QStringLiteral("walk_road_08a_signed_in_again"));

        // The campaign from the campaigns table: sent, it opens on its report (the row of a
        // sent split campaign offers no edition of its message); the message it keeps is
        // the one that went out, with its merge tag and unsubscribe links, and so is its
        // text version.
        app->call({{QStringLiteral("home"), true}});
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")));
        bool reopened = false;
        QElapsedTimer reopening;
        reopening.start();
        while (!reopened && reopening.elapsed() < walk::waitMs()) {
            app->call({{QStringLiteral("clickCell"), QStringLiteral("campaignsTable")},
                       {QStringLiteral("text"), CampaignName}});
            reopened = !app->waitShown(QStringLiteral("CampaignReportViewController"), 3000).isEmpty();
        }
        QVERIFY(reopened);
        const QByteArray kept = campaignFile(QStringLiteral("Content.html"));
        QCOMPARE(shownText(kept), shownText(sentMessage));
        QCOMPARE(linkKinds(kept), linkKinds(sentMessage));
        QCOMPARE(shownText(campaignFile(QStringLiteral("Content.txt"))), shownText(sentText));
        compareLinkIdentifiers(sentLinks, QStringLiteral("the campaign reopened on its report"));
        endStep(*app, QStringLiteral("walk_road_08b_campaign_reopened"));

        // Home's list of campaigns opens it on a double click; its recipients page loads
        // its 10,000 recipients in the background, and the person goes on to its message
        // while they load (the menu leads back to the recipients until they are in): the
        // application answers all the while.
        app->call({{QStringLiteral("home"), true}});
        reopened = false;
        reopening.restart();
        while (!reopened && reopening.elapsed() < walk::waitMs()) {
            app->call({{QStringLiteral("clickCell"), QStringLiteral("homeCampaignsTable")},
                       {QStringLiteral("text"), CampaignName},
                       {QStringLiteral("double"), true}});
            reopened = !app->waitShown(QStringLiteral("campaignPage.recipients"), 3000).isEmpty();
        }
        QVERIFY(reopened);
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.recipients"),
                                     QStringLiteral("CampaignRecipientsViewController")));
        app->grab(QStringLiteral("walk_road_08c_recipients_reopened"));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.messageA"), QStringLiteral("campaignPage.htmlA")));
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.htmlA"), QStringLiteral("builderWebView")));
        compareLinkIdentifiers(sentLinks, QStringLiteral("the message reopened"));
        endStep(*app, QStringLiteral("walk_road_08d_message_reopened"));

        // Quit from the user menu, with the campaign open on its message: the screens
        // finish, the session closes and nothing is left for the quit to wait out.
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("quit")));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitFinished());
        QCOMPARE(app->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app->exitCode(), 0);
        const QByteArray log = app->output();
        for (const char* late :
             {"Tasks are still running", "Campaigns are still being saved", "did not finish within"}) {
            if (log.contains(late)) {
                qWarning().noquote() << log.right(12000);
                QFAIL(late);
            }
        }
        // What is stored has not moved.
        QCOMPARE(shownText(campaignFile(QStringLiteral("Content.html"))), shownText(sentMessage));
        compareLinkIdentifiers(sentLinks, QStringLiteral("quitting"));
        qInfo().noquote() << "walk_road_08e_quit" << m_step.elapsed() << "ms";
    }
};

QTEST_MAIN(MainRoadWalkTest)
#include "tst_MainRoadWalk.moc"
