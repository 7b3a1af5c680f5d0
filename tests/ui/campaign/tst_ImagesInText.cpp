// Images added to a builder text: the element and markup changes on the editor's text,
// and the content panel's image editor over the real editor page: a file sized into its
// text block with its files and row, a crop, a cancel right after the page's request, the
// sources that give no image, one insertion at a time, and a map of an address against
// the stand-in service.
#include "BuilderTestCampaign.h"
#include "ContentPanelFixture.h"
#include "EventLoopWait.h"
#include "GuiThreadStatementsFail.h"
#include "ScreenGrab.h"

#include "Service.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "html/BuilderTextImages.h"
#include "html/LinkMergeTag.h"
#include "ui/campaign/builder/CKEditorWebViewContainer.h"
#include "ui/campaign/builder/ContentImageEditor.h"
#include "ui/campaign/builder/image/ImageSpaceStore.h"
#include "ui/campaign/builder/image/MapImages.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

// A text block 600 pixels wide; its text holds a placeholder of the page deep in a span.
QString module600()
{
    // openNode() opens the element t1 and waits for the word Before, so markup passed to
    // openText() in place of this needs both. The 600 pixels are where the later 180 x 120 sizes
    // start: 30 % of the block.
    return QStringLiteral("<div class=\"module\" id=\"m1\"><table><tr><td class=\"contenuModule\" id=\"cm1\">"
                          "<div class=\"contenu\" id=\"c1\"><div class=\"editContenu\" id=\"t1\" style=\"width:600px\">"
                          "<p>Before <span>inside</span> after</p></div></div></td></tr></table></div>");
}

// The size is what the tests compare; the white middle only gives the picture some content. A new
// QImage holds undefined pixels, so it is filled before the painter adds the rectangle.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, Qt::white);
    return image;
}

// Paths are relative to the root, so a result can be compared with fixed names although the root
// is a temporary folder.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // The iterator promises no order; sorting makes the list comparable.
    files.sort();
    return files;
}

// The attributes of the first element of the markup with that tag and id.
QMap<QString, QString> elementAttributes(const QString& html, const QString& tag, const QString& id)
{
    // Only values in double quotes are found; one written in single quotes is left out of the
    // result.
    static const QRegularExpression attribute(QStringLiteral("([a-zA-Z-]+)=\"([^\"]*)\""));
    // The tag and the id go into the pattern as they are, so callers must pass text without
    // characters special to regular expressions.
    const QRegularExpression element(QStringLiteral("<%1\\s([^>]*id=\"%2\"[^>]*)>").arg(tag, id));
    QMap<QString, QString> found;
    const auto match = element.match(html);
    // An element that isn't found gives an empty map; value() then returns empty strings, and the
    // caller's comparison fails instead of the program stopping.
    if (!match.hasMatch())
        return found;
    for (auto it = attribute.globalMatch(match.captured(1)); it.hasNext();) {
        const auto pair = it.next();
        // The map sorts by name, so the written order of the attributes is lost, and a repeated
        // attribute keeps its last value.
        found.insert(pair.captured(1), pair.captured(2));
    }
    return found;
}

// The ampersand is decoded last. Done first, an escaped "&amp;quot;" would turn into "&quot;" and
// then wrongly into a quote.
QString unescaped(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

} // namespace

// Some tests pass strings straight to BuilderTextImages; the others drive the image editor over a
// page. Those open a text, ask for an image with askForImage() or a direct "imgadd", act, wait,
// then compare the page's text, the document and the files on disk. Each builds its own
// ContentPanelFixture, so only the home and the support folder are shared between them.
class tst_ImagesInText : public QObject
{
    Q_OBJECT

private:
    // Used by plain concatenation with "ckeditor/...", so it must end with a separator.
    QString m_support;
    // Held for the whole run, since the support folder is derived from its path.
    std::unique_ptr<TemporaryHome> m_home;

    ContentImageEditor* editor(ContentPanelFixture& f) { return f.panel->imageEditor(); }

