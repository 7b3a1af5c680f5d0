// The quick HTML editor over a real campaign of a temporary account, with the real
// editing page and the editor unpacked from the built archive: the page's requests open
// the link, image, properties and erase sheets, whose results reach the document, the
// Link and Object rows and the image files; nothing is written before the page is
// ready nor while the campaign is not being edited. The document edits themselves are
// checked on HTML text, without a page.
#include "BuilderTestCampaign.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "ui/campaign/quickhtml/HTMLEraseSheetWindowController.h"
#include "ui/campaign/quickhtml/HTMLImageWindowController.h"
#include "ui/campaign/quickhtml/HTMLLinkWindowController.h"
#include "ui/campaign/quickhtml/HTMLPropertiesSheet.h"
#include "ui/campaign/quickhtml/QuickHTMLViewController.h"
#include "ui/campaign/quickhtml/QuickHtmlDocument.h"
#include "ui/campaign/quickhtml/QuickHtmlEditorModel.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/WebBridge.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Exercises the quick HTML editor in two ways: QuickHtmlDocument directly on HTML text, and the
// controller with its web page loaded. In the second, a request logged by the page opens a sheet,
// closing the sheet changes the document and emits documentEdited, and the Link and Object rows
// are then written on the campaign's queue. The message's file is written on leaving the page,
// which ends with the recorded signal. Page and queue both work asynchronously, so each step has a
// helper that waits for it, up to kPageWait for the loading of the editing page.
constexpr int kPageWait = 60000;

// bodyAttributes must start with a space, since it comes straight after the tag's name. The
// two-argument arg fills both places in one pass, so a %1 inside the body is left as it is.
QString page(const QString& body, const QString& bodyAttributes = {})
{
    return QStringLiteral("<html><head><title></title></head><body%1>%2</body></html>").arg(bodyAttributes, body);
}

} // namespace

