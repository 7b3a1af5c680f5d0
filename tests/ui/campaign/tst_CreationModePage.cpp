// The creation mode of a send: the cleaning of imported HTML, the decoding of imported
// bytes, the local file, web page, pasted HTML, builder and code editor roads with
// their replacement question, and the bounds of the web page fetch.
#include "LinksPageFixture.h"
#include "RecordingServer.h"
#include "RefusedWrites.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignSendEntities.h"
#include "core/FilePath.h"
#include "html/Html5Document.h"
#include "ui/campaign/editmode/HtmlImportCleaner.h"
#include "ui/campaign/editmode/HtmlImportText.h"
#include "ui/campaign/editmode/MessEditModeViewController.h"
#include "ui/campaign/editmode/WebHTMLImportPopinController.h"
#include "ui/campaign/editmode/WebPageFetcher.h"
#include "ui/screen/popins/ChoicePopinController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using linksfixture::LinksCampaign;
using Road = MessEditModeModel::Road;

namespace {

// A QVERIFY that fails in a helper returns from the helper only. The failure is recorded, but the
// calling test goes on with its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes a picture that can really be decoded. The import looks at the content and not just the
// file name, as the text file named notapicture.png shows.
void writePng(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

bool acceptAll(const QString&)
{
    return true;
}

// The name a local image gets inside a message: "obj-", 22 characters of letters, digits, "_" or
// "-", then the source's own file name. Two files called pic.png in different folders therefore
// differ only in the middle part.
const QRegularExpression kObjectName(QStringLiteral("^obj-[A-Za-z0-9_-]{22}-pic\\.png$"));

} // namespace

class CreationModePageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    // Usable between init() and cleanup() only; outside them m_fixture is null.
    LinksCampaign& f() const { return *m_fixture; }

