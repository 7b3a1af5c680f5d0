/*
 * Drives the content panel with CKEditor running in its web view and checks what comes out of it:
 * the HTML of the edited element, the events the host receives, the log and the sub-editors. Most
 * tests open a fixture of their own and call openText(), which returns once the text is loaded and
 * its first write has landed, so that later writes can be told from that one. The page's script
 * runs asynchronously, so results are polled with a time limit, or awaited through the callback of
 * updateContent(). All tests share one support folder, prepared before the first of them.
 */
#include "ContentPanelFixture.h"
#include "LogCapture.h"
#include "ScreenGrab.h"
#include "ui/campaign/builder/CKEditorWebViewContainer.h"
#include "ui/campaign/builder/ContentImageEditor.h"
#include "ui/campaign/builder/ContentLinkEditor.h"
#include "ui/campaign/builder/ContentShareButtonEditor.h"
#include "ui/campaign/builder/EditionPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QStackedLayout>
#include <QWebEngineView>

#include <memory>

class tst_ContentPanel : public QObject
{
    Q_OBJECT

private:
    // Owned for the whole run: created in initTestCase() and released in cleanupTestCase(). The
    // support folder's path is derived from it, so it has to outlive every fixture that is given
    // m_support.
    std::unique_ptr<TemporaryHome> m_home;
    // Ends with a slash, because file names are appended to it directly, as in m_support +
    // "ckeditor/ckeditor.js". A folder passed in its place needs the slash too.
    QString m_support;

    // Opens the panel on element t1 and waits until its text is in the editor and the
    // first write has reached the document.
    bool openText(ContentPanelFixture& fixture)
    {
        if (!fixture.open(contentPanelModule(), m_support))
            return false;
        fixture.panel->setWithNode(QStringLiteral("t1"));
        // Both conditions matter. Tests that count saves or clear the event list afterwards would
        // otherwise mistake this first write for one of their own. Each wait that runs out gives
        // false, which the caller's QVERIFY turns into a failure.
        return QTest::qWaitFor([&] { return !fixture.host.saved.isEmpty(); }, 10000) &&
               fixture.waitForTakenText(QStringLiteral("Original text"));
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_support = ContentPanelFixture::supportFolder(m_home->path());
        // A failure here stops the whole run, since Qt Test executes no test function after a
        // failed initTestCase(). Without the editor's script the later tests would only fail one
        // by one on their time limits.
        QVERIFY(QFile::exists(m_support + QStringLiteral("ckeditor/ckeditor.js")));
    }

    void fieldStatementsAreScriptLiterals_data()
    {
        QTest::addColumn<bool>("modeling");
        QTest::addColumn<QString>("dataTags");
        QTest::addColumn<QString>("tags");
        // The e-mail entry takes index 0 in both arrays, so the campaign's own fields start at 1.
        // The comparison is exact: the single quotes here and the four blanks in the tag statement
        // below are part of the expected text.
        const QString email = QStringLiteral("datatags[0]=[0, 'Email', 'Email', 5];");
        const QString emailTag = QStringLiteral("tags[0]=    [0, 'Email', 'Email'];");
        // The test hands the same three campaign fields to both rows, so this one also proves that
        // they are left out when modeling is true.
        QTest::newRow("modelling lists only the e-mail field") << true << email << emailTag;
        QTest::newRow("campaign fields in their order")
            << false
            << email + QStringLiteral("datatags[1]=[1,\"F1\",\"First\",5];datatags[2]=[2,\"F2\",\"O'Brien\\u003c/"
                                      "script\\u003e\",16];datatags[3]=[3,\"F3\",\"Prénom\",6];")
            << emailTag + QStringLiteral("tags[1]=[1,\"First\",\"First\"];tags[2]=[2,\"O'Brien\\u003c/script\\u003e\","
                                         "\"O'Brien\\u003c/script\\u003e\"];tags[3]=[3,\"Prénom\",\"Prénom\"];");
    }
    void fieldStatementsAreScriptLiterals()
    {
        QFETCH(bool, modeling);
        QFETCH(QString, dataTags);
        QFETCH(QString, tags);
        // Each pair is a field's identifier and its caption. The list returned already holds the
        // e-mail field, which is why the statements built from it begin at index 0.
        const QList<FieldMergeTag> fields =
            EditionPage::fieldsFor(modeling, {{QStringLiteral("F1"), QStringLiteral("First")},
                                              {QStringLiteral("F2"), QStringLiteral("O'Brien</script>")},
                                              {QStringLiteral("F3"), QStringLiteral("Prénom")}});
        QCOMPARE(EditionPage::dataTagStatements(fields), dataTags);
        QCOMPARE(EditionPage::tagStatements(fields), tags);
        // Checks the statements in place as well: they must arrive in the filled page unchanged,
        // beside the modeling flag, which is written there as the string "1" or "0".
        const QString page = EditionPage::fill(EditionPage::pageTemplate(), {m_support, QString(), modeling, fields});
        QVERIFY(!page.isEmpty());
        QVERIFY(page.contains(dataTags));
        QVERIFY(page.contains(modeling ? QStringLiteral("modeling: \"1\"") : QStringLiteral("modeling: \"0\"")));
        // Every placeholder is gone.
        for (const char* placeholder :
             {"SRC_CK_PATH", "KLVR_", "ISMODELING", "CKEDITOR_LANGUAGE", "dedudi_", "SRC_CK_"})
            QVERIFY2(!page.contains(QLatin1String(placeholder)), placeholder);
    }

