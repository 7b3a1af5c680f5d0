// The message's HTML page over a real campaign of a temporary account: the editor chosen
// by the send's EditorUsed, the pages kept or made anew between visits, the structures
// gallery's place that starts an empty builder message, and the current editor writing
// its content before the campaign is saved (with the real builder).
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "core/Strings.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/html/HTMLContentViewController.h"
#include "ui/campaign/html/HtmlEditorPlaceholder.h"
#include "ui/web/BuilderWebView.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Editor = HtmlEditorRegistry::Editor;

// An editor page that tells which editor it stands for and what the HTML page asked of it.
class FakeEditor : public HTMLPartViewController
{
public:
    FakeEditor(Editor editor, const std::shared_ptr<StoreManager>& store,
               const std::shared_ptr<CampaignManager>& campaign, Screen* container, bool isSendA)
        : HTMLPartViewController(store, campaign, container, isSendA)
        , editor(editor)
    {
    }
    // Keeps the last kind it was given and does not call the base class, so a test reads exactly
    // what the page passed.
    void setHtmlKind(int kind) override { htmlKind = kind; }
    void viewWillDisappear() override { ++disappearances; }

    Editor editor;
    // Stays -1 until setHtmlKind is called. The tests expect 1 for a saved builder document and 0
    // for a message started empty, so -1 can't be mistaken for either.
    int htmlKind = -1;
    int disappearances = 0;
};

// Each factory captures its editor by value, because the loop variable is gone by the time the
// page calls it. The registry is reached through static calls and outlives a test, so cleanup has
// to empty what is set here.
void registerFakes(std::initializer_list<Editor> editors)
{
    for (const Editor editor : editors) {
        HtmlEditorRegistry::registerEditor(
            editor,
            [editor](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& c,
                     Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
                return std::make_shared<FakeEditor>(editor, store, c, container, isSendA);
            });
    }
}

// Tells the editor from the type of the current page: a fake and a placeholder carry their own
// value, while the real builder is mapped to Builder. With no current editor each cast gives null
// and the result is nullopt, which the row "7" relies on.
std::optional<Editor> shownEditor(const HTMLContentViewController& page)
{
    if (const auto* fake = dynamic_cast<FakeEditor*>(page.currentEditor().get()))
        return fake->editor;
    if (const auto* placeholder = dynamic_cast<HtmlEditorPlaceholder*>(page.currentEditor().get()))
        return placeholder->editor();
    if (dynamic_cast<BlocksmithViewController*>(page.currentEditor().get()))
        return Editor::Builder;
    return std::nullopt;
}

} // namespace

// Lets both optional types be columns of a data-driven test. The macro has to stand outside the
// unnamed namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<Editor>)