    QString standardFile() const { return f().campaign->htmlStandardFilePath(*f().campaign->sendA()); }
    QString stored() const
    {
        QFile file(standardFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    // Gathers the object rows of send A, which the repository hands out one at a time through a
    // callback.
    QList<QVariantMap> objects() const
    {
        QList<QVariantMap> rows;
        f().campaign->repository()->enumerateObjectsWhereSendID(f().campaign->sendA()->ID().toString(),
                                                                [&](const QVariantMap& row) { rows.append(row); });
        return rows;
    }
    // Gives -1 when no editor is recorded, a value that none of the tests expects or sets.
    qint64 editorUsed() const { return f().campaign->sendAhtmlContent()->EditorUsed().value_or(-1); }
    // The object's address keeps the name the same through the run, so that cleanup() removes the
    // very folder a test has filled.
    QString pageFolder() const
    {
        return FilePath::join(QDir::tempPath(), QStringLiteral("creation-%1").arg(quintptr(this)));
    }

    // Makes the appearance calls itself, in the order shown, will appear, did appear, since no
    // parent controller is there to do it. The caller owns the page and has to keep it alive while
    // it uses the page's popins.
    std::unique_ptr<MessEditModeViewController> showPage()
    {
        auto page = std::make_unique<MessEditModeViewController>(f().store, f().campaign, nullptr, true);
        page->view()->resize(960, 560);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        return page;
    }
    // Null when no popin is open or when it is of another kind, so it also serves to check that no
    // question was asked. The shared pointer keeps the popin alive through the ok() or cancel()
    // called on it, even if the page lets go of it meanwhile.
    static std::shared_ptr<ChoicePopinController> question(MessEditModeViewController& page)
    {
        return std::dynamic_pointer_cast<ChoicePopinController>(page.openPopin());
    }

private slots:
    // Each test and each data row gets a new campaign, so nothing stored by one is seen by the
    // next.
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
    }
    // Runs after a failed test too. Removing the folder does no harm in tests that never created
    // it.
    void cleanup()
    {
        m_fixture.reset();
        QDir(pageFolder()).removeRecursively();
    }

    void cleaningMakesAddressesAbsoluteAndNamesLocalImages_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("selector");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("expected");
        const QString local = QStringLiteral("file:///x/y/");
        const QString web = QStringLiteral("http://shop.example/dir/index.html");
        // A local image is split over two attributes: "qvsrc" keeps the full address to copy from,
        // and "src" takes the new object name.
        QTest::newRow("relative image") << "<img src=\"pic.png\">" << local << "img"
                                        << "qvsrc"
                                        << "file:///x/y/pic.png";
        // A backslash counts as a separator, as in pages written on Windows.
        QTest::newRow("backslash image") << "<img src=\"images\\pic.png\">" << local << "img"
                                         << "qvsrc"
                                         << "file:///x/y/images/pic.png";
        // An image with a web address stays remote: its "src" is left alone and it gets no object
        // name.
        QTest::newRow("web image keeps its address") << "<img src=\"http://cdn.example/logo.png\">" << local << "img"
                                                     << "src"
                                                     << "http://cdn.example/logo.png";
        QTest::newRow("relative link on a fetched page") << "<a href=\"page2.html\">x</a>" << web << "a"
                                                         << "href"
                                                         << "http://shop.example/dir/page2.html";
        // An empty reference resolves to the base address itself, file name included.
        QTest::newRow("empty link is the page itself") << "<a href=\"\">x</a>" << web << "a"
                                                       << "href" << web;
        // A leading slash starts again from the host, so /dir is not kept.
        QTest::newRow("area link") << "<map><area href=\"/sale\"></map>" << web << "area"
                                   << "href"
                                   << "http://shop.example/sale";
        QTest::newRow("cell background") << "<table><tr><td background=\"bg.png\">x</td></tr></table>" << web << "td"
                                         << "background"
                                         << "http://shop.example/dir/bg.png";
        QTest::newRow("relative image on a fetched page") << "<img src=\"../p.png\">" << web << "img"
                                                          << "src"
                                                          << "http://shop.example/p.png";
        // The address is resolved inside the declaration: "../" climbs out of /dir, the blank
        // becomes %20 and the quotes become single ones, so they cannot clash with the attribute's
        // own. The colour and no-repeat around it stay as written.
        QTest::newRow("style picture on a fetched page")
            << "<p style=\"color:red;background:url(&quot;../bg 1.png&quot;) no-repeat\">x</p>" << web << "p"
            << "style"
            << "color:red;background:url('http://shop.example/bg%201.png') no-repeat";
        // A data: address is already complete, so it is neither resolved nor given quotes.
        QTest::newRow("style picture with an address of its own")
            << "<p style=\"background:url(data:image/png;base64,AAAA)\">x</p>" << web << "p"
            << "style"
            << "background:url(data:image/png;base64,AAAA)";
    }
    void cleaningMakesAddressesAbsoluteAndNamesLocalImages()
    {
        QFETCH(QString, html);
        QFETCH(QString, base);
        QFETCH(QString, selector);
        QFETCH(QString, attribute);
        QFETCH(QString, expected);
        const QString cleaned = HtmlImportCleaner::clean(html, QUrl(base), acceptAll);
        // The cleaned text is parsed again and read by attribute, so the test does not depend on
        // attribute order or quoting.
        const auto document = Html5Document::parse(cleaned);
        const QList<Html5Node*> found = document->select(selector);
        // Also guards the first() below, which needs a list that is not empty.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->attribute(attribute).value_or(QStringLiteral("<none>")), expected);
        // Rows that expect a "qvsrc" are the local images; for these the "src" must have become an
        // object name as well.
        if (attribute == u"qvsrc")
            QVERIFY2(kObjectName.match(found.first()->attribute(QStringLiteral("src")).value_or(QString())).hasMatch(),
                     qPrintable(cleaned));
    }

