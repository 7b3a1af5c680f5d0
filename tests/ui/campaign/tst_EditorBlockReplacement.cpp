// A text handed back to the content panel's editor after an edit: the blocks that stay
// keep their nodes, the others are made, and the page then holds exactly what a full
// load of the same text gives.
#include "ContentPanelFixture.h"
#include "ScreenGrab.h"
#include "ui/campaign/builder/ContentLinkEditor.h"
#include "ui/widgets/QVTokenField.h"

#include <QJsonArray>
#include <QWebEngineView>

#include <memory>

namespace {

// Numbers the editing view's top-level nodes (in properties of the nodes, which leave
// the markup alone) and marks its element, which a full load replaces.
const char* const kMarkNodes = R"(
(function () {
    var root = CKEDITOR.instances.editor.editable().$;
    root.tarvonelProbe = true;
    var i = 0;
    for (var node = root.firstChild; node; node = node.nextSibling)
        node.tarvonelMark = i++;
    return true;
})())";

// The numbers of the top-level nodes, "new" for a node made since.
const char* const kMarks = R"(
(function () {
    var marks = [];
    var root = CKEDITOR.instances.editor.editable().$;
    for (var node = root.firstChild; node; node = node.nextSibling)
        marks.push(node.tarvonelMark === undefined ? "new" : String(node.tarvonelMark));
    return marks.join(",");
})())";

} // namespace