class tst_HtmlPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;

    // Gives the page a fixed size but doesn't show it; tests that click, grab or load the real
    // builder call show() themselves. Store and container are null, and the fakes receive whatever
    // the page passes on.
    std::shared_ptr<HTMLContentViewController> makePage(bool isSendA = true)
    {
        auto page = std::make_shared<HTMLContentViewController>(nullptr, m_campaign, nullptr, isSendA);
        page->view()->resize(1100, 700);
        return page;
    }
    // Writes to send A in every case, so the send B test sets its own content directly.
    void setEditorUsed(std::optional<qint64> editorUsed) { m_campaign->sendAhtmlContent()->setEditorUsed(editorUsed); }
    void writeBuilderDocument(int modules = 2)
    {
        QVERIFY(m_fixture->writeWizardFile(builderfixture::document(modules)));
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        qRegisterMetaType<std::optional<qint64>>();
        qRegisterMetaType<std::optional<Editor>>();
    }
    // Qt Test runs this before each test function and again before each data row, so a builder
    // document written for one row belongs to that row's fixture. Structures gets no fake:
    // shownEditor can report it only through the placeholder.
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("HtmlPageTest"));
        m_campaign = m_fixture->campaign();
        QVERIFY(m_campaign);
        QVERIFY(m_campaign->sendAhtmlContent());
        registerFakes({Editor::Builder, Editor::QuickHtml, Editor::CodeEditor});
    }
    void cleanup()
    {
        // Empties every slot, including the real builder that the last test registers. The cast
        // from int relies on the Editor values running from 0 to kEditorCount - 1.
        for (int i = 0; i < HtmlEditorRegistry::kEditorCount; ++i)
            HtmlEditorRegistry::registerEditor(static_cast<Editor>(i), {});
        // The test's own hold on the campaign goes before the fixture it came from.
        m_campaign.reset();
        m_fixture.reset();
    }

    // An absent value behaves like 0: the builder if a document exists, otherwise the structures.
    // The rows for 1 and 2 have a document too, which shows that an explicit choice wins over it.
    void editorUsedChoosesTheEditor_data()
    {
        QTest::addColumn<std::optional<qint64>>("editorUsed");
        QTest::addColumn<bool>("builderDocument");
        QTest::addColumn<std::optional<Editor>>("shown");
        QTest::newRow("0 without a builder document")
            << std::optional<qint64>(0) << false << std::optional(Editor::Structures);
        QTest::newRow("0 with a builder document")
            << std::optional<qint64>(0) << true << std::optional(Editor::Builder);
        QTest::newRow("1") << std::optional<qint64>(1) << true << std::optional(Editor::QuickHtml);
        QTest::newRow("2") << std::optional<qint64>(2) << true << std::optional(Editor::CodeEditor);
        QTest::newRow("absent, with a builder document")
            << std::optional<qint64>() << true << std::optional(Editor::Builder);
        QTest::newRow("absent, without") << std::optional<qint64>() << false << std::optional(Editor::Structures);
        // On a first visit there is no earlier editor to keep, so an unknown value leaves nothing
        // shown.
        QTest::newRow("7") << std::optional<qint64>(7) << true << std::optional<Editor>();
    }
    void editorUsedChoosesTheEditor()
    {
        QFETCH(std::optional<qint64>, editorUsed);
        QFETCH(bool, builderDocument);
        QFETCH(std::optional<Editor>, shown);
        if (builderDocument)
            writeBuilderDocument();
        // The document and the value are both in place before didNavigate, which is where the page
        // picks its editor.
        setEditorUsed(editorUsed);
        const auto page = makePage();
        page->didNavigate();
        QCOMPARE(shownEditor(*page), shown);
        // An empty optional never equals Builder, so the cast below is reached just when an editor
        // is current. The static_cast holds because init registered a fake for Builder.
        if (shown == Editor::Builder)
            QCOMPARE(static_cast<FakeEditor*>(page->currentEditor().get())->htmlKind, 1);

        // An unknown value later keeps what the page showed.
        setEditorUsed(7);
        page->didNavigate();
        QCOMPARE(shownEditor(*page), shown);
    }

    void visitsKeepThePagesButTheCodeEditor()
    {
        setEditorUsed(1);
        const auto page = makePage();
        page->didNavigate();
        const auto quick = page->currentEditor();
        page->didNavigate();
        QCOMPARE(page->currentEditor(), quick);

        setEditorUsed(2);
        page->didNavigate();
        // Holding this pointer keeps the first code editor alive until the end of the test, so a
        // new page can't get the same address and the last comparison really tells two objects
        // apart.
        const auto code = page->currentEditor();
        QCOMPARE(shownEditor(*page), Editor::CodeEditor);
        page->didNavigate();
        // Shown again while it is current: the same page; after another editor, a new one.
        QCOMPARE(page->currentEditor(), code);
        setEditorUsed(1);
        page->didNavigate();
        QCOMPARE(page->currentEditor(), quick);
        setEditorUsed(2);
        page->didNavigate();
        QVERIFY(page->currentEditor() != code);
    }

    void theSendBPageReadsSendB()
    {
        // A send B must come with its HTML content; a campaign with no send B passes here and is
        // skipped below.
        QVERIFY(m_campaign->sendBhtmlContent() || !m_campaign->sendB());
        if (!m_campaign->sendB())
            QSKIP("the campaign has no send B");
        // The two sends get different values, 1 for B and 2 for A, so a page that read the wrong
        // send would show the code editor.
        m_campaign->sendBhtmlContent()->setEditorUsed(1);
        setEditorUsed(2);
        const auto page = makePage(false);
        page->didNavigate();
        QCOMPARE(shownEditor(*page), Editor::QuickHtml);
        QVERIFY(!page->currentEditor()->isSendA());
    }

    void theStructuresPlaceStartsAnEmptyBuilderMessage()
    {
        setEditorUsed(0);
        const auto page = makePage();
        page->viewWillAppear();
        // A child counts as visible only once its window is shown, and the check on the button
        // below needs that.
        page->view()->show();
        page->didNavigate();
        QCOMPARE(shownEditor(*page), Editor::Structures);
        QVERIFY(!grabScreen(page->view(), QStringLiteral("campaign_html_page_structures")).isEmpty());
        auto* start = page->view()->findChild<QPushButton*>(QStringLiteral("htmlStartEmptyMessage"));
        QVERIFY(start && start->isVisible());
        QTest::mouseClick(start, Qt::LeftButton);
        // Checked right after the click with no waiting, so the switch to the builder has to
        // happen inside the click handler.
        QCOMPARE(shownEditor(*page), Editor::Builder);
        QCOMPARE(static_cast<FakeEditor*>(page->currentEditor().get())->htmlKind, 0);
    }

    void leavingAndSavingAskTheCurrentEditor()
    {
        setEditorUsed(1);
        const auto page = makePage();
        page->didNavigate();
        // A borrowed pointer: it stays good as long as the page keeps this editor current, so
        // nothing here navigates again before the counter is read.
        auto* quick = static_cast<FakeEditor*>(page->currentEditor().get());
        page->viewWillAppear();
        page->forceViewWillDisappear();
        QCOMPARE(quick->disappearances, 1);
        bool accepted = false;
        // The flag is read as soon as exitForItem returns, so the page must call back before
        // returning when the fake editor is current.
        page->exitForItem(nullptr, [&] { accepted = true; });
        QVERIFY(accepted);
    }

    // The real builder: what the user changed in the document is written when the
    // campaign screen asks the page before its save.
    void theBuilderRecordsBeforeTheCampaignSave()
    {
        // Takes the place of the fake from init. It has to come before didNavigate, where the page
        // makes its editor.
        HtmlEditorRegistry::registerEditor(
            Editor::Builder,
            [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& c, Screen* container,
               bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
                return std::make_shared<BlocksmithViewController>(store, c, container, isSendA);
            });
        writeBuilderDocument(2);
        setEditorUsed(0);
        const auto page = makePage();
        page->didNavigate();
        // A checked cast, unlike those on the fakes: it gives null if the registration above
        // didn't take effect, and the test stops there.
        auto* builder = dynamic_cast<BlocksmithViewController*>(page->currentEditor().get());
        QVERIFY(builder);
        // The spy is attached before the view appears, so a documentReady sent during the calls
        // below is still counted. That is why the check looks at the count first and waits, up to
        // 30 seconds, only if it is empty.
        QSignalSpy ready(builder, &BlocksmithViewController::documentReady);
        page->viewWillAppear();
        page->view()->show();
        page->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(30000));

        // Changes the first text in the loaded document, which is why the test waits for
        // documentReady before this call.
        builderpage::call(builder->webView()->bridge(), QStringLiteral("builderSetInnerHTML"),
                          {builderfixture::textId(0), QStringLiteral("Typed before the save")});
        page->forceViewWillDisappear();
        // The file is polled because the write may finish after forceViewWillDisappear has
        // returned.
        QVERIFY(waitUntil([&] { return m_fixture->readWizardFile().contains("Typed before the save"); }, 30000));
        // Recording the document leaves the send's editor choice at 0.
        QCOMPARE(m_campaign->sendAhtmlContent()->EditorUsed(), std::optional<qint64>(0));
    }
};

QTEST_MAIN(tst_HtmlPage)
#include "tst_HtmlPage.moc"
