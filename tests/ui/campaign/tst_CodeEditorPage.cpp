// The code editor page of a send: the source it edits comes back as written after
// several visits, the send's image files are checked (a missing one opens the storage
// popin), the editor page reports the user's edits and not its own, the preview
// follows, and a campaign no longer a draft is masked and never written.
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "LinksPageFixture.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/UUIDShort.h"
#include "ui/campaign/codeeditor/BasicEditorViewController.h"
#include "ui/campaign/codeeditor/CodeEditorView.h"
#include "ui/campaign/storage/StoragePopinController.h"
#include "ui/web/WebBridge.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using linksfixture::LinksCampaign;

namespace {

constexpr int kWait = 60000;

const QString kMessage = QStringLiteral("<html><head><title>Sale</title></head><body>"
                                        "<p>Fish &lt;fresh&gt; &amp; chips</p>"
                                        "<p><a href=\"https://shop.example/?a=1%26b=2\">Order</a></p>"
                                        "</body></html>");

} // namespace

class CodeEditorPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LinksCampaign> m_fixture;
    LinksCampaign& f() const { return *m_fixture; }

    void store(const QString& html)
    {
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(f().campaign->recordHTMLClassicFileForSend(*f().campaign->sendA(), html,
                                                           *f().campaign->sendAhtmlContent()));
    }
    QString stored() const
    {
        QFile file(f().campaign->htmlStandardFilePath(*f().campaign->sendA()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }
    QString imageFolder() const
    {
        return f().campaign->imageFolderWithSendID(f().campaign->sendA()->ID().toString(), 2);
    }
    // An Object row of send A for a local image named pic.png; its file written with
    // `bytes` unless null.
    QString addImage(const QByteArray& bytes)
    {
        const QString id = UUIDShort::UUIDShortString();
        f().campaign->repository()->insertObjects(
            {{{QStringLiteral("ID"), id},
              {QStringLiteral("SourceType"), 1},
              {QStringLiteral("StorageType"), 0},
              {QStringLiteral("URI"), QStringLiteral("file:///pics/pic.png")},
              {QStringLiteral("Send_ID"), f().campaign->sendA()->ID().toString()}}});
        if (!bytes.isNull()) {
            QDir().mkpath(imageFolder());
            QFile file(QDir(imageFolder()).filePath(QStringLiteral("obj-%1-pic.png").arg(id)));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        return id;
    }

    std::unique_ptr<BasicEditorViewController> showPage()
    {
        auto page = std::make_unique<BasicEditorViewController>(f().store, f().campaign, nullptr, true);
        page->view()->resize(1000, 600);
        page->view()->show();
        page->viewWillAppear();
        page->viewDidAppear();
        return page;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<LinksCampaign>();
        QVERIFY(f().valid());
    }
    void cleanup() { m_fixture.reset(); }

    void theSourceComesBackAsWrittenAfterVisits()
    {
        store(kMessage);
        BasicEditorModel model(f().campaign, true);
        QString previous;
        for (int visit = 0; visit < 3; ++visit) {
            const QString source = model.sourceForEditing();
            QVERIFY2(source.contains(QStringLiteral("Fish &lt;fresh&gt; &amp; chips")), qPrintable(source));
            // Each visit gives back what the last one recorded: nothing is decoded again.
            if (visit > 0)
                QCOMPARE(source, previous);
            previous = source;
            QVERIFY(model.save(source));
        }
        QVERIFY2(stored().contains(QStringLiteral("&lt;fresh&gt;")), qPrintable(stored()));
    }

    // A local image is written in the editor as the path it was copied from; the preview
    // shows its copy, and a save keeps the copy and its row (a written path taken for a new
    // image would drop both).
    void aLocalImageIsWrittenByItsPathAndStoredByItsCopy()
    {
        // A message of the code editor, as its creation page records it.
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(f().campaign->repository()->updateContent(*f().campaign->sendAhtmlContent()));
        const QString id = UUIDShort::UUIDShortString();
        const QString sendID = f().campaign->sendA()->ID().toString();
        QVERIFY(
            f().campaign->repository()->insertObjects({{{QStringLiteral("ID"), id},
                                                        {QStringLiteral("SourceType"), 1},
                                                        {QStringLiteral("StorageType"), 0},
                                                        {QStringLiteral("URI"), QStringLiteral("file:///pics/a b.png")},
                                                        {QStringLiteral("Send_ID"), sendID}}}));
        const QString name = QStringLiteral("obj-%1-a b.png").arg(id);
        QStringList files;
        for (const qint64 space : {1, 2, 3}) {
            files.append(QDir(f().campaign->imageFolderWithSendID(sendID, 2, space)).filePath(name));
            QDir().mkpath(QFileInfo(files.last()).absolutePath());
            QFile file(files.last());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("PNGDATA") == 7);
        }
        store(QStringLiteral("<html><body><p>Sale</p><img src=\"%1\"></body></html>").arg(name));

        BasicEditorModel model(f().campaign, true);
        const QString source = model.sourceForEditing();
        QVERIFY2(source.contains(QStringLiteral("src=\"/pics/a b.png\"")), qPrintable(source));
        QVERIFY2(!source.contains(QStringLiteral("obj-")), qPrintable(source));
        const QString preview = BasicEditorModel::previewHtml(source, model.storedImages());
        QVERIFY2(preview.contains(QStringLiteral("src=\"%1?rand=").arg(name)), qPrintable(preview));

        QVERIFY(model.save(source));
        // The stored file writes the space of the name escaped.
        QVERIFY2(QUrl::fromPercentEncoding(stored().toUtf8()).contains(QStringLiteral("src=\"%1\"").arg(name)),
                 qPrintable(stored()));
        const auto rows = f().campaign->repository()->objectsWhereSendID(sendID);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first()->ID().toString(), id);
        for (const QString& file : std::as_const(files))
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    }

    // The page reads its message, images and fields, and records the edited message, on
    // the campaign's queue: it shows them once they come, the window going on meanwhile.
    void thePageReadsAndRecordsOnTheCampaignsQueue()
    {
        f().campaign->sendAhtmlContent()->setEditorUsed(2);
        QVERIFY(f().campaign->repository()->updateContent(*f().campaign->sendAhtmlContent()));
        const QString id = addImage(QByteArray());
        const QString name = QStringLiteral("obj-%1-pic.png").arg(id);
        const QString sendID = f().campaign->sendA()->ID().toString();
        for (const qint64 space : {1, 2, 3}) {
            const QString file = QDir(f().campaign->imageFolderWithSendID(sendID, 2, space)).filePath(name);
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write("PNGDATA") == 7);
        }
        store(QStringLiteral("<html><body><p>Sale</p><img src=\"%1\"></body></html>").arg(name));
        std::unique_ptr<BasicEditorViewController> page;
        {
            const GuiThreadStatementsFail check;
            HeldDatabaseQueue held(f().campaign->repository()->databaseQueue());
            page = showPage();
            QSignalSpy loaded(page.get(), &BasicEditorViewController::contentLoaded);
            QTRY_VERIFY_WITH_TIMEOUT(f().campaign->messageWrites().isPending(sendID), kWait);
            QTest::qWait(200);
            QVERIFY(loaded.isEmpty());
            QVERIFY(!held.outwaited());
            held.release();
            QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWait);
            // The copy is shown by the path it came from; the e-mail heads the fields.
            QVERIFY2(page->source().contains(QStringLiteral("src=\"/pics/pic.png\"")), qPrintable(page->source()));
            QVERIFY(!page->fields().isEmpty());
            QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
            QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);

            QSignalSpy changes(page->editor(), &CodeMirrorView::didChangeContent);
            page->editor()->webView()->page()->runJavaScript(
                QStringLiteral("editor.setCursor({line: 0, ch: 0}); editor.replaceSelection('<p>Spring</p>');"));
            QTRY_VERIFY_WITH_TIMEOUT(changes.count() > 0 && page->source().contains(QStringLiteral("Spring")), kWait);
            QSignalSpy saved(page->model(), &BasicEditorModel::saved);
            page->viewWillDisappear();
            QVERIFY(saved.count() > 0 || saved.wait(kWait));
        }
        // Stored by its copy, with its row.
        QVERIFY2(stored().contains(QStringLiteral("Spring")), qPrintable(stored()));
        QVERIFY2(stored().contains(QStringLiteral("src=\"%1\"").arg(name)), qPrintable(stored()));
        const auto rows = f().campaign->repository()->objectsWhereSendID(sendID);
        QCOMPARE(int(rows.size()), 1);
        QCOMPARE(rows.first()->ID().toString(), id);
    }

    void theEmptyPageIsRecognisedInAnyCase()
    {
        QVERIFY(
            BasicEditorModel::isEmptyPage(QStringLiteral("<html>\n\t<head>\n\t</head>\n\t<body>\n\t</body>\n</html>")));
        QVERIFY(
            BasicEditorModel::isEmptyPage(QStringLiteral("<HTML>\n\t<HEAD>\n\t</HEAD>\n\t<BODY>\n\t</BODY>\n</HTML>")));
        QVERIFY(!BasicEditorModel::isEmptyPage(QStringLiteral("<html><body>x</body></html>")));
    }

    void missingAndEmptyImageFilesAreCounted()
    {
        store(QStringLiteral("<html><body><p>x</p></body></html>"));
        BasicEditorModel model(f().campaign, true);
        addImage("png bytes");
        QCOMPARE(model.missingImageCount(), 0);
        addImage(QByteArray(""));
        addImage(QByteArray());
        QCOMPARE(model.missingImageCount(), 2);
    }

    void theValidityFollowsTheText()
    {
        BasicEditorModel model(f().campaign, true);
        f().campaign->setSendAHtmlContentValid(false);
        QVERIFY(model.updateValidity(QStringLiteral("<p>x</p>")));
        QVERIFY(f().campaign->sendAHtmlContentValid());
        QVERIFY(!model.updateValidity(QStringLiteral("<p>xy</p>")));
        QVERIFY(model.updateValidity(QString()));
        QVERIFY(!f().campaign->sendAHtmlContentValid());
    }

    // Each edit reaches the page as itself, not with the whole text: whatever the edit,
    // the text the page holds stays the editor's, line ends of other systems included.
    void theTextHeldFollowsEveryKindOfEdit()
    {
        store(kMessage);
        auto page = showPage();
        QSignalSpy loaded(page.get(), &BasicEditorViewController::contentLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWait);
        page->editor()->setContent(QStringLiteral("<p>one</p>\r\n<p>t\u00e9o</p>\r<p>three</p>\n"));
        QSignalSpy changes(page->editor(), &CodeMirrorView::didChangeContent);
        const QStringList edits = {
            // a key in the middle of a line, after a character outside ASCII
            QStringLiteral("editor.setCursor({line: 1, ch: 5}); editor.replaceSelection('x');"),
            // a line break typed
            QStringLiteral("editor.setCursor({line: 0, ch: 3}); editor.replaceSelection('\\n');"),
            // a selection over lines replaced
            QStringLiteral("editor.setSelection({line: 1, ch: 2}, {line: 3, ch: 4}); editor.replaceSelection('AB');"),
            // several cursors: one operation with several edits
            QStringLiteral("editor.setSelections([{anchor: {line: 0, ch: 0}, head: {line: 0, ch: 0}},"
                           "{anchor: {line: 1, ch: 0}, head: {line: 1, ch: 0}}]); editor.replaceSelection('#');"),
            QStringLiteral("editor.undo();"),
            // the last character deleted, then all of it
            QStringLiteral("editor.execCommand('goDocEnd'); editor.execCommand('delCharBefore');"),
            QStringLiteral("editor.execCommand('selectAll'); editor.replaceSelection('');"),
        };
        for (const QString& script : edits) {
            const int before = changes.count();
            page->editor()->webView()->page()->runJavaScript(script);
            QTRY_VERIFY_WITH_TIMEOUT(changes.count() > before, kWait);
            QString held;
            bool read = false;
            page->editor()->content([&](const QString& text) {
                held = text;
                read = true;
            });
            QTRY_VERIFY_WITH_TIMEOUT(read, kWait);
            QCOMPARE(page->source(), held);
        }
        QVERIFY(page->source().isEmpty());
    }

    void theEditorReportsOnlyTheUsersEdits()
    {
        store(kMessage);
        auto page = showPage();
        QSignalSpy loaded(page.get(), &BasicEditorViewController::contentLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, kWait);
        QVERIFY(page->source().contains(QStringLiteral("&lt;fresh&gt;")));
        QSignalSpy changes(page->editor(), &CodeMirrorView::didChangeContent);
        // Replacing the content is no edit; inserting at the caret is one, and it comes
        // after the replacement's, which would have come first.
        page->editor()->setContent(QStringLiteral("<p>Replaced</p>"));
        page->editor()->insertAtSelection(QStringLiteral("<b>typed</b>"));
        QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, kWait);
        QVERIFY2(page->source().contains(QStringLiteral("<b>typed</b>")), qPrintable(page->source()));
        QVERIFY(page->source().contains(QStringLiteral("Replaced")));
        // A page script cannot reach anything but ready, change and log.
        bool answered = false;
        QString error;
        page->editor()->bridge()->call(QStringLiteral("NoSuchFunction"), {}, [&](const QJsonValue&, const QString& e) {
            answered = true;
            error = e;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, kWait);
        QVERIFY(!error.isEmpty());

        // The field from the menu, lower-cased.
        FieldMergeTag field;
        field.setCaption(QStringLiteral("Pr\u00e9nom"));
        page->editor()->insertField(field);
        QTRY_VERIFY_WITH_TIMEOUT(page->source().contains(QStringLiteral("((pr\u00e9nom))")), kWait);

        // Leaving records the edited source (on the campaign's queue).
        QSignalSpy saved(page->model(), &BasicEditorModel::saved);
        page->viewWillDisappear();
        QVERIFY(saved.count() > 0 || saved.wait(kWait));
        QVERIFY2(stored().contains(QStringLiteral("typed")), qPrintable(stored()));
        QVERIFY(stored().contains(QStringLiteral("pr\u00e9nom")));
    }

    void thePageShowsSourceAndPreview()
    {
        QDir().mkpath(imageFolder());
        QImage picture(160, 60, QImage::Format_RGB32);
        picture.fill(QColor(236, 102, 8));
        const QString id = UUIDShort::UUIDShortString();
        QVERIFY(picture.save(QDir(imageFolder()).filePath(QStringLiteral("obj-%1-banner.png").arg(id)), "PNG"));
        store(QStringLiteral("<html><body style=\"font-family: sans-serif\"><h1>Spring sale</h1>"
                             "<img src=\"obj-%1-banner.png\"><p>Everything at half price until Sunday.</p>"
                             "<p><a href=\"https://shop.example/sale\">See the sale</a></p></body></html>")
                  .arg(id));
        auto page = showPage();
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        QTest::qWait(1500);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("code_editor_page")).isEmpty());
        // Orientation twice: back to side by side.
        page->switchOrientation();
        QCOMPARE(page->splitView()->orientation(), Qt::Vertical);
        page->switchOrientation();
        QCOMPARE(page->splitView()->orientation(), Qt::Horizontal);
    }

    // What the person types is previewed under the views' policy, without its scripts.
    void thePreviewRunsNothingOfTheMessage()
    {
        store(QStringLiteral("<html><head><title>Sale</title></head><body><p>Spring</p></body></html>"));
        auto page = showPage();
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        page->editor()->insertAtSelection(
            QStringLiteral("<script>document.title='ran'</script><img src=\"x.png\" onerror=\"document.title='ran'\">"
                           "<p>Typed</p>"));
        const auto state = std::make_shared<QString>();
        const auto asking = std::make_shared<bool>(false);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!*asking) {
                    *asking = true;
                    page->preview()->page()->runJavaScript(
                        QStringLiteral(
                            "[document.body && document.body.textContent.indexOf('Typed') >= 0,"
                            " !!document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]'),"
                            " document.getElementsByTagName('script').length, !!document.querySelector('[onerror]'),"
                            " document.title].join('|')"),
                        QWebEngineScript::ApplicationWorld, [state, asking](const QVariant& value) {
                            *state = value.toString();
                            *asking = false;
                        });
                }
                return state->startsWith(QLatin1String("true|"));
            }(),
            kWait);
        QCOMPARE(*state, QStringLiteral("true|true|0|false|Sale"));
    }

    // The preview follows the typing, also in a long message outside ASCII; its file
    // goes with the page.
    void thePreviewFollowsTheEditsOfALongMessage()
    {
        QString body;
        for (int p = 0; body.size() < 500 * 1024; ++p)
            body += QStringLiteral(
                        "<p>%1 \u00e9t\u00e9 \u00e0 \u00e9t\u00e9 \u00e0 \u00e9t\u00e9 \u00e0 \u00e9t\u00e9</p>\n")
                        .arg(p);
        store(QStringLiteral("<html><head><title>Long</title></head><body>\n%1</body></html>").arg(body));
        // A document left by a page that ended abruptly goes with the first preview.
        const QString messageFolder =
            f().campaign->sendPath(*f().campaign->sendA()) + QStringLiteral("/StandardEditor/");
        QVERIFY(BasicEditorModel::writePreviewFile(messageFolder + QStringLiteral(".preview-57.html"), "<p>old</p>"));
        auto page = showPage();
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        page->editor()->insertAtSelection(QStringLiteral("<p>Typed \u00e9t\u00e9</p>"));
        // The page's text, asked again once answered (the answer may come after the page).
        const auto shown = std::make_shared<QString>();
        const auto asking = std::make_shared<bool>(false);
        const QString last = QStringLiteral("%1 \u00e9t\u00e9").arg(body.count(QStringLiteral("<p>")) - 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!*asking) {
                    *asking = true;
                    page->preview()->page()->toPlainText([shown, asking](const QString& text) {
                        *shown = text;
                        *asking = false;
                    });
                }
                return shown->contains(QStringLiteral("Typed \u00e9t\u00e9")) && shown->contains(last);
            }(),
            kWait);
        const QDir folder(page->model()->previewFolder());
        const QStringList previewFiles{QStringLiteral(".preview-*")};
        QCOMPARE(folder.entryList(previewFiles, QDir::Files | QDir::Hidden).size(), 1);
        page->viewWillDisappear();
        QVERIFY(folder.entryList(previewFiles, QDir::Files | QDir::Hidden).isEmpty());
    }

    // The preview waits for typing to pause, but typing that never pauses still reaches
    // it; once typing stops, it shows everything typed.
    void thePreviewFollowsTypingThatNeverPauses()
    {
        store(kMessage);
        auto page = showPage();
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        const int loads = page->previewLoads();
        QString typed;
        QElapsedTimer typing;
        typing.start();
        // A key every 100 ms, for longer than the preview's longest wait.
        while (typing.elapsed() < BasicEditorViewController::kPreviewMaxDelayMs + 1000) {
            page->editor()->insertAtSelection(QStringLiteral("Zq"));
            typed += QStringLiteral("Zq");
            QTest::qWait(100);
        }
        QVERIFY(page->previewLoads() > loads);
        const auto shown = std::make_shared<QString>();
        const auto asking = std::make_shared<bool>(false);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (!*asking) {
                    *asking = true;
                    page->preview()->page()->toPlainText([shown, asking](const QString& text) {
                        *shown = text;
                        *asking = false;
                    });
                }
                return shown->contains(typed);
            }(),
            kWait);
    }

    void aMissingImageOpensTheStoragePopin()
    {
        store(QStringLiteral("<html><body><img src=\"obj-x-pic.png\"></body></html>"));
        addImage(QByteArray());
        auto page = showPage();
        QTRY_VERIFY_WITH_TIMEOUT(std::dynamic_pointer_cast<StoragePopinController>(page->openPopin()) != nullptr,
                                 kWait);
    }

    void aCampaignNoLongerADraftIsMaskedAndNeverWritten()
    {
        store(kMessage);
        const QString before = stored();
        f().campaign->metadata()->setState(1);
        auto page = showPage();
        const QDir folder(page->model()->previewFolder());
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        QSignalSpy previews(page.get(), &BasicEditorViewController::previewLoaded);
        QTRY_VERIFY_WITH_TIMEOUT(previews.count() >= 1, kWait);
        QVERIFY(page->maskingView()->isVisible());
        QVERIFY(!page->storageButton()->isEnabled());
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), files);
        page->viewWillDisappear();
        QCOMPARE(stored(), before);
    }
};

QTEST_MAIN(CodeEditorPageTest)
#include "tst_CodeEditorPage.moc"