    // The text opened in the panel, the image editor with its files in the work folder.
    bool openText(ContentPanelFixture& f, const QString& modules = module600())
    {
        // The image context is set only on a panel that has opened, and before the node is taken.
        // Its store writes into the work folder, which is why listing that folder later shows
        // whether an import left files.
        if (!f.open(modules, m_support, true))
            return false;
        f.panel->setImageContext(ImageSpaceStore::forFolder(f.work->path()), nullptr);
        return openNode(f);
    }
    // True only once the text containing Before has been taken from the page. Until then a command
    // to the page could act on a text that isn't there yet.
    bool openNode(ContentPanelFixture& f)
    {
        f.panel->setWithNode(QStringLiteral("t1"));
        return f.waitForTakenText(QStringLiteral("Before"));
    }
    // The page's image request, as its menu makes it: a placeholder at the selection,
    // then "imgadd" with its identifier.
    QString askForImage(ContentPanelFixture& f)
    {
        // The placeholder goes in at the selection, so the editor has the focus before its menu
        // action runs.
        f.call(QStringLiteral("focusEditor"));
        // The editor's context menu action.
        f.panel->editorContainer()->insertImage();
        // The QTRY macros leave their function with a bare return, which a function returning a
        // QString can't contain; the lambda gives them a void one. A timeout therefore records a
        // failure but doesn't stop askForImage(), which still returns the identifier the editor
        // has.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(editor(f)->isImgEditorShown(), 30000); }();
        return editor(f)->imgNodeId();
    }
    // Tells that the editor is idle again, not that an import worked: a failed import settles as
    // well, so callers also check the signals.
    bool settle(ContentPanelFixture& f)
    {
        return waitUntil([&] { return !editor(f)->isBusy(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        // The home comes first because the support folder's path is built from it. A failed check
        // in this function makes Qt Test skip the tests, so a missing editor script is reported
        // once and not by every page test.
        m_home = std::make_unique<TemporaryHome>();
        Strings::setLanguage(QStringLiteral("en"));
        m_support = ContentPanelFixture::supportFolder(m_home->path());
        QVERIFY(QFile::exists(m_support + QStringLiteral("ckeditor/ckeditor.js")));
    }

    // --- The markup --------------------------------------------------------------------

    void aNewImageKeepsItsAttributeOrder()
    {
        // The class and the id are written first, then the given attributes in list order. The
        // third value holds both a double quote and an ampersand, to show that the two are treated
        // differently.
        const BuilderTextImages::Attributes attributes{{QStringLiteral("src"), QStringLiteral("obj-A-x y.png")},
                                                       {QStringLiteral("width"), QStringLiteral("180")},
                                                       {QStringLiteral("qvsrc"), QStringLiteral("a\"b&c")}};
        // Written as HTML: the address escaped, a quote inside a value kept by other quotes.
        QCOMPARE(BuilderTextImages::newImageElement(QStringLiteral("N"), attributes),
                 QStringLiteral("<img class=\"img_float\" id=\"N\" src=\"obj-A-x%20y.png\" width=\"180\" "
                                "qvsrc='a\"b&amp;c'>"));
        // With no attributes the image keeps just its class and id, and the link is wrapped around
        // it with onclick, qvtag and href in that order.
        const QString linked = BuilderTextImages::newImageElement(
            QStringLiteral("N"), {}, BuilderTextImages::Link{QStringLiteral("T"), QStringLiteral("http://p/")});
        QCOMPARE(linked, QStringLiteral("<a onclick=\"false\" qvtag=\"T\" href=\"http://p/\"><img class=\"img_float\" "
                                        "id=\"N\"></a>"));
    }

    void cropsAndRemovalsFindEveryImageOfTheId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("found");
        QTest::newRow("two images of the id") << "i1" << 2;
        QTest::newRow("no image of the id") << "zz" << 0;
        // Pasted into a query between quotes, this text would select both i1 and i2. Compared as a
        // plain value it matches nothing, so 0 is expected.
        QTest::newRow("a quote that would end a query") << "i1' or @id='i2" << 0;
    }
    void cropsAndRemovalsFindEveryImageOfTheId()
    {
        QFETCH(QString, id);
        QFETCH(int, found);
        // The two i1 images differ on purpose: one has an old rand and a width in px, the other a
        // bare address, a bare width and a link around it. The i2 image must come through every
        // call untouched.
        const QString html = QStringLiteral(
            "<p>a <img id=\"i1\" src=\"obj-A-p.png?rand=OLD\" width=\"180px\"> b</p>"
            "<p><span><a href=\"http://m/\"><img id=\"i1\" src=\"obj-A-p.png\" width=\"90\"></a></span></p>"
            "<p><img id=\"i2\" src=\"keep.png\" width=\"50\"></p>");
        // Each image keeps its own width and takes the crop's ratio: 180 * 100 / 400 = 45, and 90
        // * 100 / 400 = 22.5, cut to 22.
        const BuilderTextImages::Crop crop =
            BuilderTextImages::cropImages(html, id, QSize(400, 100), QStringLiteral("NEW"));
        QCOMPARE(crop.rewrite.found, found);
        QCOMPARE(int(crop.rewrite.html.count(QStringLiteral("?rand=NEW"))), found);
        // The old rand must be replaced and not joined by a second one. When no image has the id,
        // the old text rightly stays.
        QVERIFY(!crop.rewrite.html.contains(QStringLiteral("rand=OLD")) || found == 0);
        if (found) {
            QVERIFY(crop.rewrite.html.contains(QStringLiteral("height=\"45\"")));
            QVERIFY(crop.rewrite.html.contains(QStringLiteral("height=\"22\"")));
        }
        QVERIFY(crop.rewrite.html.contains(QStringLiteral("src=\"keep.png\"")));

        // Starts again from the first markup, not from the cropped one, so the two calls are
        // checked independently.
        const BuilderTextImages::Rewrite removed = BuilderTextImages::removeImages(html, id);
        QCOMPARE(removed.found, found);
        QCOMPARE(removed.html.contains(QStringLiteral("id=\"i1\"")), found == 0);
        // A link that held only the image goes with it; the rest of the text stays.
        QCOMPARE(removed.html.contains(QStringLiteral("http://m/")), found == 0);
        // The span around the link is left in place even though it ends up empty; only the link
        // goes with its image.
        QVERIFY(removed.html.contains(QStringLiteral("<span>")));
        QVERIFY(removed.html.contains(QStringLiteral("id=\"i2\"")));
        // The px suffix is ignored when the width is read, and an unknown id gives no value at
        // all, which differs from a width of 0.
        QCOMPARE(BuilderTextImages::imageWidth(html, QStringLiteral("i1")), std::optional(180));
        QCOMPARE(BuilderTextImages::imageWidth(html, QStringLiteral("zz")), std::nullopt);
    }

    // --- The editor over the page ------------------------------------------------------

    // A file in a text block 600 wide: 30 % of the block, the files in the three spaces and
    // the send's row; the placeholder is replaced where it stands; then a crop.
    void aFileComesInSizedToItsBlockThenIsCropped()
    {
        BuilderTestCampaign campaign(QStringLiteral("ImagesInTextTest"));
        QVERIFY(campaign.campaign());
        const auto send = campaign.campaign()->sendA();
        ContentPanelFixture f;
        QVERIFY(f.openForCampaign(campaign.campaign(), send, campaign.wizardFile(), module600(), m_support));
        // This store belongs to a campaign and its send, unlike the plain folder store of
        // openText(). It is therefore built here and set before the node is opened.
        const ImageSpaceStore store = ImageSpaceStore::forCampaign(campaign.campaign(), send);
        f.panel->setImageContext(store, nullptr);
        QVERIFY(openNode(f));
        // The page's placeholder stands inside a span, not at the top of the text.
        f.run(QStringLiteral("(function(){var e=CKEDITOR.instances.editor;e.focus();var s=e.editable().findOne('span');"
                             "var r=e.createRange();r.moveToPosition(s,CKEDITOR.POSITION_BEFORE_END);"
                             "e.getSelection().selectRanges([r]);})()"));
        const QString placeholder = askForImage(f);
        QVERIFY(f.editorText().contains(placeholder));
        // State 0 has neither the address nor the map entry open, so there is nothing for an
        // import button to confirm and it stays hidden.
        QCOMPARE(editor(f)->interfaceState(), 0);
        QVERIFY(!editor(f)->importButton()->isVisible());

        QTemporaryDir sources;
        // The file on disk really has the characters %20 in its name; no space is involved until
        // the import names its own copy.
        const QString source = sources.filePath(QStringLiteral("shop%20front.png"));
        QVERIFY(picture(300, 200).save(source, "PNG"));
        // Stands in for the file dialog, which would otherwise wait for a user.
        editor(f)->setFileChooser([source] { return source; });
        QList<QSize> cropOpenedOn;
        std::function<void(const QImage&)> didCrop;
        // The opener only notes the size and keeps the callback. The test can then finish its
        // checks on the inserted image before it applies a crop through didCrop.
        editor(f)->setCropOpener([&](const QImage& image, std::function<void(const QImage&)> done) {
            cropOpenedOn.append(image.size());
            didCrop = std::move(done);
        });
        QSignalSpy inserted(editor(f), &ContentImageEditor::imageInserted);
        {
            // The import's row is written on the campaign's queue before the element.
            const GuiThreadStatementsFail check;
            editor(f)->imgChooseBrowse();
            // wait() sees only signals emitted after it is called, so this also requires that the
            // insertion doesn't finish inside imgChooseBrowse().
            QVERIFY(inserted.wait(30000));
            QVERIFY(settle(f));
        }
        QVERIFY(!editor(f)->isImgEditorShown());
        // The crop is offered the picture at its full size, not at the 180 x 120 written in the
        // text.
        QCOMPARE(cropOpenedOn, QList<QSize>{QSize(300, 200)});

        const QString id = inserted.first().first().toString();
        const QString html = f.editorText();
        QVERIFY2(!html.contains(placeholder), qPrintable(html));
        // The caret was put at the end of the span, so the image must directly follow the word
        // inside, within that span.
        QVERIFY2(QRegularExpression(QStringLiteral("<span>inside<img [^>]*id=\"%1\"").arg(id)).match(html).hasMatch(),
                 qPrintable(html));
        const auto img = elementAttributes(html, QStringLiteral("img"), id);
        const QString name = editor(f)->imageName();
        // The escaped space of the source's name is a space in the stored name.
        QVERIFY2(name.startsWith(QStringLiteral("obj-")) && name.endsWith(QStringLiteral("-shop front.png")),
                 qPrintable(name));
        QCOMPARE(img.value(QStringLiteral("class")), QStringLiteral("img_float"));
        // The page may write the name escaped as an address.
        QCOMPARE(QUrl::fromPercentEncoding(img.value(QStringLiteral("src")).toUtf8()), name);
        QCOMPARE(img.value(QStringLiteral("width")), QStringLiteral("180"));
        QCOMPARE(img.value(QStringLiteral("height")), QStringLiteral("120"));
        QCOMPARE(img.value(QStringLiteral("style")), QStringLiteral("border:0px;"));
        // A stored name is "obj-", 22 characters of identifier, a dash and the file name. Skipping
        // 4 and taking 22 gives the identifier, which must be the same in the element and in the
        // send's row.
        QCOMPARE(img.value(QStringLiteral("guid")), name.mid(4, 22));
        QCOMPARE(img.value(QStringLiteral("qvsrc")), QUrl::fromLocalFile(source).toString());
        QCOMPARE(img.value(QStringLiteral("sourcetype")), QStringLiteral("1"));
        // Before a crop the three spaces hold the same 300 x 200 picture; the smaller size exists
        // only in the element's attributes.
        for (const int space : {3, 2, 1})
            QCOMPARE(QImage(store.filePath(name, space)).size(), QSize(300, 200));
        const auto rows = campaign.campaign()->repository()->objectsWhereSendID(send->ID().toString());
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first()->ID().toString(), name.mid(4, 22));
        QCOMPARE(rows.first()->value(QStringLiteral("SourceType")).toInt(), 1);
        QCOMPARE(rows.first()->value(QStringLiteral("URI")).toString(), source);
        // The content loop carries the image into the document.
        QTRY_VERIFY_WITH_TIMEOUT(f.documentHtml(QStringLiteral("t1")).contains(id), 30000);

        // A crop of 400 x 100 on an image written "180px" wide.
        const QString text = f.editorText();
        // The text is written back with only the width changed, so the crop has to find the same
        // image by its id and read 180 out of "180px".
        f.call(QStringLiteral("setTheData"),
               {QString(text).replace(QStringLiteral("width=\"180\""), QStringLiteral("width=\"180px\"")),
                QStringLiteral("false"), QStringLiteral("false")});
        QSignalSpy cropped(editor(f), &ContentImageEditor::imageCropped);
        // Runs the callback kept since the insertion, as a crop window would on being confirmed.
        // The height becomes 180 * 100 / 400 = 45.
        didCrop(picture(400, 100));
        QVERIFY(cropped.wait(30000));
        const auto after = elementAttributes(f.editorText(), QStringLiteral("img"), id);
        QCOMPARE(after.value(QStringLiteral("height")), QStringLiteral("45"));
        // The file keeps its name through a crop, so the added rand is what makes the address
        // differ from the one already loaded.
        QVERIFY2(QUrl::fromPercentEncoding(after.value(QStringLiteral("src")).toUtf8())
                     .startsWith(name + QStringLiteral("?rand=")),
                 qPrintable(after.value(QStringLiteral("src"))));
        // Space 3 keeps the picture as imported, space 2 takes the crop at full size, and space 1
        // gets it reduced to the size shown in the text.
        QCOMPARE(QImage(store.filePath(name, 3)).size(), QSize(300, 200));
        QCOMPARE(QImage(store.filePath(name, 2)).size(), QSize(400, 100));
        QCOMPARE(QImage(store.filePath(name, 1)).size(), QSize(180, 45));
    }

    // Cancel right after the page's request takes every img of its identifier away.
    void cancelRightAfterTheRequestRemovesItsImages()
    {
        ContentPanelFixture f;
        QVERIFY(openText(f));
        // The same identifier stands twice, once directly in a paragraph and once in a span beside
        // another image. Removing just the first match, or the whole span's paragraph, would fail
        // the checks below.
        f.call(QStringLiteral("setTheData"),
               {QStringLiteral("<p>One <img id=\"ph1\" src=\"a.png\"> two</p><p><span><img id=\"ph1\" src=\"a.png\">"
                               "</span><img id=\"other\" src=\"b.png\"></p>"),
                QStringLiteral("false"), QStringLiteral("false")});
        // The command is sent without the page's menu, so the identifier is the one chosen in this
        // text and no further placeholder is inserted.
        f.panel->callFromJavascriptWithCommand(QStringLiteral("imgadd"), QStringLiteral("ph1"));
        QVERIFY(editor(f)->isImgEditorShown());
        QCOMPARE(editor(f)->imgNodeId(), QStringLiteral("ph1"));
        grabScreen(f.window.get(), QStringLiteral("image_in_text_sheet"));
        QTest::mouseClick(editor(f)->cancelButton(), Qt::LeftButton);
        QVERIFY(!editor(f)->isImgEditorShown());
        // The removal reaches the page asynchronously, so the text is polled first and read once
        // afterwards for the other checks.
        QTRY_VERIFY_WITH_TIMEOUT(!f.editorText().contains(QStringLiteral("ph1")), 30000);
        const QString html = f.editorText();
        QVERIFY(html.contains(QStringLiteral("id=\"other\"")));
        QVERIFY(html.contains(QStringLiteral("One")) && html.contains(QStringLiteral("two")));
        // A cancelled request must leave no image file; the work folder holds only the message.
        QCOMPARE(filesUnder(f.work->path()), QStringList{QStringLiteral("Content.html")});
    }

    // Cancelled as the text's panel is left (the builder stops its writes as it goes): the
    // message keeps no trace of the image asked for.
    void anImageCancelledAsThePanelIsLeftIsNotInTheMessage()
    {
        ContentPanelFixture f;
        QVERIFY(openText(f));
        f.call(QStringLiteral("setTheData"), {QStringLiteral("<p>Kept text <img id=\"ph2\" src=\"a.png\"></p>"),
                                              QStringLiteral("false"), QStringLiteral("true")});
        // The image has to be in the document first. Without this wait, its absence at the end
        // could just mean that it had never been written there.
        QTRY_VERIFY_WITH_TIMEOUT(f.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("ph2")), 30000);
        f.panel->callFromJavascriptWithCommand(QStringLiteral("imgadd"), QStringLiteral("ph2"));
        QVERIFY(editor(f)->isImgEditorShown());
        QTest::mouseClick(editor(f)->cancelButton(), Qt::LeftButton);
        // What leaving the text does: what was typed is written, the writes stop.
        bool updated = false;
        // The update is asked for right after the cancel, and the loop is stopped without waiting
        // for either. The last write must therefore already reflect the removal, as no later pass
        // of the loop will correct it.
        f.panel->updateContent([&updated] { updated = true; });
        f.panel->stopLoop();
        QTRY_VERIFY_WITH_TIMEOUT(updated, 30000);
        // Page and document are checked separately: the image could be gone from the editor and
        // still remain in the message.
        QVERIFY(!f.editorText().contains(QStringLiteral("ph2")));
        QVERIFY2(!f.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("ph2")),
                 qPrintable(f.documentHtml(QStringLiteral("t1"))));
        // Guards against an emptied text, which would also pass the check that the image is gone.
        QVERIFY(f.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("Kept text")));
    }

    // A source that gives no image inserts nothing and says why; the editor stays open.
    void sourcesWithoutAnImageInsertNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("a file that is no image") << "file";
        QTest::newRow("a photo whose download failed") << "photo";
    }
    void sourcesWithoutAnImageInsertNothing()
    {
        QFETCH(QString, source);
        ContentPanelFixture f;
        QVERIFY(openText(f));
        const QString placeholder = askForImage(f);
        // Taken after the request, so it includes the placeholder. The comparison below thus
        // demands that a failed import neither replaces nor removes it.
        const QString before = f.editorText();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name ends in .png but the content is text, so the failure has to come from decoding
        // and not from the extension.
        file.write("these are words, not pixels");
        file.close();
        editor(f)->setFileChooser([path] { return path; });
        QSignalSpy failed(editor(f), &ContentImageEditor::importFailed);
        if (source == u"file")
            editor(f)->imgChooseBrowse();
        else
            editor(f)->photoChosen(QImage(), QStringLiteral("beach.jpg"), QStringLiteral("http://x/beach.jpg"));
        // The failure is then polled rather than awaited with wait(), because the signal may
        // already have been emitted by this point.
        QVERIFY(settle(f));
        QTRY_COMPARE_WITH_TIMEOUT(int(failed.size()), 1, 30000);
        QVERIFY(editor(f)->isImgEditorShown());
        // isVisibleTo() asks whether the label would show when the editor does, so the result
        // doesn't depend on the window being on screen.
        QVERIFY(editor(f)->errorMessage()->isVisibleTo(editor(f)));
        QCOMPARE(f.editorText(), before);
        QVERIFY(before.contains(placeholder));
        QCOMPARE(filesUnder(f.work->path()), QStringList{QStringLiteral("Content.html")});
    }

    // --- Against the stand-in ----------------------------------------------------------

    void oneInsertionAtATimeAndAMapOfAnAddress()
    {
        // Declared before the service so that it is destroyed after it; the folder exists for as
        // long as the service runs.
        QTemporaryDir data;
        QString error;
        Service::Settings settings{data.path(), QStringLiteral("quillomer7")};
        settings.testRoutes = true;
        const std::unique_ptr<Service> service = Service::open(settings, &error);
        QVERIFY2(service, qPrintable(error));
        // Port 0 lets the system pick a free one, which keeps parallel runs from colliding. The
        // call returns the port in use, and 0 means it could not listen.
        const quint16 port = service->listen(QHostAddress::LocalHost, 0, &error);
        QVERIFY2(port != 0, qPrintable(error));
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        // Points the map requests at the local service. It is set before any import and removed at
        // the end of the test, since the setting isn't tied to this fixture.
        UserDefaults::setValue(MapImages::MapsURLKey, base);

        ContentPanelFixture f;
        QVERIFY(openText(f));
        askForImage(f);
        QList<QSize> cropOpenedOn;
        editor(f)->setCropOpener(
            [&](const QImage& image, std::function<void(const QImage&)>) { cropOpenedOn.append(image.size()); });

        // An address whose answer does not decode: nothing inserted.
        editor(f)->imgChooseURL();
        // State 1 is the address entry. Its import button stays disabled until the field has text,
        // as the next lines show.
        QCOMPARE(editor(f)->interfaceState(), 1);
        QVERIFY(!editor(f)->importButton()->isEnabled());
        editor(f)->urlField()->setText(base + QStringLiteral("maps/api/geocode/json?address=x&sensor=false"));
        QVERIFY(editor(f)->importButton()->isEnabled());
        QSignalSpy failed(editor(f), &ContentImageEditor::importFailed);
        QSignalSpy inserted(editor(f), &ContentImageEditor::imageInserted);
        // The buttons are checked before control returns to the event loop, so the request is
        // still pending however fast the service answers.
        editor(f)->imgChooseImport();
        // While the request runs, no second insertion starts.
        QVERIFY(!editor(f)->importButton()->isEnabled());
        QVERIFY(!editor(f)->browseButton()->isEnabled());
        // A valid picture, so only the running request can keep it out. One failure and no
        // insertion at the end show that it was dropped, neither inserted nor queued.
        editor(f)->photoChosen(picture(90, 60), QStringLiteral("beach.jpg"), QStringLiteral("http://x/beach.jpg"));
        QVERIFY(settle(f));
        QCOMPARE(int(failed.size()), 1);
        QCOMPARE(int(inserted.size()), 0);
        QVERIFY(editor(f)->errorMessage()->isVisibleTo(editor(f)));
        // The failure must release the editor again, or the map import that follows could not
        // start.
        QVERIFY(editor(f)->importButton()->isEnabled());
        QCOMPARE(filesUnder(f.work->path()), QStringList{QStringLiteral("Content.html")});

        // The map of an address, requested as wide as the block, shown at 30 % in its link.
        editor(f)->imgChooseGMaps();
        // Asking for the map moves straight from state 1 to 2, closing the address entry. The
        // import button is enabled here before any map address is typed.
        QCOMPARE(editor(f)->interfaceState(), 2);
        QVERIFY(editor(f)->importButton()->isEnabled());
        QCOMPARE(editor(f)->mapsZoomField()->value(), 15);
        editor(f)->mapsAddressField()->setText(QStringLiteral("1 rue X Paris"));
        // Lets the event loop run for a moment so that pending painting is done before the grab.
        QTest::qWait(300);
        grabScreen(f.window.get(), QStringLiteral("image_in_text_map"));
        editor(f)->imgChooseImport();
        // The spy has been running since the failed address and was still empty, so its first
        // entry belongs to the map.
        QVERIFY(inserted.wait(30000));
        QVERIFY(settle(f));
        // A single size in the list also proves that neither the failed address nor the refused
        // photo opened the crop.
        QCOMPARE(cropOpenedOn, QList<QSize>{QSize(600, 400)});
        const QString id = inserted.first().first().toString();
        const QString name = editor(f)->imageName();
        QVERIFY2(name.startsWith(QStringLiteral("obj-")) && name.endsWith(QStringLiteral("-googlemaps.png")),
                 qPrintable(name));
        const ImageSpaceStore store = ImageSpaceStore::forFolder(f.work->path());
        // The files keep the requested 600 x 400; only the element is reduced, to 180 wide and 180
        // * 400 / 600 = 120 high.
        for (const int space : {3, 2, 1})
            QCOMPARE(QImage(store.filePath(name, space)).size(), QSize(600, 400));
        const QString html = f.editorText();
        const auto img = elementAttributes(html, QStringLiteral("img"), id);
        QCOMPARE(img.value(QStringLiteral("qvsrc")), QStringLiteral("googlemaps.png"));
        QCOMPARE(img.value(QStringLiteral("width")), QStringLiteral("180"));
        QCOMPARE(img.value(QStringLiteral("height")), QStringLiteral("120"));
        const QString place = MapImages::placeAddress(QStringLiteral("1 rue X Paris"));
        // The editor writes the link's attributes in its own order.
        const QRegularExpression link(QStringLiteral("<a ([^>]*)><img"));
        const auto match = link.match(html);
        QVERIFY2(match.hasMatch(), qPrintable(html));
        // The captured attributes are put into a new tag with an id of its own, because
        // elementAttributes() finds elements by id. Reading them by name then makes their order
        // irrelevant.
        const QString holder = QStringLiteral("<a %1 id=\"L\">").arg(match.captured(1));
        const auto attributes = elementAttributes(holder, QStringLiteral("a"), QStringLiteral("L"));
        QCOMPARE(attributes.value(QStringLiteral("href")), place);
        QCOMPARE(attributes.value(QStringLiteral("onclick")), QStringLiteral("false"));
        // The tag's text was escaped to fit in an attribute, so it is decoded before it is parsed.
        // Its address must match the href, so both describe the same place.
        const LinkMergeTag tag = LinkMergeTag::withQVtagString(unescaped(attributes.value(QStringLiteral("qvtag"))));
        QCOMPARE(tag.URLString(), place);
        QCOMPARE(tag.kind(), std::optional(3));
        QVERIFY(tag.followed());
        UserDefaults::remove(MapImages::MapsURLKey);
    }
};

QTEST_MAIN(tst_ImagesInText)
#include "tst_ImagesInText.moc"