class tst_QuickHtmlEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    // Holds the page's view as a child, which is why cleanup lets go of the page before the
    // window.
    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<QuickHTMLViewController> m_page;

    QString standardFile() const { return m_campaign->htmlStandardFilePath(*m_campaign->sendA()); }
    // To be called before open, which shows what the file holds. The file is closed on return, so
    // the text is on disk by then. A failed QVERIFY leaves this helper but not the test that
    // called it.
    void writeStandardFile(const QString& html)
    {
        QDir().mkpath(QFileInfo(standardFile()).absolutePath());
        QFile file(standardFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    }
    // An unreadable file gives an empty text, which the comparisons with a stored message do not
    // match.
    QString readStandardFile() const
    {
        QFile file(standardFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Reads the database on the test's own thread, so it is called outside the scopes where
    // GuiThreadStatementsFail is in force.
    QList<std::shared_ptr<CampaignLinkEntity>> linkRows() const
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        m_campaign->repository()->linkEntitiesWhereContentID(m_campaign->sendAhtmlContent()->ID().toString(), rows);
        return rows;
    }

    // The Link and Object rows are written on the campaign's queue: what was asked for is
    // on disk once none of its writes is pending.
    bool rowsWritten() const
    {
        // Pending writes are counted by send, so those of another message would not hold this up.
        const QString sendID = m_campaign->sendA()->ID().toString();
        return QTest::qWaitFor([&] { return !m_campaign->messageWrites().isPending(sendID); }, 30000);
    }

    // The page made and shown; with `waitReady`, once the editing page is ready and the
    // send's file is in it.
    void open(bool waitReady = true)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1000, 700);
        m_page = std::make_shared<QuickHTMLViewController>(nullptr, m_campaign, nullptr, true);
        m_page->view()->setParent(m_window.get());
        m_page->view()->setGeometry(0, 0, 1000, 700);
        m_window->show();
        // The spy exists before the page appears, so a signal sent during viewDidAppear is counted
        // too.
        QSignalSpy shown(m_page.get(), &QuickHTMLViewController::contentShown);
        m_page->viewDidAppear();
        // wait() sees only signals still to come, hence the look at the count first. Without this
        // step the caller gets a page that may still be loading.
        if (waitReady)
            QVERIFY(shown.count() > 0 || shown.wait(kPageWait));
    }
    // The text as the editor holds it now, which can differ from the message's file until the page
    // is left.
    QString documentText() { return builderpage::call(*m_page->bridge(), QStringLiteral("getTheData")).toString(); }
    void setDocument(const QString& html)
    {
        // The HTML goes over as an argument and not as script text, so its quotes need no escaping
        // here.
        builderpage::call(*m_page->bridge(), QStringLiteral("setTheData"), {html});
        waitIdle();
    }
    // The editor shows the last text it was given.
    void waitIdle()
    {
        // Text set a moment ago may not be in the editor yet; reading or marking before it is idle
        // could touch the previous document.
        QTRY_VERIFY_WITH_TIMEOUT(builderpage::call(*m_page->bridge(), QStringLiteral("isIdle")).toBool(), 30000);
    }
    // The page's own request, sent from the page as it sends it.
    void request(const QString& text)
    {
        // The text goes between double quotes as it is, so it must hold no quote or backslash.
        // runJavaScript returns before the page has acted on it.
        m_page->webView()->page()->runJavaScript(QStringLiteral("log(%1)").arg(QStringLiteral("\"%1\"").arg(text)));
    }
    // The page's marking of a link before it asks for the link's sheet.
    void markFirstLink(const QString& id)
    {
        // The link has to be in the editor's document before the script looks for it.
        waitIdle();
        // Sets the mark and asks for the sheet in one script, both with the same id. The document
        // must hold a link, as the script takes the first one without testing it.
        m_page->webView()->page()->runJavaScript(
            QStringLiteral(
                "(function(){var e=CKEDITOR.instances.editor;var a=e.document.getElementsByTag('a').getItem(0);"
                "a.setAttribute('linkid','%1');log('linkedit %1');})()")
                .arg(id));
    }
    // Null when the time runs out or when the open sheet is of another kind; callers check it.
    template <typename Sheet> Sheet* waitSheet()
    {
        Sheet* sheet = nullptr;
        // The macro returns without a value on failure, which a function returning a pointer does
        // not allow, so it stands in a lambda of its own. The doubled parentheses mark the
        // assignment as meant.
        [&] { QTRY_VERIFY_WITH_TIMEOUT((sheet = qobject_cast<Sheet*>(m_page->currentSheet())), 30000); }();
        return sheet;
    }
    // Runs the sheet's closing and waits for its result to be in the document.
    template <typename Close> void closeAndWait(Close close)
    {
        // Made before the sheet closes, because the edit may reach the document during the call.
        // This serves a cancel too: taking a mark or an added image out is also an edit.
        QSignalSpy edited(m_page.get(), &QuickHTMLViewController::documentEdited);
        close();
        QVERIFY(edited.count() > 0 || edited.wait(30000));
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        // Lets the link entity travel as a signal argument through Qt's meta-type system, as
        // queued signals and spies need.
        qRegisterMetaType<std::shared_ptr<CampaignLinkEntity>>();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("QuickHtmlTest"));
        m_campaign = m_fixture->campaign();
        QVERIFY(m_campaign);
        m_campaign->sendAhtmlContent()->setEditorUsed(1);
        // State 0 is a campaign in edition; the read-only test sets 2 instead.
        m_campaign->metadata()->setState(0);
        const QString support = FileSystem::supportDirectory();
        // The editing page needs the editor's files on disk, so they are unpacked before a test
        // can open it.
        QVERIFY(RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), support));
    }
    void cleanup()
    {
        // From the user to the used: page, window, campaign, then the fixture that the campaign
        // came from.
        m_page.reset();
        m_window.reset();
        m_campaign.reset();
        m_fixture.reset();
    }

    // --- Document edits, on HTML text ---------------------------------------------------

    void identifiersOutsideThePatternAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        // Pasted between quotes in an XPath condition, this text would close them and make the
        // condition true for any element.
        QTest::newRow("quote") << QStringLiteral("x' or '1'='1");
        // Pasted into a condition without quotes, this one would end it and add a second path, to
        // the body.
        QTest::newRow("bracket") << QStringLiteral("a]|//body[");
        QTest::newRow("empty") << QString();
        // One more than 64 characters, though each of them is allowed.
        QTest::newRow("too long") << QString(65, u'a');
    }
    void identifiersOutsideThePatternAreRefused()
    {
        QFETCH(QString, id);
        // The page does hold a link and an image with an id, so a miss in the checks below comes
        // from the id asked for.
        const QString html = page(QStringLiteral("<a linkid=\"a\" href=\"x\">a</a><img imgid=\"a\" src=\"i.png\">"));
        QVERIFY(!QuickHtmlDocument::findLink(html, id));
        QVERIFY(!QuickHtmlDocument::findImage(html, id));
        // Counterpart of the refusals: on the same page a plain id is found.
        QVERIFY(QuickHtmlDocument::findLink(html, QStringLiteral("a")));
    }

    void imageResultsReachTheElement_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // The expected pieces are looked for as continuous text, so "<a href=...><img" also proves
        // that nothing stands between the link and its image.
        QTest::newRow("link wraps a free image")
            << QStringLiteral("<p><img imgid=\"i1\" src=\"a.png\" title=\"Old\"></p>")
            << QStringLiteral("https://x.example/") << QStringLiteral("New")
            << QStringList{QStringLiteral("<a href=\"https://x.example/\"><img"), QStringLiteral("title=\"New\"")}
            << QStringList{QStringLiteral("imgid")};
        // With an empty title the attribute goes altogether instead of staying as title="".
        QTest::newRow("empty link drops the address, keeps the link element")
            << QStringLiteral(
                   "<p><a href=\"https://x.example/\"><img imgid=\"i1\" src=\"a.png\" title=\"Old\"></a></p>")
            << QStringLiteral("") << QStringLiteral("") << QStringList{QStringLiteral("<a><img")}
            << QStringList{QStringLiteral("href="), QStringLiteral("title=")};
    }
    void imageResultsReachTheElement()
    {
        QFETCH(QString, body);
        QFETCH(QString, href);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const auto found = QuickHtmlDocument::findImage(page(body), QStringLiteral("i1"));
        QVERIFY(found);
        // Starts from what was read off the element and changes a few values, as the image sheet
        // would do.
        ImageEditorData data = found->data;
        data.href = href;
        data.title = title;
        // An optional value: reset means that no width is given, which differs from a width of
        // zero.
        data.width.reset();
        data.marginTop = QStringLiteral("4px");
        QString xpath;
        // Works on the text it is given and returns a new one, or nothing if it fails. The place
        // of the image comes back through xpath.
        const auto changed = QuickHtmlDocument::finishImage(page(body), data, false, false, &xpath);
        QVERIFY(changed);
        for (const QString& part : expected)
            QVERIFY2(changed->contains(part), qPrintable(*changed));
        for (const QString& part : absent)
            QVERIFY2(!changed->contains(part), qPrintable(*changed));
        // The spaces around the colon are part of the text written, so the check needs them too.
        QVERIFY(changed->contains(QStringLiteral("margin-top : 4px;")));
        // The path ends on the image even where a link has been put around it.
        QVERIFY(xpath.endsWith(QStringLiteral("/img[1]")));
    }

    // --- With the real editing page ------------------------------------------------------

    void theSendsFileIsShownWithoutBeingWritten()
    {
        const QString stored = page(QStringLiteral("<p>Spring <a href=\"https://shop.example/\">sale</a></p>"));
        writeStandardFile(stored);
        {
            // The page's fields are read on the campaign's queue.
            const GuiThreadStatementsFail check;
            // The whole loading runs under the check above, so no statement of the page may run on
            // the window's thread.
            open();
            QVERIFY(documentText().contains(QStringLiteral("https://shop.example/")));
            // Showing a message must not save it: the editor may write the same content in another
            // form.
            QCOMPARE(readStandardFile(), stored);
            QVERIFY(!m_page->isReadOnly());
            QTest::qWait(300);
            grabScreen(m_page->view(), QStringLiteral("quick_html_editor"));
        }
        // Nor does showing it make rows for the links it finds.
        QVERIFY(linkRows().isEmpty());
        {
            // Leaving records the message and its links on the queue, once the database lets it.
            const GuiThreadStatementsFail check;
            // With the queue held, the write asked for on leaving can be seen waiting.
            HeldDatabaseQueue held(m_campaign->repository()->databaseQueue());
            QSignalSpy done(m_page.get(), &QuickHTMLViewController::recorded);
            // Must return although the database is held; the recording goes on after it.
            m_page->viewWillDisappear();
            const QString sendID = m_campaign->sendA()->ID().toString();
            QTRY_VERIFY_WITH_TIMEOUT(m_campaign->messageWrites().isPending(sendID), 30000);
            QVERIFY(done.isEmpty());
            // The file waits as well: it still has its old content while the rows cannot be
            // written.
            QCOMPARE(readStandardFile(), stored);
            // The checks just made mean something only if the queue was still held by then.
            QVERIFY(!held.outwaited());
            held.release();
            QVERIFY(done.count() > 0 || done.wait(30000));
            // The signal's argument tells whether the recording succeeded.
            QCOMPARE(done.first().first().toBool(), true);
        }
        // The one link of the message got its row from leaving the page, as there was none before.
        QCOMPARE(linkRows().size(), 1);
        QCOMPARE(linkRows().first()->URL(), QStringLiteral("https://shop.example/"));
    }

    // A message stored before its scripts were left out, or given to the editor: the
    // sanitiser takes out what would run, the message's own marks stay.
    void aStoredMessageRunsNothingInTheEditor()
    {
        // Holds the several ways for a message to run code or load a page: event attributes, a
        // javascript: address, a script element and a frame. Next to them stand marks that must
        // survive.
        writeStandardFile(page(
            QStringLiteral("<p onclick=\"steal()\">Spring <a href=\"javascript:steal()\">win</a> "
                           "<a href=\"{$UNSUBSCRIBEREAL}\">leave</a> <a href=\"about:{$WEBCOPY}\">online</a></p>"
                           "<img src=\"https://cdn.example/a.png\" onerror=\"steal()\" qvsrc=\"file:///x/a.png\">"
                           "<script>steal()</script><iframe src=\"https://evil.example/\"></iframe>"
                           "<span class=\"FieldTag\" "
                           "qvtag=\"[[{\u00a4Field\u00a4:{\u00a4Caption\u00a4:\u00a4Town\u00a4}}]]\">Town</span>")));
        open();
        const QString shown = documentText();
        // The word steal occurs in both event attributes, the link's address and the script, so
        // finding it once more would betray any of the four. Case is ignored because HTML names
        // may be written either way.
        for (const char* part : {"steal", "<script", "<iframe", "javascript:", "evil.example"})
            QVERIFY2(!shown.contains(QLatin1String(part), Qt::CaseInsensitive),
                     qPrintable(QLatin1String(part) + u'\n' + shown));
        // ">win<" shows that the link's text stays although its address is dropped.
        for (const char* part :
             {"https://cdn.example/a.png", "qvsrc=", "qvtag=", "{$UNSUBSCRIBEREAL}", "about:{$WEBCOPY}", ">win<"})
            QVERIFY2(shown.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + u'\n' + shown));
        // The second way in: a text given to the running editor passes the same filter as one read
        // from the file.
        setDocument(QStringLiteral("<html><body><img src=\"x.png\" onerror=\"steal()\"><p>typed</p></body></html>"));
        QVERIFY2(!documentText().contains(QLatin1String("steal")), qPrintable(documentText()));
        QVERIFY(documentText().contains(QLatin1String("typed")));
    }

    void leavingBeforeReadyWritesNothing()
    {
        const QString stored = page(QStringLiteral("<p><a href=\"https://kept.example/\">kept</a></p>"));
        writeStandardFile(stored);
        // Recorded through the campaign so that link rows exist beforehand; otherwise there would
        // be nothing to lose.
        QVERIFY(
            m_campaign->recordHTMLClassicFileForSend(*m_campaign->sendA(), stored, *m_campaign->sendAhtmlContent()));
        // Read back rather than compared with stored, since recording may write the text in
        // another form.
        const QString recorded = readStandardFile();
        const int rows = linkRows().size();
        QVERIFY(rows > 0);
        // Does not wait, so the page is left while the editor still loads; the next check makes
        // sure of that.
        open(false);
        QVERIFY(!m_page->instanceReady());
        QSignalSpy done(m_page.get(), &QuickHTMLViewController::recorded);
        m_page->viewWillDisappear();
        bool finished = false;
        // With nothing to record the continuation must run at once: finished is read with no event
        // loop in between. A page that waited for the editor here would hold up leaving.
        m_page->disappearThen([&] { finished = true; });
        QVERIFY(finished);
        QCOMPARE(done.count(), 0);
        QCOMPARE(readStandardFile(), recorded);
        QCOMPARE(linkRows().size(), rows);
    }

    void aCampaignNotInEditionIsReadOnly()
    {
        const QString stored = page(QStringLiteral("<p><a linkid=\"l1\" href=\"https://kept.example/\">kept</a></p>"));
        writeStandardFile(stored);
        // Set before the page opens, which takes its read-only state from it.
        m_campaign->metadata()->setState(2);
        open();
        QVERIFY(m_page->isReadOnly());
        // A link that does exist and is marked: if no sheet opens, it is because of the state and
        // not for want of a link.
        request(QStringLiteral("linkedit l1"));
        QSignalSpy done(m_page.get(), &QuickHTMLViewController::recorded);
        bool finished = false;
        m_page->disappearThen([&] { finished = true; });
        QVERIFY(finished);
        // An absence cannot be waited for, and the request arrives later than the call, so it is
        // given half a second before the check.
        QTest::qWait(500);
        QVERIFY(!m_page->currentSheet());
        QCOMPARE(done.count(), 0);
        QCOMPARE(readStandardFile(), stored);
        QVERIFY(linkRows().isEmpty());
    }

    void aFieldCaptionCannotBreakThePage()
    {
        CampaignRecipientFieldEntity field;
        // Has a character for each way out of a script text: both quotes, a closing script tag, a
        // backslash, and a call that the page would take for a request.
        field.setCaption(QStringLiteral("O'Brien \"</script><script>log('utils_cmd')</script>\\"));
        field.setIndex(1);
        field.setType(0);
        field.setKind(0);
        // In the database before open, because the page receives its fields while it loads.
        QVERIFY(m_campaign->repository()->insertRecipientField(field));
        open();
        QVERIFY(m_page->instanceReady());
        QVariant caption;
        bool done = false;
        // Reads the caption back from the page's own list. The answer comes through a callback
        // once the event loop runs, hence the flag.
        m_page->webView()->page()->runJavaScript(QStringLiteral("tags[1][1]"), [&](const QVariant& value) {
            caption = value;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
        // Equal to the last character: the caption is escaped on its way in, not cut or cleaned.
        QCOMPARE(caption.toString(), field.Caption());
        // Had the caption's script run, its utils_cmd request would have opened the properties
        // sheet.
        QVERIFY(!m_page->currentSheet());
    }

    void linkSheetSetsTheAddressAndTheRow()
    {
        open();
        setDocument(page(QStringLiteral("<p>Visit <a href=\"https://old.example/\">our shop</a></p>")));
        // The page marks the link under the caret and asks for its sheet.
        QVERIFY(builderpage::call(*m_page->bridge(), QStringLiteral("isReady")).toBool());
        markFirstLink(QStringLiteral("l1"));
        auto* sheet = waitSheet<HTMLLinkWindowController>();
        QVERIFY(sheet);
        // A new row: a tracked click.
        QCOMPARE(sheet->kindMenu()->currentData().toInt(), 3);
        QVERIFY(sheet->followBox()->isChecked());
        // The row is there as soon as the sheet is open, before OK.
        QCOMPARE(linkRows().size(), 1);
        sheet->addressField()->setStringValue(QStringLiteral("https://shop.example/spring"));
        // Chosen by its value and not by its position, so the order of the menu may change.
        sheet->kindMenu()->setCurrentIndex(sheet->kindMenu()->findData(20));
        sheet->followBox()->setChecked(false);
        grabScreen(sheet, QStringLiteral("quick_html_link_sheet"));
        closeAndWait([&] { sheet->okButt(); });
        // The document is edited first; the row may still be pending when the signal comes.
        QVERIFY(rowsWritten());
        const QString html = documentText();
        QVERIFY2(html.contains(QStringLiteral("href=\"https://shop.example/spring\"")), qPrintable(html));
        // The mark served to find the link again and must not end up in the message.
        QVERIFY(!html.contains(QStringLiteral("linkid")));
        const auto rows = linkRows();
        // The row made on opening was changed in place: a second one would count the link twice.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->URL(), QStringLiteral("https://shop.example/spring"));
        QCOMPARE(rows.first()->Kind(), 20);
        // Without tracking the row has no TrackingID at all, not an empty one.
        QVERIFY(rows.first()->value(QStringLiteral("TrackingID")).isNull());

        // Cancelled, the mark goes and the row stays as it was.
        markFirstLink(QStringLiteral("l2"));
        auto* again = waitSheet<HTMLLinkWindowController>();
        QVERIFY(again && again != sheet);
        // The mark is a new one, l2, yet the sheet shows kind 20: it opened on the row saved
        // before, not on a new one, which would show 3.
        QCOMPARE(again->kindMenu()->currentData().toInt(), 20);
        again->addressField()->setStringValue(QStringLiteral("https://other.example/"));
        // Cancel changes the document as well, as the mark must go, so there is an edit to wait
        // for.
        closeAndWait([&] { again->cancelButt(); });
        QVERIFY(!documentText().contains(QStringLiteral("linkid")));
        QCOMPARE(linkRows().size(), 1);
        QCOMPARE(linkRows().first()->URL(), QStringLiteral("https://shop.example/spring"));
    }

    void aLinksSheetWaitsForItsRowWhileTheWindowGoesOn()
    {
        open();
        setDocument(page(QStringLiteral("<p>Visit <a href=\"https://old.example/\">our shop</a></p>")));
        {
            const GuiThreadStatementsFail check;
            // Held before the link is marked, so that the sheet's request for its row cannot slip
            // through.
            HeldDatabaseQueue held(m_campaign->repository()->databaseQueue());
            markFirstLink(QStringLiteral("l1"));
            const QString sendID = m_campaign->sendA()->ID().toString();
            QTRY_VERIFY_WITH_TIMEOUT(m_campaign->messageWrites().isPending(sendID), 30000);
            // The sheet opens on the row: not before it is read or made.
            QVERIFY(!m_page->currentSheet());
            QVERIFY(!held.outwaited());
            // Released before the wait for the sheet, which could not open otherwise.
            held.release();
            auto* sheet = waitSheet<HTMLLinkWindowController>();
            QVERIFY(sheet);
            sheet->addressField()->setStringValue(QStringLiteral("https://shop.example/summer"));
            // The scope of the check covers OK too: saving the row must also stay off the window's
            // thread.
            closeAndWait([&] { sheet->okButt(); });
            QVERIFY(rowsWritten());
        }
        const auto rows = linkRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->URL(), QStringLiteral("https://shop.example/summer"));
    }

    void anImageJustAddedAndCancelledIsRemoved()
    {
        open();
        setDocument(page(QStringLiteral("<p>Hello</p>")));
        // Puts an image with a mark into the document and asks for its sheet, so the element is
        // there before any file is chosen.
        QVERIFY(builderpage::call(*m_page->bridge(), QStringLiteral("insertImage")).toBool());
        auto* sheet = waitSheet<HTMLImageWindowController>();
        QVERIFY(sheet);
        // The sheet has no picture yet; the full layout comes with an import.
        QVERIFY(!sheet->isFullLayout());
        QVERIFY(documentText().contains(QStringLiteral("imgid")));
        // For an image just added, cancel removes the whole element and not just its mark, or an
        // image without a source would stay in the message.
        closeAndWait([&] { sheet->cancelButt(); });
        const QString html = documentText();
        QVERIFY2(!html.contains(QStringLiteral("<img")), qPrintable(html));
    }

    void anImportedImageIsStoredAndResized()
    {
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("photo.png"));
        // Three to two, a proportion that makes the computed sides below whole numbers.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(0x33, 0x66, 0x99));
        QVERIFY(picture.save(path, "PNG"));
        QString name;
        {
            // The image's row is read or made, the import's row made and the row saved on
            // the campaign's queue.
            const GuiThreadStatementsFail check;
            open();
            setDocument(page(QStringLiteral("<p>Hello</p>")));
            QVERIFY(builderpage::call(*m_page->bridge(), QStringLiteral("insertImage")).toBool());
            auto* sheet = waitSheet<HTMLImageWindowController>();
            QVERIFY(sheet);
            sheet->importFromFile(path);
            // The import ends on the queue; a name in lastPath is the sign that the file is
            // stored.
            QTRY_VERIFY_WITH_TIMEOUT(!sheet->lastPath().isEmpty(), 30000);
            name = sheet->lastPath();
            // The name joins an obj- part to the file's own name, so two imports of photo.png can
            // be told apart.
            QVERIFY2(name.startsWith(QStringLiteral("obj-")) && name.endsWith(QStringLiteral("-photo.png")),
                     qPrintable(name));
            // The import writes the picture in each of the three image spaces under the same name,
            // and the editor's folder keeps them apart from other images.
            for (int space : {1, 2, 3}) {
                const QString folder =
                    m_campaign->imageFolderWithSendID(m_campaign->sendA()->ID().toString(), 1, space);
                QVERIFY2(folder.contains(QStringLiteral("StandardEditor")), qPrintable(folder));
                QVERIFY2(QFileInfo::exists(folder + u'/' + name), qPrintable(folder));
            }
            QVERIFY(sheet->isFullLayout());
            QCOMPARE(sheet->widthValue(), 300);
            QCOMPARE(sheet->heightValue(), 200);
            // The other side follows the proportions: 150 * 200 / 300 = 100.
            sheet->width(150);
            QCOMPARE(sheet->heightValue(), 100);
            QCOMPARE(sheet->modifiedImage().size(), QSize(150, 100));
            // And the other way round: 50 * 300 / 200 = 75.
            sheet->height(50);
            QCOMPARE(sheet->widthValue(), 75);
            // Back to 150 by 100, the size that the document is checked for after OK.
            sheet->width(150);
            grabScreen(sheet, QStringLiteral("quick_html_image_sheet"));
            closeAndWait([&] { sheet->okButt(); });
            const QString html = documentText();
            // The document refers to the image by its bare name, without a folder.
            QVERIFY2(html.contains(QStringLiteral("src=\"%1\"").arg(name)), qPrintable(html));
            QVERIFY2(html.contains(QStringLiteral("width=\"150px\"")) &&
                         html.contains(QStringLiteral("height=\"100px\"")),
                     qPrintable(html));
            QVERIFY(rowsWritten());
        }
        // Read after the scope above has closed, as this statement runs on the test's own thread.
        const auto objects = m_campaign->repository()->objectsWhereSendID(m_campaign->sendA()->ID().toString());
        const auto stored =
            std::find_if(objects.cbegin(), objects.cend(), [&](const auto& row) { return row->URI() == name; });
        QVERIFY(stored != objects.cend());
        // The row also keeps the image's place in the document, which is known once OK has put it
        // there.
        QVERIFY((*stored)->XPath().endsWith(QStringLiteral("/img[1]")));
    }

    void aFileThatIsNotAnImageInsertsNothing()
    {
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("notes.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is text: the refusal must come from reading the
        // file, not from its name.
        file.write("not an image");
        file.close();
        open();
        setDocument(page(QStringLiteral("<p>Hello</p>")));
        QVERIFY(builderpage::call(*m_page->bridge(), QStringLiteral("insertImage")).toBool());
        auto* sheet = waitSheet<HTMLImageWindowController>();
        QVERIFY(sheet);
        // Counted with the sheet already open, since opening it may itself make a row for the
        // image.
        const auto before = m_campaign->repository()->objectsWhereSendID(m_campaign->sendA()->ID().toString()).size();
        sheet->importFromFile(path);
        // Read with no wait: a file that is no image is refused within the call, before anything
        // goes to the queue.
        QVERIFY(sheet->lastPath().isEmpty());
        QVERIFY(!sheet->errorLabel()->isHidden());
        QCOMPARE(m_campaign->repository()->objectsWhereSendID(m_campaign->sendA()->ID().toString()).size(), before);
        closeAndWait([&] { sheet->cancelButt(); });
    }

    void propertiesWriteColoursAndMargins()
    {
        open();
        setDocument(page(QStringLiteral("<p>Hello <a href=\"https://x.example/\">x</a></p>"),
                         QStringLiteral(" bgcolor=\"#FFEEDD\"")));
        request(QStringLiteral("utils_cmd"));
        auto* sheet = waitSheet<HTMLPropertiesSheet>();
        QVERIFY(sheet);
        // The colour is optional, so it is tested before it is read; a body without bgcolor would
        // leave it unset.
        QVERIFY2(sheet->initialProps().colorBackground, qPrintable(documentText()));
        QCOMPARE(*sheet->initialProps().colorBackground, QColor(0xFF, 0xEE, 0xDD));
        QCOMPARE(sheet->marginStepper(HTMLPropertiesSheet::Top)->value(), 0);
        // A picked colour goes to the selected row, so the row has to be chosen first.
        sheet->selectColourRow(HTMLPropertiesSheet::BackgroundRow);
        sheet->colorHasBeenSelected(QColor(0x33, 0x66, 0x99));
        // The background is still #336699 in the result, so this call must leave the colour just
        // picked for it alone.
        sheet->noColorHasBeenSelected();
        sheet->setMargin(HTMLPropertiesSheet::Top, 12);
        // The page set no text colour, which is why no text attribute may be written for it below.
        QVERIFY(!sheet->initialProps().colorText);
        grabScreen(sheet, QStringLiteral("quick_html_properties_sheet"));
        closeAndWait([&] { sheet->okButt(); });
        const QString html = documentText();
        QVERIFY2(html.contains(QStringLiteral("bgcolor=\"#336699\"")), qPrintable(html));
        // The stepper's plain 12 is written with its unit.
        QVERIFY2(html.contains(QStringLiteral("topmargin=\"12px\"")), qPrintable(html));
        // The leading space keeps the search to an attribute named text, not one whose name ends
        // that way.
        QVERIFY2(!html.contains(QStringLiteral(" text=")), qPrintable(html));
    }

    void erasingEmptiesThePageAndWritesOnLeaving()
    {
        const QString stored = page(QStringLiteral("<p>Old text</p>"));
        writeStandardFile(stored);
        open();
        m_page->emptyAction();
        auto* sheet = waitSheet<HTMLEraseSheetWindowController>();
        QVERIFY(sheet);
        grabScreen(sheet, QStringLiteral("quick_html_erase_sheet"));
        closeAndWait([&] { sheet->okButt(); });
        QVERIFY(!documentText().contains(QStringLiteral("Old text")));
        // Erasing touches the editor's document alone; the file keeps the old message until the
        // page is left.
        QCOMPARE(readStandardFile(), stored);
        QSignalSpy done(m_page.get(), &QuickHTMLViewController::recorded);
        m_page->viewWillDisappear();
        // The file is written in the background after leaving, so it is read once recorded has
        // come.
        QVERIFY(done.count() > 0 || done.wait(30000));
        QVERIFY(!readStandardFile().contains(QStringLiteral("Old text")));
    }
};

// Supplies main with an application and its event loop, which the widgets and the web page need.
// The moc file is included after it because the class with Q_OBJECT is declared in a source file
// and not in a header.
QTEST_MAIN(tst_QuickHtmlEditor)
#include "tst_QuickHtmlEditor.moc"