    void aFetchedPageBringsNoLocalFile_data()
    {
        // Storing the message copies in what "qvsrc", a local image source or a local
        // background names: none may come from a fetched page.
        QTest::addColumn<QString>("html");
        // Two spellings of a local file: the file: scheme, and three slashes with no scheme at
        // all.
        QTest::newRow("file image") << "<img src=\"file:///etc/hostname\"><img src=\"///etc/passwd\">";
        // The page imitates what the cleaner itself writes for a local image. The attribute has to
        // go, or storing the message would copy the file it names.
        QTest::newRow("page's own qvsrc") << "<img qvsrc=\"file:///etc/hostname\" src=\"obj-1-hostname\">";
        QTest::newRow("qvsrc on another element") << "<td qvsrc=\"file:///etc/hostname\">x</td>";
        QTest::newRow("local background") << "<table><tr><td background=\"file:///etc/hostname\">x</td></tr></table>";
        QTest::newRow("local body background") << "<body background=\"///etc/hostname\">x</body>";
        QTest::newRow("image with a local background") << "<img src=\"a.png\" background=\"file:///etc/hostname\">";
        // The same kind of address in both places where CSS can stand, a style attribute and a
        // style element.
        QTest::newRow("local style picture") << "<p style=\"background:url('file:///etc/hostname')\">x</p>"
                                                "<style>p { background: url(///etc/hostname) }</style>";
        // To an HTML parser a conditional comment is plain comment text, so the sources inside it
        // are not found by walking the elements and need handling of their own.
        QTest::newRow("local Outlook picture")
            << "<v:fill src=\"file:///etc/hostname\"></v:fill><!--[if mso]><v:image src=\"file:///etc/hostname\" />"
               "<img src=\"///etc/hostname\"><![endif]-->";
    }
    void aFetchedPageBringsNoLocalFile()
    {
        QFETCH(QString, html);
        const QString cleaned = HtmlImportCleaner::clean(html, QUrl(QStringLiteral("http://shop.example/")),
                                                         HtmlImportCleaner::noLocalImage);
        QVERIFY2(!cleaned.contains(QStringLiteral("/etc/")), qPrintable(cleaned));
        QVERIFY(!cleaned.contains(QStringLiteral("qvsrc")));
    }

    void importedBytesAreDecoded()
    {
        // In Latin-1 each accented letter is a single byte, which is not valid UTF-8 in front of
        // plain letters. The sample declares no character set, so the decoder has to work that out
        // from the bytes.
        const QByteArray latin1 = QStringLiteral("<html><body><p>Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, "
                                                 "\u00e0 d\u00e9guster en \u00e9t\u00e9</p></body></html>")
                                      .toLatin1();
        QCOMPARE(HtmlImportText::decode(latin1).value_or(QString()),
                 QStringLiteral("<html><body><p>Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, \u00e0 d\u00e9guster en "
                                "\u00e9t\u00e9</p></body></html>"));
        // The opposite case: here the letter is two bytes, which would turn into two wrong
        // characters if read as Latin-1.
        QCOMPARE(HtmlImportText::decode(QStringLiteral("<p>\u00e9t\u00e9</p>").toUtf8()).value_or(QString()),
                 QStringLiteral("<p>\u00e9t\u00e9</p>"));
        Error error;
        // Bytes that hold only blanks give no value at all, not an empty text, and the reason is
        // set in the error passed in.
        QVERIFY(!HtmlImportText::decode(QByteArray("   \n"), &error));
        QCOMPARE(error.code, int(HtmlImportText::Undecodable));
    }

    void aLocalPageComesInWithTheImagesBesideIt()
    {
        const QString folder = pageFolder();
        writePng(folder + QStringLiteral("/pic.png"));
        // Same file name as the picture above, in another folder: the two have to become separate
        // objects.
        writePng(folder + QStringLiteral("/images/pic.png"));
        // Has the extension of a picture without being one, so it must not be taken into the
        // message.
        writeFile(folder + QStringLiteral("/notapicture.png"), "plain text");
        writeFile(folder + QStringLiteral("/page.html"),
                  "<html><body><img src=\"pic.png\"><img src=\"images\\pic.png\">"
                  "<img src=\"http://cdn.example/logo.png\"><img src=\"file:///etc/hostname\">"
                  "<img src=\"notapicture.png\"><a href=\"terms.html\">Terms</a></body></html>");
        auto page = showPage();
        // Stands in for the file dialog, which would otherwise wait for a person.
        page->setFileChooser([folder] { return folder + QStringLiteral("/page.html"); });
        QSignalSpy left(page.get(), &MessEditModeViewController::wentToHtmlPage);
        // The campaign has no message yet, so the import starts without a replacement question.
        page->button(Road::LocalFile)->click();
        // Written on the campaign's queue, then the page leaves.
        QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, 30000);
        QCOMPARE(editorUsed(), 2);

