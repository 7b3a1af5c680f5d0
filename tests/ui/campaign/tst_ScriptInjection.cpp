// Every view that shows a stored or outside message, given each well-known form of
// script injection: nothing of it runs there, and nothing that could run is in what the
// view gives back to be stored or sent. Each view reports how many payloads got through.
#include "BuilderTestCampaign.h"
#include "ContentPanelFixture.h"
#include "InjectionPayloads.h"
#include "LinksPageFixture.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "ui/campaign/codeeditor/BasicEditorModel.h"
#include "ui/campaign/codeeditor/BasicEditorViewController.h"
#include "ui/campaign/codeeditor/CodeEditorView.h"
#include "ui/campaign/quickhtml/QuickHTMLViewController.h"
#include "ui/web/WebSnapshot.h"

#include <QRegularExpression>
#include <QWebEngineView>

#include <cstdio>

using namespace injection;

namespace {

// Milliseconds, the limit of a single wait and not of a whole test. Where one wait has to cover
// the work of all the payloads, as with the pictures, it is multiplied: 5 * 60000 gives that wait
// five minutes.
constexpr int kWait = 60000;

// The payload lands in the body just after a harmless paragraph. The text put in by arg() is not
// searched for place markers again, so a "%1" inside a payload stays as it is; a second arg()
// chained here would change it. With an empty body this gives the plain message that the editor
// tests start from.
QString messageWith(const QString& body)
{
    return QStringLiteral("<html><head><title>Spring</title></head><body><p>Spring sale</p>%1</body></html>").arg(body);
}

// A resource that cannot be opened gives an empty array, the same as an empty resource.
QByteArray resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A builder document of one text module whose text block holds `fragment`.
QByteArray builderDocumentWith(const QString& fragment)
{
    // The bundled empty document is read afresh for each payload, so nothing of the payload before
    // it is carried over.
    QString html = QString::fromUtf8(resourceText(QStringLiteral(":/builder/initial.html")));
    // The identifiers are fixed because the builder test later names the text block by its own,
    // BlockIdentifierAbcdefABCDEFG, to give it new text. Changing it here means changing it there
    // too.
    const QString module = QStringLiteral("<div class=\"module\" id=\"ModuleIdentifierAbcdefABCDEF\" wizardid=\"Text\">"
                                          "<table class=\"table_niveau1\" id=\"LevelIdentifierAbcdefABCDEFG\"><tr>"
                                          "<td class=\"contenuModule\" id=\"CellIdentifierAbcdefABCDEFGH\">"
                                          "<div class=\"editContenu\" id=\"BlockIdentifierAbcdefABCDEFG\">"
                                          "<p class=\"contenu\">Spring sale</p>%1"
                                          "</div></td></tr></table></div>")
                               .arg(fragment);
    // The pattern captures the whole opening tag, whatever attributes follow the id, and \1 puts
    // it back, so the module becomes the first content of that cell. If no such cell is found,
    // replace() leaves the document as it was, without the module.
    html.replace(QRegularExpression(QStringLiteral("(<td id=\"content_global\"[^>]*>)")),
                 QStringLiteral("\\1") + module);
    return html.toUtf8();
}

} // namespace

// The listener, the reader and the payloads are made once and shared by all the tests. A view's
// test keeps its own Through: check() adds what could still run in the text given back,
// collectRan() adds what did run, and expectNoneThrough() prints the tally and judges it. Keep
// that order, since what is added after the report is not judged.
class tst_ScriptInjection : public QObject
{
    Q_OBJECT

    std::unique_ptr<RanListener> m_listener;
    // Judges text that a view gave back, while the listener tells what ran. The two are separate
    // findings: a payload may do nothing in a view and still come back in its text.
    std::unique_ptr<LeftoverReader> m_reader;
    // Built from the listener, whose ran() tells the payloads by their number; that number ties a
    // request to its payload, whatever order the requests come in.
    QList<Payload> m_payloads;