class tst_EditorBlockReplacement : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ContentPanelFixture> m_fixture;

    QVariant run(const QString& script) { return m_fixture->run(script); }
    QString pageHtml() { return run(QStringLiteral("CKEDITOR.instances.editor.editable().$.innerHTML")).toString(); }
    bool sameViewElement()
    {
        return run(QStringLiteral("!!CKEDITOR.instances.editor.editable().$.tarvonelProbe")).toBool();
    }
    void setText(const QString& text, bool fresh)
    {
        m_fixture->call(QStringLiteral("setTheData"),
                        {text, fresh ? QStringLiteral("true") : QStringLiteral("false"), QStringLiteral("true")});
    }

    // The editor's full load of the text, once it is in.
    bool loadWhole(const QString& text)
    {
        run(QStringLiteral("window.tarvonelLoaded = false; CKEDITOR.instances.editor.once('dataReady', "
                           "function () { window.tarvonelLoaded = true; }); true"));
        setText(text, true);
        return QTest::qWaitFor([&] { return run(QStringLiteral("window.tarvonelLoaded")).toBool(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<TemporaryHome>();
        const QString support = ContentPanelFixture::supportFolder(m_home->path());
        m_fixture = std::make_unique<ContentPanelFixture>();
        QVERIFY(m_fixture->open(contentPanelModule(), support));
        m_fixture->panel->setWithNode(QStringLiteral("t1"));
        QVERIFY(QTest::qWaitFor([&] { return !m_fixture->host.saved.isEmpty(); }, 30000));
    }

    void changedBlocksAloneAreMade_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("marks");
        const QString abc = QStringLiteral("<p>A</p><p>B</p><p>C</p>");
        QTest::newRow("one block changed")
            << abc << QStringLiteral("<p>A</p><p>B <b>2</b></p><p>C</p>") << QStringLiteral("0,new,2");
        QTest::newRow("first and last changed")
            << abc << QStringLiteral("<h1>A</h1><p>B</p><p>Z</p>") << QStringLiteral("new,1,new");
        QTest::newRow("blocks on their own lines")
            << QStringLiteral("<p>A</p>\n<p>B</p>\n\n<p>C</p>\n") << QStringLiteral("<p>A</p>\n<p>B2</p>\n\n<p>C</p>\n")
            << QStringLiteral("0,new,2");
        QTest::newRow("block removed") << abc << QStringLiteral("<p>A</p><p>C</p>") << QStringLiteral("0,2");
        QTest::newRow("blocks added") << abc << QStringLiteral("<p>N</p><p>A</p><p>B</p><hr><p>C</p><p>M</p>")
                                      << QStringLiteral("new,0,1,new,2,new");
        QTest::newRow("blocks reordered")
            << abc << QStringLiteral("<p>C</p><p>A</p><p>B</p>") << QStringLiteral("2,0,1");
        QTest::newRow("same blocks twice")
            << QStringLiteral("<p>A</p><p>A</p><p>B</p>") << QStringLiteral("<p>B</p><p>A</p><p>X</p><p>A</p>")
            << QStringLiteral("2,0,new,1");
        QTest::newRow("everything replaced")
            << abc << QStringLiteral("<p>X</p><ul><li>Y</li></ul>") << QStringLiteral("new,new");
        QTest::newRow("link address changed")
            << QStringLiteral("<p>Go <a href=\"https://a.example/\" id=\"l1\" qvtag=\"t1\">there</a></p><p>Tail</p>")
            << QStringLiteral("<p>Go <a href=\"https://b.example/?x=1&amp;y=2\" id=\"l1\" qvtag=\"t2\">there</a></p>"
                              "<p>Tail</p>")
            << QStringLiteral("new,1");
        // The serialiser's own writing of unchanged blocks: spaces between them, entities
        // and attribute quotes of its own.
        QTest::newRow("unchanged blocks written otherwise")
            << QStringLiteral("<p class=\"x\">&eacute;t&eacute;</p><table><tbody><tr><td>1</td><td>2</td></tr>"
                              "</tbody></table><p>C</p>")
            << QStringLiteral("\n<p class='x'>été</p>\n\n<table><tbody><tr><td>1</td><td>3</td></tr></tbody></table>\n"
                              "<p>C</p>\n")
            << QStringLiteral("0,new,2");
    }
    void changedBlocksAloneAreMade()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, marks);
        QVERIFY(loadWhole(before));
        const QString beforeText = m_fixture->editorText();
        QVERIFY(run(QString::fromLatin1(kMarkNodes)).toBool());
        setText(after, false);
        QCOMPARE(run(QString::fromLatin1(kMarks)).toString(), marks);
        QVERIFY(sameViewElement());
        const QString replacedHtml = pageHtml();
        const QString replacedText = m_fixture->editorText();
        QVERIFY(replacedText != beforeText);

        // A full load of the same text gives the same page and the same text.
        QVERIFY(loadWhole(after));
        QCOMPARE(pageHtml(), replacedHtml);
        QCOMPARE(m_fixture->editorText(), replacedText);
    }

    // Text that is not made of whole blocks, and a new text for the editor, go through the
    // editor's full load.
    void otherTextsAreLoadedWhole_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text at the top level")
            << QStringLiteral("<p>A</p>Loose <b>text</b>") << false << QStringLiteral("<p>Loose <b>text</b></p>");
        QTest::newRow("list item at the top level")
            << QStringLiteral("<p>A</p><li>Item</li>") << false << QStringLiteral("<li>Item</li>");
        QTest::newRow("comment at the top level")
            << QStringLiteral("<p>A</p><!-- note --><p>B</p>") << false << QStringLiteral("<!-- note -->");
        QTest::newRow("empty text") << QString() << false << QString();
        QTest::newRow("new text") << QStringLiteral("<p>A</p><p>N</p>") << true << QStringLiteral("<p>N</p>");
    }
    void otherTextsAreLoadedWhole()
    {
        QFETCH(QString, after);
        QFETCH(bool, fresh);
        QFETCH(QString, expected);
        QVERIFY(loadWhole(QStringLiteral("<p>A</p><p>B</p>")));
        QVERIFY(run(QString::fromLatin1(kMarkNodes)).toBool());
        if (fresh)
            QVERIFY(loadWhole(after));
        else
            setText(after, false);
        QTRY_VERIFY_WITH_TIMEOUT(!sameViewElement(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->editorText().contains(expected), 30000);
    }

    // What changes in the page after a replacement is read back, and is not taken for
    // the block it was made from.
    void changesAfterAReplacementAreRead()
    {
        QVERIFY(loadWhole(QStringLiteral("<p>A</p><p>B</p><p>C</p>")));
        setText(QStringLiteral("<p>A</p><p>B2</p><p>C</p>"), false);
        QVERIFY(m_fixture->editorText().contains(QStringLiteral("B2")));
        // Inside a made block, inside a kept one, and a block added at the top level.
        run(QStringLiteral("(function () { var root = CKEDITOR.instances.editor.editable().$;"
                           "root.childNodes[1].firstChild.data = 'Typed';"
                           "root.childNodes[0].setAttribute('class', 'k');"
                           "root.appendChild(root.ownerDocument.createElement('h2')).textContent = 'End';"
                           "return true; })()"));
        const QString text = m_fixture->editorText();
        QVERIFY2(text.contains(QStringLiteral("<p class=\"k\">A</p>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<p>Typed</p>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<h2>End</h2>")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("B2")));

        // The block the application still has in mind is made again, not taken from the
        // node that was typed in.
        QVERIFY(run(QString::fromLatin1(kMarkNodes)).toBool());
        setText(QStringLiteral("<p class=\"k\">A</p><p>B2</p><p>C</p><h2>End</h2>"), false);
        QCOMPARE(run(QString::fromLatin1(kMarks)).toString(), QStringLiteral("0,new,2,3"));
        QCOMPARE(m_fixture->editorText().count(QStringLiteral("B2")), 1);
        QVERIFY(!m_fixture->editorText().contains(QStringLiteral("Typed")));
    }

    // A replacement is one step of the editor's history.
    void undoBringsTheTextBack()
    {
        QVERIFY(loadWhole(QStringLiteral("<p>A</p><p>B</p><p>C</p>")));
        const QString before = m_fixture->editorText();
        setText(QStringLiteral("<p>A</p><p>Changed</p><p>C</p>"), false);
        const QString after = m_fixture->editorText();
        QVERIFY(after.contains(QStringLiteral("Changed")));
        m_fixture->call(QStringLiteral("undo"));
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->editorText(), before, 10000);
        m_fixture->call(QStringLiteral("redo"));
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture->editorText(), after, 10000);
    }

    // The link editor's change comes back through a replacement: the link's block alone
    // is made again, with the new address.
    void aLinkEditMakesOnlyItsBlock()
    {
        QVERIFY(loadWhole(QStringLiteral("<h2>Offers</h2><p>See <a id=\"l9\" href=\"https://a.example/\">this</a>"
                                         "</p><p>Bye</p>")));
        QVERIFY(run(QString::fromLatin1(kMarkNodes)).toBool());
        ContentLinkEditor* links = m_fixture->panel->linkEditor();
        m_fixture->panel->callFromJavascriptWithCommand(QStringLiteral("linkedit"), QStringLiteral("l9"));
        QTRY_VERIFY_WITH_TIMEOUT(links->builderLink().has_value(), 10000);
        links->linkUrlTokenfield()->setStringValue(QStringLiteral("https://b.example/new"));
        links->textDidChange(links->linkUrlTokenfield());
        QSignalSpy written(links, &ContentLinkEditor::linkWritten);
        links->linkConfirm();
        QVERIFY(written.wait(10000));
        QCOMPARE(run(QString::fromLatin1(kMarks)).toString(), QStringLiteral("0,new,2"));
        QVERIFY(sameViewElement());
        QVERIFY(m_fixture->editorText().contains(QStringLiteral("href=\"https://b.example/new\"")));
        QVERIFY(pageHtml().contains(QStringLiteral("https://b.example/new")));
    }

    void picture()
    {
        QVERIFY(loadWhole(QStringLiteral("<h2>Spring offers</h2><p>Our new range is in.</p><p>See you soon.</p>")));
        setText(QStringLiteral("<h2>Spring offers</h2><p>Our new range is in, <a href=\"https://shop.example/\">"
                               "have a look</a>.</p><p>See you soon.</p>"),
                false);
        QVERIFY(grabScreen(m_fixture->window.get(), QStringLiteral("editor_blocks_replaced")).size() > 0);
    }

    void cleanupTestCase()
    {
        m_fixture.reset();
        m_home.reset();
    }
};

QTEST_MAIN(tst_EditorBlockReplacement)
#include "tst_EditorBlockReplacement.moc"