        const QString html = stored();
        const QRegularExpression objectSources(QStringLiteral("src=\"(obj-[A-Za-z0-9_-]{22}-pic\\.png)\""));
        QStringList names;
        for (auto it = objectSources.globalMatch(html); it.hasNext();)
            names.append(it.next().captured(1));
        // Of the five images, only the two real pictures beside the page become objects. The web
        // image keeps its address, and the system file and the text file are refused.
        QCOMPARE(names.size(), 2);
        QVERIFY2(html.contains(QStringLiteral("http://cdn.example/logo.png")), qPrintable(html));
        // A link to a page beside it is no address for a recipient: it stays as written.
        QVERIFY2(html.contains(QStringLiteral("href=\"terms.html\"")), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("/etc/hostname")), qPrintable(html));
        const QString imageFolder = f().campaign->imageFolderWithSendID(f().campaign->sendA()->ID().toString(), 2);
        // The size of a missing file is 0, so this one check covers both a copy that was not made
        // and an empty one.
        for (const QString& name : std::as_const(names))
            QVERIFY2(QFileInfo(QDir(imageFolder).filePath(name)).size() > 0, qPrintable(name));
        QStringList uris;
        for (const QVariantMap& row : objects())
            uris.append(row.value(QStringLiteral("URI")).toString());
        QVERIFY2(uris.contains(QStringLiteral("file://") + folder + QStringLiteral("/pic.png")),
                 qPrintable(uris.join(u' ')));
        QVERIFY2(uris.contains(QStringLiteral("file://") + folder + QStringLiteral("/images/pic.png")),
                 qPrintable(uris.join(u' ')));
        // Nothing of the system and nothing that is not a picture came in.
        for (const QString& uri : std::as_const(uris))
            QVERIFY2(!uri.contains(QStringLiteral("hostname")) && !uri.contains(QStringLiteral("notapicture")),
                     qPrintable(uri));
        // The folder is searched as well, because a refused file could have been copied without
        // being named in the HTML or the rows.
        QVERIFY(!QDir(imageFolder).entryList({QStringLiteral("*hostname*"), QStringLiteral("*notapicture*")}).size());
    }

    void anUnreadablePageLeavesTheMessageAsItWas()
    {
        // A message is stored first, so that there is something to lose and the road has to ask
        // before replacing it.
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), QStringLiteral("<p>Kept</p>"),
                                                           *f().campaign->sendAhtmlContent()));
        const QString before = stored();
        const QString folder = pageFolder();
        writeFile(folder + QStringLiteral("/empty.html"), "  \n\n ");
        auto page = showPage();
        page->setFileChooser([folder] { return folder + QStringLiteral("/empty.html"); });
        page->startRoad(Road::LocalFile);
        QVERIFY(question(*page));
        question(*page)->ok();
        // Without this wait the comparison could pass merely because a write had not run yet.
        QVERIFY(f().writesSettled());
        QCOMPARE(stored(), before);
        // The error is shown.
        auto shown = question(*page);
        // The answered question has given way to another popin of the same class; only its title
        // tells the error from the question.
        QVERIFY(shown);
        QCOMPARE(shown->title(), Strings::text(QStringLiteral("UcCampMsg_ImportFailed")));
    }

    void pastedHtmlStartsFromTheEmptyPageWithoutAQuestion()
    {
        // The precondition of the test: a question is asked when there is a message to replace,
        // and here there is none.
        QVERIFY(!f().campaign->htmlExists(*f().campaign->sendA()));
        auto page = showPage();
        QVERIFY(!grabScreen(page->view(), QStringLiteral("creation_mode_page")).isEmpty());
        page->button(Road::PastedHtml)->click();
        QVERIFY(!question(*page));
        QVERIFY(f().writesSettled());
        QCOMPARE(editorUsed(), 2);
        // Case and white space are removed, so the check depends only on the page ending with an
        // empty body and not on how the HTML is laid out.
        const QString normalized = stored().toLower().remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(normalized.endsWith(QStringLiteral("<body></body></html>")), qPrintable(normalized));
    }

    void theBuilderRoadAsksThenDeletesTheBuilderMessage()
    {
        f().campaign->sendAhtmlContent()->setEditorUsed(0);
        QVERIFY(f().campaign->recordHTMLWizardFile(QStringLiteral("<html><body>built</body></html>"),
                                                   *f().campaign->sendA()));
        auto page = showPage();
        QSignalSpy left(page.get(), &MessEditModeViewController::wentToHtmlPage);
        // "No" keeps everything.
        page->button(Road::Builder)->click();
        QVERIFY(question(*page));
        // Refusing must leave the builder's file in place and the page open; the same road is then
        // taken again on the same page.
        question(*page)->cancel();
        QVERIFY(f().campaign->htmlWizardExist(*f().campaign->sendA()));
        QCOMPARE(left.count(), 0);
        // "Yes": the builder's file goes, so the HTML page opens the structures gallery.
        page->button(Road::Builder)->click();
        // Agreeing deletes the file and leaves the page once. The spy has counted since before the
        // refusal, so the single signal belongs to this answer.
        question(*page)->ok();
        QVERIFY(f().writesSettled());
        QVERIFY(!f().campaign->htmlWizardExist(*f().campaign->sendA()));
        QCOMPARE(editorUsed(), 0);
        QCOMPARE(left.count(), 1);
    }

    void theCodeEditorRoadKeepsTheMessage()
    {
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), QStringLiteral("<p>Kept</p>"),
                                                           *f().campaign->sendAhtmlContent()));
        const QString before = stored();
        auto page = showPage();
        page->button(Road::CodeEditor)->click();
        // The question comes on this road too, but agreeing changes neither the stored text nor
        // the recorded editor.
        question(*page)->ok();
        QVERIFY(f().writesSettled());
        QCOMPARE(stored(), before);
        QCOMPARE(editorUsed(), 2);
    }

    void aCampaignNoLongerADraftWritesNothing()
    {
        f().campaign->metadata()->setState(1);
        auto page = showPage();
        // The rule is kept at three levels, tested in turn: the button is disabled, the
        // controller's startRoad() writes nothing when called directly, and the model refuses by
        // returning false.
        QVERIFY(!page->button(Road::PastedHtml)->isEnabled());
        page->startRoad(Road::PastedHtml);
        QVERIFY(!QFileInfo::exists(standardFile()));
        // A refusal is told by the return value alone. The callback must not run as well, or the
        // caller would handle the same refusal twice.
        QVERIFY(!page->model()->startBuilder(false, [](bool, const Error&) { QFAIL("a refused road answers"); }));
    }

    // A message whose editor the campaign's file refuses to write stays as it was, and
    // the person is told, whichever road was taken.
    void aRefusedWriteKeepsTheMessageAndIsTold_data()
    {
        // The road travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("road");
        QTest::newRow("builder") << int(Road::Builder);
        QTest::newRow("code editor") << int(Road::CodeEditor);
        QTest::newRow("pasted HTML") << int(Road::PastedHtml);
    }
    void aRefusedWriteKeepsTheMessageAndIsTold()
    {
        QFETCH(int, road);
        // Neither 0 nor 2, the values the roads record elsewhere in these tests, so an editor
        // changed in spite of the refusal would show.
        f().campaign->sendAhtmlContent()->setEditorUsed(1);
        QVERIFY(f().campaign->repository()->updateContent(*f().campaign->sendAhtmlContent()));
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), QStringLiteral("<p>Kept</p>"),
                                                           *f().campaign->sendAhtmlContent()));
        const QString before = stored();
        auto page = showPage();
        QSignalSpy left(page.get(), &MessEditModeViewController::wentToHtmlPage);
        // Set up only now, because the preparation above has to update the same table. From here
        // on, updates of Content in the campaign's file fail.
        RefusedWrites refused(f().campaign->repository()->databasePath(), QStringLiteral("Content"), "UPDATE");
        // Without this check the writes might go through, and the test would no longer be about a
        // refusal.
        QVERIFY(refused.armed());
        page->button(Road(road))->click();
        question(*page)->ok();
        QVERIFY(f().writesSettled());
        QCOMPARE(left.count(), 0);
        QCOMPARE(stored(), before);
        QCOMPARE(editorUsed(), 1);
        // The answer comes from the write queue, so there may be no popin for a moment; the first
        // half of the condition keeps a null from being used.
        QTRY_VERIFY_WITH_TIMEOUT(question(*page) && !question(*page)->caption().isEmpty(), 30000);
        const QString title = question(*page)->title();
        // Which of the two titles appears may depend on the road, so both are accepted.
        QVERIFY2(title == Strings::text(QStringLiteral("UcCampMsg_MessageNotWritten")) ||
                     title == Strings::text(QStringLiteral("UcCampMsg_ImportFailed")),
                 qPrintable(title));
        if (road == int(Road::Builder))
            QVERIFY(!grabScreen(page->view()->window(), QStringLiteral("creation_mode_refused_write")).isEmpty());
    }

    void aWebPageIsFetchedWithinItsBounds()
    {
        RecordingServer server;
        // Latin-1 bytes sent with no character set in the content type, so the accents survive
        // only if the fetched bytes are decoded like those of a local file.
        server.answer(QStringLiteral("/page.html"), 200,
                      QStringLiteral("<html><body><p>Caf\u00e9 \u00e9t\u00e9 cr\u00e8me</p><img src=\"img/a.png\">"
                                     "<img src=\"file:///etc/hostname\"></body></html>")
                          .toLatin1(),
                      "text/html");
        // A web address that leads to a local file: following the redirect would bring the file
        // into the message, so it has to end as a failure.
        server.redirect(QStringLiteral("/moved"), 302, "file:///etc/hostname");
        // A little over the fetcher's own limit, and tied to its constant, so the test still holds
        // if the limit changes.
        server.answer(QStringLiteral("/huge"), 200, QByteArray(WebPageFetcher::kMaxBytes + 1024, 'a'), "text/html");
        server.neverAnswer(QStringLiteral("/silent"));

        auto popin = PopinContentController::create<WebHTMLImportPopinController>(QStringLiteral("Import"));
        MessEditModeModel model(f().campaign, true);
        // Joins the popin to the model without a page between them. When importWebPage() returns
        // false, the handler gives the negative answer itself, so the popin is not left waiting.
        popin->setImported(
            [&model](const QString& html, const QUrl& base, const WebHTMLImportPopinController::Answer& answer) {
                if (!model.importWebPage(html, base, answer))
                    answer(false, Error());
            });
        popin->view();
        // Shortened so that the address that never answers fails soon.
        popin->fetcher()->setTimeout(1500);

        // An address that is not a web page cannot be imported.
        popin->textField()->setText(QStringLiteral("ftp://shop.example/x"));
        QVERIFY(!popin->importButton()->isEnabled());
        QVERIFY(!popin->errorLabel()->text().isEmpty());

        for (const char* path : {"/moved", "/huge", "/silent"}) {
            // A new spy for each address, so the count starts from zero and an earlier failure
            // cannot satisfy the wait.
            QSignalSpy failed(popin->fetcher(), &WebPageFetcher::failed);
            popin->textField()->setText(server.baseURL().mid(7) + QLatin1String(path).mid(1));
            QVERIFY(popin->importButton()->isEnabled());
            popin->tryImport();
            QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 60000);
            QVERIFY2(!popin->errorLabel()->text().isEmpty(), path);
            // A failed fetch has to leave the popin ready for another try; the loop relies on this
            // for its next address.
            QVERIFY(popin->importButton()->isEnabled());
            QVERIFY(!QFileInfo::exists(standardFile()));
        }

        QSignalSpy fetched(popin->fetcher(), &WebPageFetcher::fetched);
        popin->textField()->setText(server.baseURL() + QStringLiteral("page.html"));
        popin->tryImport();
        QTRY_COMPARE_WITH_TIMEOUT(fetched.count(), 1, 60000);
        // The fetch and the write are two steps: the signal says only that the page has arrived,
        // and the file is complete once the campaign's queue has run.
        QVERIFY(f().writesSettled());
        const QString html = stored();
        QVERIFY2(html.contains(QStringLiteral("Caf\u00e9 \u00e9t\u00e9 cr\u00e8me")), qPrintable(html));
        // The relative image is resolved against the address the page was fetched from and stays a
        // web image.
        QVERIFY2(html.contains(server.baseURL() + QStringLiteral("img/a.png")), qPrintable(html));
        QVERIFY2(!html.contains(QStringLiteral("hostname")), qPrintable(html));
        QCOMPARE(editorUsed(), 2);
    }
};

QTEST_MAIN(CreationModePageTest)
#include "tst_CreationModePage.moc"