    // What `given` holds that could run, counted against `payload`.
    void check(Through& through, const Payload& payload, const QString& where, const QString& given)
    {
        // An empty answer means that nothing in the text could run. Otherwise the answer itself
        // goes into the report, beside the place it was found.
        const QString left = m_reader->leftovers(given);
        if (!left.isEmpty())
            through.left(payload, where, left);
    }
    // The payloads that ran since the view was given them, once their requests are in.
    void collectRan(Through& through)
    {
        // Requests arrive on their own time, after the view has taken the payload. Reading ran()
        // without settling first could miss the last ones and count their payloads as stopped.
        m_listener->settle();
        for (const Payload& payload : std::as_const(m_payloads))
            if (m_listener->ran().contains(payload.number))
                through.ran(payload);
    }
    // A failed QVERIFY2 returns from this helper, not from the test that called it, so the tests
    // call it last, after their views are put away.
    void expectNoneThrough(const Through& through, const QString& view)
    {
        // The report is printed when the test passes too, so the tally can be read in either case.
        const QString report = through.report(view, m_payloads.size());
        // On the test's own output: the application's log takes the messages once a
        // campaign is open.
        std::printf("%s\n", qPrintable(report));
        // Output to a pipe or a file is buffered; flushing lets the report survive a crash in a
        // later test.
        std::fflush(stdout);
        QVERIFY2(through.numbers.isEmpty(), qPrintable(report));
    }

private slots:
    // The order matters: the listener has to be listening before the payloads are made from it. A
    // failure here makes Qt Test skip the tests that follow.
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_listener = std::make_unique<RanListener>();
        QVERIFY(m_listener->listening());
        m_payloads = payloads(*m_listener);
        // The tests loop over this list, so an empty or cut-down one would let them pass with
        // little or nothing tried.
        QVERIFY(m_payloads.size() > 50);
        m_reader = std::make_unique<LeftoverReader>();
    }
    // Qt Test calls this before each test function. Without it, the payloads that ran in the bare
    // page would be counted against the next view.
    void init() { m_listener->clear(); }

    // The measure itself: in a bare page the payloads that run tell it, and the reading
    // finds what could run in each of those, so that a view where none gets through
    // proves it. (Some forms run only where other parsers read them.)
    void aBarePageRunsThePayloadsAndTheReadingFindsThem()
    {
        // One page takes the payloads in turn, each load awaited before the next, so that no
        // payload is replaced before its page has finished loading.
        QWebEnginePage bare;
        for (const Payload& payload : std::as_const(m_payloads)) {
            QSignalSpy loaded(&bare, &QWebEnginePage::loadFinished);
            bare.setHtml(messageWith(payload.markup), QUrl(QStringLiteral("http://127.0.0.1/")));
            QVERIFY(loaded.wait(kWait));
        }
        // Settled once, after the last load: the numbers tell the payloads apart, so there is no
        // need to stop after each.
        m_listener->settle();
        QStringList unread;
        // The reader is asked just about the payloads that ran here. One that this engine leaves
        // alone proves nothing about the reading and is not held against it.
        for (const Payload& payload : std::as_const(m_payloads))
            if (m_listener->ran().contains(payload.number) &&
                m_reader->leftovers(messageWith(payload.markup)).isEmpty())
                unread.append(payload.name);
        std::printf("payloads that ran in a bare page: %lld of %lld\n", qlonglong(m_listener->ran().size()),
                    qlonglong(m_payloads.size()));
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(u'\n')));
        // If the page ran nothing at all, the list of unread payloads would be empty and the check
        // above would pass. These four must have run, which shows that the listener hears what
        // runs; a name no longer in the list fails too.
        for (const char* name : {"script element", "image error handler", "svg load handler", "frame document"}) {
            const auto found = std::find_if(m_payloads.cbegin(), m_payloads.cend(),
                                            [&](const Payload& p) { return p.name == QLatin1String(name); });
            QVERIFY(found != m_payloads.cend());
            QVERIFY2(m_listener->ran().contains(found->number), name);
        }
    }

    // The content panel's rich-text editor over a module's text: the text it is given,
    // and what a paste brings, never run in it nor come back out of it.
    void theContentPanelEditorRunsAndGivesBackNone()
    {
        TemporaryHome home;
        const QString support = ContentPanelFixture::supportFolder(home.path());
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), support));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        // The host having been given something to save marks the panel as ready; the payloads wait
        // for that.
        QVERIFY(QTest::qWaitFor([&] { return !fixture.host.saved.isEmpty(); }, kWait));
        // The macro returns from this lambda on a timeout, not from the test: the failure is
        // recorded and the loop goes on.
        const auto waitLoaded = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(!fixture.call(QStringLiteral("isLoadingText")).toBool(), kWait);
        };
        Through through;
        for (const Payload& payload : std::as_const(m_payloads)) {
            fixture.call(QStringLiteral("setTheData"),
                         {payload.markup, QStringLiteral("true"), QStringLiteral("false")});
            waitLoaded();
            check(through, payload, QStringLiteral("the text given back"), fixture.editorText());
            // Back to a harmless paragraph before the paste, so that what is found afterwards came
            // from the paste and not from the text set before it.
            fixture.call(QStringLiteral("setTheData"),
                         {QStringLiteral("<p>x</p>"), QStringLiteral("true"), QStringLiteral("false")});
            waitLoaded();
            // The payload becomes part of a script's source here, so it goes in through
            // jsString(); put in raw, it would be read as code of the call and not as the text to
            // insert.
            fixture.run(QStringLiteral("CKEDITOR.instances.editor.insertHtml(%1)")
                            .arg(LeftoverReader::jsString(payload.markup)));
            check(through, payload, QStringLiteral("the text given back after a paste"), fixture.editorText());
        }
        collectRan(through);
        grabScreen(fixture.window.get(), QStringLiteral("script_injection_content_panel"));
        expectNoneThrough(through, QStringLiteral("content panel editor"));
    }

    // The builder's document: a stored document that holds the payload, and the text its
    // content panel gives it.
    void theBuilderRunsAndRecordsNone()
    {
        BuilderTestCampaign test(QStringLiteral("ScriptInjection"));
        QVERIFY(test.campaign());
        auto settings = std::make_shared<WizardSettings>(WizardSettings::forBlocksmith());
        BuilderWebView view;
        view.resize(800, 900);
        view.setSettings(settings);
        view.setCampaign(test.campaign(), test.campaign()->sendA());
        view.show();
        // The spy is made before the refresh is asked for, so a document that loads quickly is not
        // missed.
        const auto load = [&] {
            QSignalSpy loaded(&view, &BuilderWebView::documentLoaded);
            view.refreshContent();
            QVERIFY(loaded.wait(kWait));
        };
        // The document comes back through a callback, so this waits for it and hands it on as a
        // plain value.
        const auto record = [&] {
            bool done = false;
            QString html;
            view.recordCleanHTML([&](const QString& text, const Error&) {
                html = text;
                done = true;
            });
            // The macro holds a bare return, which does not compile in a lambda that returns a
            // QString; the inner lambda returns nothing and gives it a place. On a timeout the
            // failure is recorded and the text returned is empty.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(done, kWait); }();
            return html;
        };
        Through through;
        for (const Payload& payload : std::as_const(m_payloads)) {
            // The file is written before load(), so the refresh finds this payload in the stored
            // document.
            QVERIFY(test.writeWizardFile(builderDocumentWith(payload.markup)));
            load();
            check(through, payload, QStringLiteral("the recorded document"), record());
        }
        // The second pass starts from a document without a payload, loaded once. From here the
        // payloads reach the text block through the page's own call, not through the stored file.
        QVERIFY(test.writeWizardFile(builderDocumentWith(QString())));
        load();
        for (const Payload& payload : std::as_const(m_payloads)) {
            QVERIFY(builderpage::call(view.bridge(), QStringLiteral("builderSetContentHtml"),
                                      {QStringLiteral("BlockIdentifierAbcdefABCDEFG"), payload.markup})
                        .toBool());
            check(through, payload, QStringLiteral("the document recorded after its text is given"), record());
        }
        collectRan(through);
        grabScreen(&view, QStringLiteral("script_injection_builder"));
        expectNoneThrough(through, QStringLiteral("builder"));
    }

    // The quick HTML editor: the message it is given never runs in it nor comes back out.
    void theQuickHtmlEditorRunsAndGivesBackNone()
    {
        BuilderTestCampaign test(QStringLiteral("ScriptInjectionQuick"));
        const std::shared_ptr<CampaignManager> campaign = test.campaign();
        QVERIFY(campaign);
        campaign->sendAhtmlContent()->setEditorUsed(1);
        campaign->metadata()->setState(0);
        QVERIFY(
            RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), FileSystem::supportDirectory()));
        const QString file = campaign->htmlStandardFilePath(*campaign->sendA());
        QDir().mkpath(QFileInfo(file).absolutePath());
        {
            // The inner scope closes the file, which puts its text on the disk before the page is
            // made and reads it.
            QFile stored(file);
            QVERIFY(stored.open(QIODevice::WriteOnly));
            stored.write(messageWith(QString()).toUtf8());
        }
        QWidget window;
        window.resize(1000, 700);
        auto page = std::make_shared<QuickHTMLViewController>(nullptr, campaign, nullptr, true);
        page->view()->setParent(&window);
        page->view()->setGeometry(0, 0, 1000, 700);
        window.show();
        QSignalSpy shown(page.get(), &QuickHTMLViewController::contentShown);
        page->viewDidAppear();
        // wait() sees just the signals that come after it is called. If the content was shown
        // during viewDidAppear(), the count is already above zero and waiting would run to the
        // timeout.
        QVERIFY(shown.count() > 0 || shown.wait(kWait));
        Through through;
        for (const Payload& payload : std::as_const(m_payloads)) {
            builderpage::call(*page->bridge(), QStringLiteral("setTheData"), {messageWith(payload.markup)});
            // The text is read back once the editor says it is idle, so that it is not taken
            // halfway through the change.
            QTRY_VERIFY_WITH_TIMEOUT(builderpage::call(*page->bridge(), QStringLiteral("isIdle")).toBool(), kWait);
            check(through, payload, QStringLiteral("the message given back"),
                  builderpage::call(*page->bridge(), QStringLiteral("getTheData")).toString());
        }
        collectRan(through);
        grabScreen(&window, QStringLiteral("script_injection_quick_html"));
        // The payloads that ran are collected above while the page still lives; it is then closed
        // and freed before the window that holds its view.
        page->viewWillDisappear();
        page.reset();
        expectNoneThrough(through, QStringLiteral("quick HTML editor"));
    }

    // The code editor: what the person types is previewed without running, and stored
    // without what could run.
    void theCodeEditorPreviewRunsAndStoresNone()
    {
        linksfixture::LinksCampaign fixture;
        QVERIFY(fixture.valid());
        fixture.campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(fixture.campaign->recordHTMLClassicFileForSend(*fixture.campaign->sendA(), messageWith(QString()),
                                                               *fixture.campaign->sendAhtmlContent()));
        auto page = std::make_unique<BasicEditorViewController>(fixture.store, fixture.campaign, nullptr, true);
        page->view()->resize(1000, 600);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        // Saving goes through a model of the test's own on the same campaign, so what is stored
        // does not depend on when the page itself saves.
        BasicEditorModel model(fixture.campaign, true);
        Through through;
        for (const Payload& payload : std::as_const(m_payloads)) {
            // Counted before the typing, so the wait below asks for a further preview: with 3 so
            // far, it ends at the 4th.
            const qsizetype before = previews.count();
            // Selecting everything makes the insertion replace the message before it, so the
            // payloads do not pile up in the editor.
            page->editor()->selectAll();
            page->editor()->insertAtSelection(messageWith(payload.markup));
            QTRY_VERIFY_WITH_TIMEOUT(previews.count() > before, kWait);
            QVERIFY(model.save(messageWith(payload.markup)));
            // Read back from the file, since the message as stored is what counts here and not the
            // text handed to save().
            QFile stored(fixture.campaign->htmlStandardFilePath(*fixture.campaign->sendA()));
            QVERIFY(stored.open(QIODevice::ReadOnly));
            check(through, payload, QStringLiteral("the stored message"), QString::fromUtf8(stored.readAll()));
        }
        // A capture still under way could run its message after the tally is taken, so all of them
        // must end before collectRan().
        QTRY_COMPARE_WITH_TIMEOUT(WebSnapshot::activeCount(), 0, kWait);
        collectRan(through);
        grabScreen(page->view(), QStringLiteral("script_injection_code_editor"));
        page->viewWillDisappear();
        page.reset();
        expectNoneThrough(through, QStringLiteral("code editor and its preview"));
    }

    // The pictures of messages (the thumbnails of sends and of the template gallery, the
    // previews' captures): a message pictured runs nothing.
    void thePicturesOfMessagesRunNone()
    {
        TemporaryHome home;
        int pictured = 0;
        // The pictures are all asked for at once, without waiting in between. The callback counts
        // by reference, so the wait below must see them finished while the counter still exists.
        for (const Payload& payload : std::as_const(m_payloads))
            WebSnapshot::snapshotFromHtml(messageWith(payload.markup), QUrl(QStringLiteral("about:blank")),
                                          [&](const QImage&, const QImage&) { ++pictured; });
        QTRY_COMPARE_WITH_TIMEOUT(WebSnapshot::activeCount(), 0, 5 * kWait);
        // A picture that was never made would also run nothing; at least one answer per payload
        // shows that the messages were really taken up. There is no text to read back here, so
        // just what ran is judged.
        QVERIFY(pictured >= m_payloads.size());
        Through through;
        collectRan(through);
        expectNoneThrough(through, QStringLiteral("pictures of messages"));
    }
};

QTEST_MAIN(tst_ScriptInjection)
#include "tst_ScriptInjection.moc"