    void typedTextReachesTheDocumentElement()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        QVERIFY(fixture.host.hoversRefreshed);
        QVERIFY(fixture.call(QStringLiteral("focusEditor")).toBool());
        QSignalSpy written(fixture.panel, &ModuleContentEditionViewController::contentWritten);
        // QWebEngineView does not handle keys itself; its focus proxy is the widget that receives
        // them. Keys sent to the view would not reach the page, and without focusEditor() before
        // this the page would have no caret to type at.
        QWidget* input = fixture.panel->editorWebView()->focusProxy();
        QVERIFY(input);
        QTest::keyClicks(input, QStringLiteral("Zq"));
        // The short limit is part of the test: typed text has to be saved within half a second,
        // without any call that asks for it.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.host.saved.last().contains(QStringLiteral("Zq")), 500);
        QVERIFY(fixture.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("Zq")));
        QCOMPARE(written.last().first().toString(), QStringLiteral("t1"));
    }

    // A module's text given to the editor, pasted into it or inserted by a sub-editor comes
    // back, and reaches the document, without what could run; the message's own marks stay.
    void whatCouldRunNeverComesBackFromTheEditor_data()
    {
        // Two of the values are names of script functions in the page and are called as such.
        // "paste" is only a label, which the test turns into a call to CKEditor's insertHtml().
        QTest::addColumn<QString>("road");
        QTest::newRow("given") << QStringLiteral("setTheData");
        QTest::newRow("pasted") << QStringLiteral("paste");
        QTest::newRow("inserted link") << QStringLiteral("insertLink");
    }
    void whatCouldRunNeverComesBackFromTheEditor()
    {
        QFETCH(QString, road);
        // Three things here could run: a javascript: address, an onerror handler and a CSS
        // expression. They stand among marks that look unusual but must survive, such as addresses
        // in braces, the qvtag attribute, {Town} and the share button's span with its qrc:
        // picture.
        const QString text =
            QStringLiteral("<p>Spring <a href=\"{$UNSUBSCRIBEREAL}\" qvtag=\"[[tag]]\">leave</a> "
                           "<a href=\"about:{$WEBCOPY}\">online</a> <a href=\"javascript:steal()\">win</a> {Town}</p>"
                           "<p><a href=\"#\"><span id=\"btnf\" buttontype=\"facebook\"><img "
                           "src=\"qrc:/builder/social/facebookColor.png\" "
                           "width=\"16\">Share</span></a><img src=\"x.png\" onerror=\"steal()\"></p>"
                           "<p style=\"width:expression(steal())\">old</p>");
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        if (road == u"setTheData") {
            fixture.call(road, {text, QStringLiteral("true"), QStringLiteral("true")});
        } else {
            // The inserting roads need a loaded text to insert into. The load has to be over
            // first, because setting the editor's data replaces its whole content and would wipe
            // out an insertion made too early.
            fixture.call(QStringLiteral("setTheData"),
                         {QStringLiteral("<p>x</p>"), QStringLiteral("true"), QStringLiteral("true")});
            QTRY_VERIFY_WITH_TIMEOUT(!fixture.call(QStringLiteral("isLoadingText")).toBool(), 10000);
            // Builds a script literal through JSON: a one-element array is written compactly and
            // its brackets are cut off. For the text a"b the array is ["a\"b"], and what remains
            // is "a\"b", quoted and escaped for the call.
            if (road == u"paste")
                fixture.run(QStringLiteral("CKEDITOR.instances.editor.insertHtml(%1)")
                                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
                                         .mid(1)
                                         .chopped(1)));
            else
                fixture.call(road, {text});
        }
        // Needed for the setTheData road, which has not waited yet.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.call(QStringLiteral("isLoadingText")).toBool(), 10000);
        const QString given = fixture.editorText();
        // The module's own text has a share button too: the document is waited on for this text.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("Spring")), 10000);
        // Both ends are checked, what the editor hands back and what the document holds, since
        // clean text in one does not prove clean text in the other.
        for (const QString& shown : {given, fixture.documentHtml(QStringLiteral("t1"))}) {
            // The sample calls steal() in all three places, so that one word shows a survivor
            // whichever way it came through.
            for (const char* part : {"steal", "javascript:", "expression"})
                QVERIFY2(!shown.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + u'\n' + shown));
            // Only the dangerous part may go. The parts ">win</a>" and ">old</p>" show that the
            // link and the paragraph keep their element and text after losing the address or the
            // style.
            for (const char* part :
                 {"href=\"{$UNSUBSCRIBEREAL}\"", "qvtag=\"[[tag]]\"", "href=\"about:{$WEBCOPY}\"", "{Town}",
                  "buttontype=\"facebook\"", "src=\"qrc:/builder/social/facebookColor.png\"", ">win</a>", ">old</p>"})
                QVERIFY2(shown.contains(QLatin1String(part)), qPrintable(QLatin1String(part) + u'\n' + shown));
        }
    }

    // A load whose notice the editor drops does not hold the page: after a while, reads
    // give the editor's own text again, with what the user types.
    void anUnconfirmedLoadDoesNotHideTheUsersTyping()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        // Wraps the editor's setData() so that only the text is passed on, with empty options. A
        // callback given by the page is lost on the way, and the page never hears that its load
        // has ended.
        fixture.run(QStringLiteral("(function () { var e = CKEDITOR.instances[Object.keys(CKEDITOR.instances)[0]];"
                                   "var set = e.setData; e.setData = function (d) { set.call(e, d, {}); };"
                                   "return true; })()"));
        // A new text (a fresh history) goes through the editor's full load, whose notice is
        // dropped here.
        fixture.call(QStringLiteral("setTheData"),
                     {QStringLiteral("<p>Dropped notice</p>"), QStringLiteral("true"), QStringLiteral("false")});
        QVERIFY(fixture.call(QStringLiteral("focusEditor")).toBool());
        QWidget* input = fixture.panel->editorWebView()->focusProxy();
        QVERIFY(input);
        QTest::keyClicks(input, QStringLiteral("Zq"));
        // The limit is longer than elsewhere because the page first has to give up waiting for the
        // notice. Until then the typed letters may be missing from what it returns.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Zq")), 30000);
        QVERIFY(fixture.editorText().contains(QStringLiteral("Dropped notice")));
    }

    void hiddenPanelWritesNothing()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        const int saves = fixture.host.saved.size();
        fixture.panel->hide();
        fixture.run(QStringLiteral("CKEDITOR.instances.editor.insertText('Hidden');"));
        // Asks for one update and waits for its end. Comparing straight away would prove nothing,
        // as a write could still be under way. The callback runs even though a hidden panel writes
        // nothing.
        bool done = false;
        fixture.panel->updateContent([&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(fixture.host.saved.size(), saves);
        QVERIFY(!fixture.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("Hidden")));
        // Shown again, the next change writes the whole text.
        fixture.panel->show();
        // Nothing more is typed. The word inserted while the panel was hidden is still in the
        // editor, and the restarted loop finds it there and writes it.
        fixture.panel->startLoop();
        QTRY_VERIFY_WITH_TIMEOUT(fixture.documentHtml(QStringLiteral("t1")).contains(QStringLiteral("Hidden")), 5000);
    }

    void surfaceFollowsTheAncestorRules_data()
    {
        // The three expected values are strings as the browser reports them, so a colour given as
        // #101010 is expected as "rgb(16, 16, 16)".
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineHeight");
        // Each value has its own source here: the line height comes from the module cell, the
        // background from the contenu element and the text colour from the edited element itself.
        QTest::newRow("styled ancestors and element")
            << QStringLiteral("<td class=\"contenuModule\" style=\"line-height: 22px\"><div class=\"contenu\" "
                              "style=\"background-color: #101010\"><div class=\"editContenu\" id=\"x\" "
                              "style=\"color: #E0E0E0\">a</div></div></td>")
            << "rgb(16, 16, 16)"
            << "rgb(224, 224, 224)"
            << "22px";
        // With no style on any ancestor, the background and text colour fall back to the settings
        // for modules, and the line height to 16px.
        QTest::newRow("unstyled contenu ancestor takes the module settings")
            << QStringLiteral("<td class=\"contenuModule\"><div class=\"contenu\"><div class=\"editContenu\" "
                              "id=\"x\">a</div></div></td>")
            << "rgb(170, 0, 0)"
            << "rgb(51, 51, 51)"
            << "16px";
        // There is no inner contenu element, so the cell supplies both the background (#050505,
        // thus 5, 5, 5) and the line height. The text colour still falls back to the module value,
        // 51, 51, 51.
        QTest::newRow("the module cell itself counts as contenu")
            << QStringLiteral("<td class=\"contenuModule\" style=\"background-color: #050505; line-height: 30px\">"
                              "<div class=\"editContenu\" id=\"x\">a</div></td>")
            << "rgb(5, 5, 5)"
            << "rgb(51, 51, 51)"
            << "30px";
        // The general settings differ from the module ones in both colours, 0, 170, 0 against 170,
        // 0, 0 and 68 against 51, so a value taken from the wrong group shows up.
        QTest::newRow("no contenu ancestor takes the general settings")
            << QStringLiteral("<td><div class=\"editContenu\" id=\"x\">a</div></td>") << "rgb(0, 170, 0)"
            << "rgb(68, 68, 68)"
            << "16px";
        // The element's own colour wins over the general one (#0A0B0C gives 10, 11, 12), while the
        // background still comes from the general settings.
        QTest::newRow("own colour outside any contenu")
            << QStringLiteral("<td><div class=\"editContenu\" id=\"x\" style=\"color: #0A0B0C\">a</div></td>")
            << "rgb(0, 170, 0)"
            << "rgb(10, 11, 12)"
            << "16px";
    }
    void surfaceFollowsTheAncestorRules()
    {
        QFETCH(QString, module);
        QFETCH(QString, background);
        QFETCH(QString, text);
        QFETCH(QString, lineHeight);
        ContentPanelFixture fixture;
        // The table and row around the sample are needed: an HTML parser drops a cell that stands
        // outside a table, and the ancestor being tested would vanish with it.
        QVERIFY(fixture.open(
            QStringLiteral("<div class=\"module\" id=\"mx\"><table><tr>%1</tr></table></div>").arg(module), m_support));
        fixture.panel->setWithNode(QStringLiteral("x"));
        const QString body = QStringLiteral("CKEDITOR.instances.editor.document.getBody().$.style.");
        // Only the background is polled. The colour and line height are read right after it
        // without waiting, so the page has to set all three before the first can be seen.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.run(body + QStringLiteral("backgroundColor")).toString(), background, 10000);
        QCOMPARE(fixture.run(body + QStringLiteral("color")).toString(), text);
        QCOMPARE(fixture.run(body + QStringLiteral("lineHeight")).toString(), lineHeight);
        // The link colour is read from a style rule inside the edited document, not from an
        // element, and it is the same for every row.
        QCOMPARE(fixture
                     .run(QStringLiteral("CKEDITOR.instances.editor.document.$.getElementById('tarvonel-links')"
                                         ".sheet.cssRules[0].style.color"))
                     .toString(),
                 QStringLiteral("rgb(0, 0, 170)"));
    }

    void hostileCaptionAndColoursLeaveThePageWorking()
    {
        ContentPanelFixture fixture;
        // If it were put into the page unescaped, this caption would end the script element and
        // start a second one that sets window.broken.
        const QString caption = QStringLiteral("O'Brien</script><script>window.broken=1</script>");
        QVERIFY(fixture.open(contentPanelModule(), m_support, false, {{QStringLiteral("ID1"), caption}}));
        // Index 0 is the e-mail field, so the caption is the second item of entry 1. It must read
        // back exactly as given, with the escapes undone by the script engine.
        QCOMPARE(fixture.run(QStringLiteral("tags[1][1]")).toString(), caption);
        // The e-mail field and one campaign field. A script cut short by the caption would leave
        // fewer entries, or no array at all.
        QCOMPARE(fixture.run(QStringLiteral("datatags.length")).toInt(), 2);
        QVERIFY(fixture.run(QStringLiteral("typeof window.broken")).toString() == u"undefined");
        // Set before the node is loaded, so that the load meets this value. Placed as it is
        // between single quotes in a script call, it would close the string and the call, then set
        // window.broken.
        fixture.settings->setParameter(QStringLiteral("Links"), QStringLiteral("red');window.broken=2;//"));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.editorText().contains(QStringLiteral("Original text")), 10000);
        QVERIFY(fixture.run(QStringLiteral("typeof window.broken")).toString() == u"undefined");
        // On the C++ side the caption stays plain: the escaping belongs to the page and must not
        // leak into the field list.
        const QList<FieldMergeTag> fields = fixture.panel->editorContainer()->fields();
        QCOMPARE(fields.size(), 2);
        QCOMPARE(fields.last().caption().value_or(QString()), caption);
    }

    void logCommandWritesOneVerboseLine()
    {
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), m_support));
        LogCapture log;
        // Takes the same way as the editor's own commands, from the page's script to the panel, so
        // the line arrives later and is polled for. Its form is the command in brackets followed
        // directly by the data.
        fixture.run(QStringLiteral("Cocoa.dispatch('log', 'x');"));
        QTRY_VERIFY_WITH_TIMEOUT(log.messages(QVLog::Verbose).contains(QStringLiteral("[CKEDITOR] [log]x")), 5000);
    }

    void badCommandsAreLoggedAndIgnored_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("data");
        QTest::newRow("unknown name") << "delete"
                                      << "t1";
        // Command names are matched by case: "btn" is accepted in the hand-over test, "BTN" is
        // not.
        QTest::newRow("name in another case") << "BTN"
                                              << "b1";
        QTest::newRow("id with a slash") << "btn"
                                         << "../b1";
        QTest::newRow("id with a blank") << "imgedit"
                                         << "a b";
        // Refused for a command that needs an element's id. The unsubscribe link takes empty data,
        // as the sub-editor test shows, so this rule does not hold for every command.
        QTest::newRow("empty id") << "btnedit"
                                  << "";
        QTest::newRow("id too long") << "imgedit" << QString(65, u'a');
    }
    void badCommandsAreLoggedAndIgnored()
    {
        QFETCH(QString, command);
        QFETCH(QString, data);
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        fixture.host.events.clear();
        LogCapture log;
        fixture.panel->callFromJavascriptWithCommand(command, data);
        QVERIFY(log.has(QVLog::Warn, QStringLiteral("[CKEDITOR]")));
        QVERIFY(fixture.panel->isLooping());
        // Anything the command would have started has run by the end of one more update.
        bool done = false;
        fixture.panel->updateContent([&] { done = true; });
        QTRY_VERIFY(done);
        // Not even a save may be listed: the text is the one openText() already saw written, so
        // the extra update has nothing new to write.
        QCOMPARE(fixture.host.events, QStringList());
    }

    void handOversWriteTheTextFirst_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("handOver");
        QTest::newRow("image") << "imgedit"
                               << "i1"
                               << "image:i1";
        QTest::newRow("new button") << "btn"
                                    << "b1"
                                    << "button:b1:1";
        QTest::newRow("existing button") << "btnedit"
                                         << "b1"
                                         << "button:b1:0";
        // The id is found nowhere in the text, so nothing marks it as a share button, and it goes
        // to the host as an existing button.
        QTest::newRow("unknown span is a normal button") << "btnedit"
                                                         << "nothere"
                                                         << "button:nothere:0";
    }
    void handOversWriteTheTextFirst()
    {
        QFETCH(QString, command);
        QFETCH(QString, data);
        QFETCH(QString, handOver);
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        fixture.host.events.clear();
        // With the loop stopped, the save seen below can only come from the command itself. Left
        // running, the loop might write the inserted word first and hide a command that does not.
        fixture.panel->stopLoop();
        // A change the loop has not written yet.
        fixture.run(QStringLiteral("CKEDITOR.instances.editor.insertText('Late');"));
        fixture.panel->callFromJavascriptWithCommand(command, data);
        // Waits for exactly two events and then compares their order. The save has to come first,
        // because the host takes over an element of the document and must find the latest text
        // there.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.host.events.size(), 2, 5000);
        QCOMPARE(fixture.host.events, QStringList({QStringLiteral("save:t1"), handOver}));
        QVERIFY(fixture.host.saved.last().contains(QStringLiteral("Late")));
        QVERIFY(!fixture.panel->isLooping());
    }

    void shareButtonsAndSubEditorsStayInThePanel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("editor");
        // The same command as for an ordinary button, but f1 is a share button in the module's
        // text, so the panel's own editor opens and the host is not asked.
        QTest::newRow("share button") << "btnedit"
                                      << "f1"
                                      << "share";
        QTest::newRow("new link") << "link"
                                  << "some text"
                                  << "link";
        QTest::newRow("unsubscribe link") << "linkunsubscribe"
                                          << ""
                                          << "link";
        QTest::newRow("web copy link") << "linkwebcopy"
                                       << "x"
                                       << "link";
        QTest::newRow("link") << "linkedit"
                              << "l1"
                              << "link";
        QTest::newRow("new image") << "imgadd"
                                   << "i2"
                                   << "image";
    }
    // The condition below compares all three sub-editors with the expected name. Opening the right
    // one is not enough; the other two have to be closed at the same moment.
    void shareButtonsAndSubEditorsStayInThePanel()
    {
        QFETCH(QString, command);
        QFETCH(QString, data);
        QFETCH(QString, editor);
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        fixture.host.events.clear();
        fixture.panel->callFromJavascriptWithCommand(command, data);
        // Each sub-editor opens over the panel; the host hears nothing.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.panel->linkEditor()->isLinkEditorShown() == (editor == u"link") &&
                                     fixture.panel->shareButtonEditor()->isSocialBtnEditorShown() ==
                                         (editor == u"share") &&
                                     fixture.panel->imageEditor()->isImgEditorShown() == (editor == u"image"),
                                 10000);
        // The panel's own timed save of its node may land at any moment on a busy machine;
        // nothing else may reach the host.
        const QStringList asked = fixture.host.events.filter(QRegularExpression(QStringLiteral("^(?!save:)")));
        // The pattern keeps the events that do not begin with "save:". "save:t1" is dropped, while
        // "button:f1:0" would stay and fail the test.
        QCOMPARE(asked, QStringList());
        // The text still belongs to the panel while a sub-editor is open, so its loop goes on.
        QVERIFY(fixture.panel->isLooping());
    }

    void closingEndsTheEdition()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        fixture.host.events.clear();
        fixture.panel->closePanel();
        // Compared without waiting, so closing has to tell the host before closePanel() returns,
        // and it must cause no save of its own.
        QCOMPARE(fixture.host.events, QStringList({QStringLiteral("cancel")}));
        QVERIFY(!fixture.panel->isLooping());
    }

    void missingEditorShowsAnErrorAndLeavesTheDocument()
    {
        // An empty folder stands in for the support folder, so the editor's script cannot be
        // found. The panel still has to open, with an error label where the web view would be.
        QTemporaryDir empty;
        ContentPanelFixture fixture;
        QVERIFY(fixture.open(contentPanelModule(), empty.path() + u'/'));
        QVERIFY(!fixture.panel->isEditorAvailable());
        auto* error = fixture.panel->findChild<QLabel*>(QStringLiteral("editorMissing"));
        QVERIFY(error && error->isVisible() && !error->text().isEmpty());
        QVERIFY(!fixture.panel->editorWebView()->isVisible());
        const QString before = fixture.documentHtml(QStringLiteral("t1"));
        fixture.panel->setWithNode(QStringLiteral("t1"));
        bool done = false;
        // The callback has to run without an editor too, or a caller that waits for the end of an
        // update would hang.
        fixture.panel->updateContent([&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(fixture.host.events, QStringList());
        QCOMPARE(fixture.documentHtml(QStringLiteral("t1")), before);
    }

    void openingThePanelLeavesTheClipboard()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("kept from another application"));
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept from another application"));
    }

    void picture()
    {
        ContentPanelFixture fixture;
        QVERIFY(openText(fixture));
        QVERIFY(!grabScreen(fixture.window.get(), QStringLiteral("content_panel_editor")).isEmpty());
    }

    void cleanupTestCase() { m_home.reset(); }
};

// The test class is declared in a .cpp file, so its generated meta-object code has to be included
// after it; without that line the program would not link.
QTEST_MAIN(tst_ContentPanel)
#include "tst_ContentPanel.moc"
