// The builder screen over a real campaign and a real builder page: the general panel and
// its collapsible panels' geometry, the hover zones' edit buttons moving the panel state
// (with panels registered as the panel areas register theirs), the content panel's
// pending text kept when the user moves on, the mobile view in its phone frame, the
// reset, and a sent campaign shown read-only.
#include "BuilderFixtureDocument.h"
#include "BuilderTestCampaign.h"
#include "GuiThreadStatementsFail.h"
#include "HeldDatabaseQueue.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/FileSystem.h"
#include "core/Strings.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/BuilderEditionPanel.h"
#include "ui/campaign/builder/ContentEditionPanel.h"
#include "ui/campaign/builder/ModulePalette.h"
#include "ui/campaign/builder/ModulePaletteModel.h"
#include "ui/campaign/builder/button/ModuleButtonEditionViewController.h"
#include "ui/campaign/builder/design/ModuleEditionView.h"
#include "ui/campaign/builder/design/ModuleModuleEditionViewController.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/OverflowRow.h"
#include "ui/kit/ShownTexts.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/shell/RichTextEditorArchive.h"
#include "ui/web/BuilderWebView.h"
#include "ui/web/WebBridge.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

using Edition = BuilderPanelRegistry::Edition;
using State = BuilderScreenModel::State;

// An edition panel that records what it is asked; the content panel keeps typed text
// pending until its loop sends it.
class FakePanel : public BuilderEditionPanel
{
public:
    explicit FakePanel(QWidget* parent)
        : BuilderEditionPanel(parent)
    {
    }
    void editElement(const QString& elementId, bool, bool) override { edited = elementId; }
    void startLoop() override { looping = true; }
    void stopLoop() override
    {
        if (looping && !pending.isEmpty())
            emit nodeChanged(edited, pending);
        pending.clear();
        looping = false;
    }
    void closePanel() override
    {
        stopLoop();
        BuilderEditionPanel::closePanel();
    }
    // What the rich-text editor holds, not yet sent.
    void type(const QString& html) { pending = html; }

    QString edited;
    QString pending;
    bool looping = false;
};

void registerPanels(std::initializer_list<Edition> editions)
{
    for (const Edition edition : editions) {
        BuilderPanelRegistry::registerEditionPanel(
            edition, [](const BuilderPanelContext&, QWidget* parent) { return new FakePanel(parent); });
    }
}

} // namespace

class tst_BuilderScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<BuilderTestCampaign> m_fixture;
    std::shared_ptr<CampaignManager> m_campaign;
    std::shared_ptr<BlocksmithViewController> m_screen;

    QString wizardFile() const { return m_fixture->wizardFile(); }

    // The screen on the stored document, shown at the size, once loaded and its first
    // panel opened.
    void open(int modules = 6, QSize size = QSize(1280, 860))
    {
        if (modules >= 0)
            QVERIFY(m_fixture->writeWizardFile(builderfixture::document(modules)));
        m_screen = std::make_shared<BlocksmithViewController>(nullptr, m_campaign, nullptr, true);
        QSignalSpy ready(m_screen.get(), &BlocksmithViewController::documentReady);
        m_screen->view()->resize(size);
        m_screen->viewWillAppear();
        m_screen->view()->show();
        m_screen->viewDidAppear();
        QVERIFY(!ready.isEmpty() || ready.wait(30000));
        QVERIFY(waitUntil([&] { return !m_screen->isAnimating(); }));
    }
    QJsonValue call(const QString& function, const QJsonArray& arguments = {})
    {
        return builderpage::call(m_screen->webView()->bridge(), function, arguments);
    }
    QVariant js(const QString& script) { return builderpage::run(m_screen->webView()->page(), script); }
    QStringList moduleIds()
    {
        QStringList ids;
        for (const QJsonValue& id : call(QStringLiteral("builderModuleIds")).toArray())
            ids << id.toString();
        return ids;
    }
    // The mouse over the middle of the element's zone of that kind; answers the zones shown.
    QJsonArray hover(const QString& elementId, int kind)
    {
        const QJsonObject rect = call(QStringLiteral("builderZoneRect"), {elementId, kind}).toObject();
        [&] { QVERIFY2(!rect.isEmpty(), qPrintable(elementId)); }();
        return call(QStringLiteral("builderHoverAt"),
                    {rect.value(QStringLiteral("x")).toDouble() + rect.value(QStringLiteral("w")).toDouble() / 2,
                     rect.value(QStringLiteral("y")).toDouble() + rect.value(QStringLiteral("h")).toDouble() / 2})
            .toArray();
    }
    // A press on the shown overlay of the element's zone of that kind, as the mouse does.
    // A text written meanwhile makes the zones again: the mouse then moves over it again.
    void press(const QString& elementId, int kind)
    {
        QVERIFY(waitUntil([&] {
            hover(elementId, kind);
            return js(QStringLiteral("(function(){var o=document.querySelector('.tarvonel-zone[data-node=\"%1\"]"
                                     "[data-kind=\"%2\"]');if(!o)return false;o.dispatchEvent(new MouseEvent("
                                     "'mousedown',{bubbles:true,button:0}));return true;})()")
                          .arg(elementId)
                          .arg(kind))
                .toBool();
        }));
    }
    bool waitState(int state)
    {
        return waitUntil([&] { return m_screen->model()->state() == state; }, 30000);
    }
    FakePanel* panel(Edition edition) const { return static_cast<FakePanel*>(m_screen->editionPanel(edition)); }
    // The view's picture once two grabs a moment apart agree.
    void grabWhenSettled(const QString& name)
    {
        QImage previous;
        for (int attempt = 0; attempt < 40; ++attempt) {
            QTest::qWait(100);
            const QImage shot = m_screen->view()->grab().toImage();
            if (!shot.isNull() && shot == previous)
                break;
            previous = shot;
        }
        QVERIFY(!grabScreen(m_screen->view(), name).isEmpty());
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        // The general panels as the application registers them.
        registerMessageHtmlPage();
        registerWebViewScreens();
    }
    void init()
    {
        m_fixture = std::make_unique<BuilderTestCampaign>(QStringLiteral("BuilderScreenTest"));
        m_campaign = m_fixture->campaign();
        QVERIFY(m_campaign);
        m_campaign->metadata()->setState(0);
        registerPanels({Edition::Module, Edition::Image, Edition::Content, Edition::Button, Edition::Social});
    }
    void cleanup()
    {
        m_screen.reset();
        for (int edition = 1; edition <= 5; ++edition)
            BuilderPanelRegistry::registerEditionPanel(static_cast<Edition>(edition), {});
        m_campaign.reset();
        m_fixture.reset();
    }

    void aDraftOpensOnTheGeneralPanelWithThePalette()
    {
        open(6);
        QCOMPARE(m_screen->model()->state(), int(State::General));
        QVERIFY(m_screen->generalPanel()->isVisible());
        QVERIFY(!m_screen->backButton()->isVisible());
        QCOMPARE(m_screen->model()->openPanel(), 0);
        QVERIFY(m_screen->panel(0)->isOpen());
        QCOMPARE(m_campaign->sendAhtmlContent()->EditorUsed(), std::optional<qint64>(0));
        QVERIFY(m_campaign->sendAHtmlContentValid());
        grabWhenSettled(QStringLiteral("builder_screen_desktop"));
    }

    // The campaign's page at the smallest window leaves the builder 824 points by 700:
    // its toolbar keeps every text whole, the actions without room wait in its "More"
    // menu, and the message shows whole, smaller.
    void atTheSmallestWindowNothingIsCutAndEveryActionIsReached_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void atTheSmallestWindowNothingIsCutAndEveryActionIsReached()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        open(6, QSize(824, 700));
        QWidget* toolbar = m_screen->view()->findChild<QWidget*>(QStringLiteral("templateToolbar"));
        QVERIFY(toolbar);
        QStringList faults;
        for (const ShownTextFault& fault : shownTextFaults(toolbar))
            faults << fault.widget + QStringLiteral(" \u201c") + fault.text + QStringLiteral("\u201d ") + fault.why;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        auto* row = m_screen->view()->findChild<OverflowRow*>(QStringLiteral("builderActionsRow"));
        QVERIFY(row);
        QVERIFY(!row->overflowed().isEmpty());
        for (const char* name :
             {"fullscreenButton", "resetButton", "storageButton", "attachmentButton", "saveButtonFromCampaign"}) {
            auto* button = m_screen->view()->findChild<QAbstractButton*>(QLatin1String(name));
            QVERIFY2(button, name);
            QVERIFY2(button->isVisible() != row->overflowed().contains(button), name);
            QVERIFY2(toolbar->rect().contains(QRect(button->mapTo(toolbar, QPoint()), button->size())) ||
                         !button->isVisible(),
                     name);
        }
        auto* title = m_screen->view()->findChild<QLabel*>(QStringLiteral("titleViewLabel"));
        QVERIFY(title);
        QCOMPARE(title->text(), Strings::text(QStringLiteral("UcCampMsg_WizardHtml")));
        // The message's width fits the page's, smaller.
        QVERIFY(m_screen->webView()->zoomFactor() < 1.0);
        QVERIFY(m_screen->webView()->zoomFactor() * 640 <= m_screen->webView()->width() + 1);
        grabWhenSettled(QStringLiteral("builder_1024_%1").arg(language));
        // The "More" menu lists the actions without room, and runs them.
        row->moreButton()->menu()->popup(row->moreButton()->mapToGlobal(QPoint(0, row->moreButton()->height())));
        QVERIFY(row->moreButton()->menu()->actions().size() == row->overflowed().size());
        QVERIFY(!grabScreen(row->moreButton()->menu(), QStringLiteral("builder_1024_more_%1").arg(language)).isEmpty());
        row->moreButton()->menu()->hide();
        Strings::setLanguage(QStringLiteral("en"));
    }

    void aChangeWhoseRowsWereNotWrittenIsToldOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void aChangeWhoseRowsWereNotWrittenIsToldOnce()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        open(1);
        QVERIFY(!m_screen->rowsNotice());
        // Several rows of one change failing at once: one notice.
        emit m_screen->webView()->rowsNotWritten();
        const auto notice = m_screen->rowsNotice();
        QVERIFY(notice && notice->isDisplayed());
        emit m_screen->webView()->rowsNotWritten();
        QCOMPARE(m_screen->rowsNotice(), notice);
        QCOMPARE(notice->caption(), Strings::text(QStringLiteral("VmTemplatesBlocksmith_RowsNotWritten_Text")));
        QVERIFY(!notice->caption().startsWith(QStringLiteral("VmTemplates")));
        QVERIFY(!grabScreen(notice->view(), QStringLiteral("builder_rows_not_written_%1").arg(language)).isEmpty());
        notice->close();
        Strings::setLanguage(QStringLiteral("en"));
    }

    void togglingEachPanelGivesItsGeometry_data()
    {
        QTest::addColumn<QList<int>>("presses");
        QTest::addColumn<int>("open");
        QTest::newRow("the palette") << QList<int>{} << 0;
        QTest::newRow("global settings") << QList<int>{1} << 1;
        QTest::newRow("colours") << QList<int>{2} << 2;
        QTest::newRow("the open one closes") << QList<int>{0} << -1;
        QTest::newRow("closed, then global settings") << QList<int>{0, 1} << 1;
    }
    void togglingEachPanelGivesItsGeometry()
    {
        QFETCH(QList<int>, presses);
        QFETCH(int, open);
        this->open(1);
        for (const int index : presses) {
            QTest::mouseClick(m_screen->panelButton(index), Qt::LeftButton);
            QVERIFY(waitUntil([&] { return !m_screen->isAnimating(); }));
        }
        const int h = m_screen->generalPanel()->height();
        const int bh = BlocksmithViewController::kTitleHeight;
        for (int i = 0; i < 3; ++i) {
            // Measured upwards from the column's bottom, then turned downwards.
            int yUp = 0;
            int height = bh;
            if (open >= 0 && i == open) {
                yUp = (bh + 10) * (3 - i - 1) + 10;
                height = h - ((bh + 10) * 2 + 20);
            } else if (open >= 0 && i > open) {
                yUp = (bh + 10) * (3 - i - 1) + 10;
            } else {
                yUp = h - (bh + 10) * (i + 1);
            }
            QCOMPARE(m_screen->panel(i)->geometry(), QRect(20, h - yUp - height, 402, height));
            QCOMPARE(m_screen->panel(i)->isOpen(), i == open);
            QCOMPARE(m_screen->panelButton(i)->property("arrowRotation").toInt(), i == open ? 0 : -90);
        }
        // The colours panel holds the colour theme panel once open.
        if (open == 2) {
            QWidget* colours = m_screen->panel(2)->findChild<QWidget*>(QStringLiteral("ModuleColorView"));
            QVERIFY(colours && colours->isVisible());
        }
    }

    // A person's drag, as the window system hands it over: a press on a thumbnail of the
    // palette, small moves to the lower half of the first module, the release there. The
    // module lands between the first and the second; the bar goes with the drop.
    void aModuleDraggedWithTheMouseLandsWhereItIsReleased()
    {
        open(2);
        auto* palette = m_screen->view()->findChild<ModulePalette*>();
        QVERIFY(palette && palette->isVisible());
        QListView* grid = palette->grid();
        QWidget* top = m_screen->view()->window();
        QWindow* window = top->windowHandle();
        QVERIFY(window);
        const QPoint start = grid->viewport()->mapTo(top, grid->visualRect(palette->model()->index(0)).center());
        const QJsonObject first = call(QStringLiteral("builderZoneRect"), {builderfixture::moduleId(0), 2}).toObject();
        QVERIFY(!first.isEmpty());
        const double zoom = m_screen->webView()->zoomFactor();
        const double scrollY = js(QStringLiteral("window.scrollY")).toDouble();
        const QPointF inPage(
            first.value(QStringLiteral("x")).toDouble() + first.value(QStringLiteral("w")).toDouble() / 2,
            first.value(QStringLiteral("y")).toDouble() + first.value(QStringLiteral("h")).toDouble() * 0.75 - scrollY);
        const QPoint end = m_screen->webView()->mapTo(top, (inPage * zoom).toPoint());
        QVERIFY(m_screen->webView()->rect().contains(m_screen->webView()->mapFrom(top, end)));
        const QStringList before = QStringList{builderfixture::moduleId(0), builderfixture::moduleId(1)};
        QCOMPARE(moduleIds(), before);

        QTest::mousePress(window, Qt::LeftButton, {}, start);
        constexpr int steps = 40;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(window, start + (end - start) * step / steps);
            if (step == steps / 2)
                QVERIFY(palette->isDragging());
        }
        // The page's insertion bar follows the pointer over the document.
        QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("!!document.getElementById('insertionBar')")).toBool(), 10000);
        grabWhenSettled(QStringLiteral("builder_palette_drag_bar"));
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QVERIFY(!palette->isDragging());
        QTRY_COMPARE_WITH_TIMEOUT(moduleIds().size(), 3, 30000);
        const QStringList after = moduleIds();
        QCOMPARE(after.first(), before.first());
        QCOMPARE(after.last(), before.last());
        QVERIFY(!js(QStringLiteral("!!document.getElementById('insertionBar')")).toBool());

        // Released outside the document, a drag drops nothing.
        const QPoint aside = grid->viewport()->mapTo(top, grid->visualRect(palette->model()->index(1)).center());
        QTest::mousePress(window, Qt::LeftButton, {}, aside);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, aside + QPoint(0, 6 * step));
        QTest::mouseRelease(window, Qt::LeftButton, {}, aside + QPoint(0, 60));
        QTest::qWait(500);
        QCOMPARE(moduleIds().size(), 3);
    }

    void hoveringAndPressingMoveTheState()
    {
        open(6);
        // A text block shows its overlay, its module's and the module's tool bar.
        const QJsonArray shown = hover(builderfixture::textId(0), 4);
        QStringList kinds;
        for (const QJsonValue& zone : shown)
            kinds << QString::number(zone.toObject().value(QStringLiteral("kind")).toInt());
        QVERIFY2(kinds.contains(QStringLiteral("2")) && kinds.contains(QStringLiteral("4")),
                 qPrintable(kinds.join(u',')));
        QVERIFY(js(QStringLiteral("!!document.querySelector('.tarvonel-tool')")).toBool());
        grabWhenSettled(QStringLiteral("builder_screen_overlay"));

        press(builderfixture::textId(0), 4);
        QVERIFY(waitState(State::Content));
        QCOMPARE(panel(Edition::Content)->edited, builderfixture::textId(0));
        QVERIFY(panel(Edition::Content)->isVisible());
        QVERIFY(m_screen->backButton()->isVisible());
        QVERIFY(panel(Edition::Content)->looping);

        // An image of the content block: the image panel, then back to the block.
        emit panel(Edition::Content)->imageEditionAsked(builderfixture::imageId(1));
        QCOMPARE(m_screen->model()->state(), int(State::ImageInContent));
        QVERIFY(panel(Edition::Image)->isVisible());
        QTest::mouseClick(m_screen->backButton(), Qt::LeftButton);
        QCOMPARE(m_screen->model()->state(), int(State::Content));
        QCOMPARE(panel(Edition::Content)->edited, builderfixture::textId(0));
        QVERIFY(panel(Edition::Content)->looping);
        QTest::mouseClick(m_screen->backButton(), Qt::LeftButton);
        QCOMPARE(m_screen->model()->state(), int(State::General));
        QVERIFY(m_screen->generalPanel()->isVisible());
        QVERIFY(!m_screen->backButton()->isVisible());

        // Module, image and button zones, then the page returns to the general panel.
        press(builderfixture::moduleId(3), 2);
        QVERIFY(waitState(State::Module));
        QCOMPARE(panel(Edition::Module)->edited, builderfixture::moduleId(3));
        press(builderfixture::imageId(1), 5);
        QVERIFY(waitState(State::Image));
        press(builderfixture::buttonId(2), 6);
        QVERIFY(waitState(State::Button));
        QVERIFY(js(QStringLiteral("document.body.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0}));"
                                  "true"))
                    .toBool());
        QVERIFY(waitState(State::General));
    }

    void anUnregisteredPanelShowsTheGeneralPanel()
    {
        BuilderPanelRegistry::registerEditionPanel(Edition::Button, {});
        open(6);
        press(builderfixture::buttonId(2), 6);
        QVERIFY(waitState(State::Button));
        QVERIFY(m_screen->generalPanel()->isVisible());
        QVERIFY(!m_screen->editionPanel(Edition::Button));
    }

    void aRemovedElementsOverlayIsIgnored()
    {
        open(6);
        hover(builderfixture::moduleId(3), 2);
        // The document changes under the mouse: the module goes, its overlay stays shown
        // until the zones are rebuilt.
        QVERIFY(js(QStringLiteral("var m=document.getElementById('%1');var o=document.querySelector("
                                  "'.tarvonel-zone[data-node=\"%1\"][data-kind=\"2\"]');m.parentNode.removeChild(m);"
                                  "o.dispatchEvent(new MouseEvent('mousedown',{bubbles:true,button:0}));true")
                       .arg(builderfixture::moduleId(3)))
                    .toBool());
        QTest::qWait(300);
        QCOMPARE(m_screen->model()->state(), int(State::General));
    }

    // Text typed in the content panel and not yet sent is written before another
    // module's edit button opens its edition.
    void theContentPanelsPendingTextIsKept()
    {
        open(6);
        press(builderfixture::textId(0), 4);
        QVERIFY(waitState(State::Content));
        panel(Edition::Content)->type(QStringLiteral("Typed just now"));
        press(builderfixture::moduleId(2), 2);
        QVERIFY(waitState(State::Module));
        QVERIFY(!panel(Edition::Content)->looping);
        QCOMPARE(
            js(QStringLiteral("document.getElementById('%1').innerHTML").arg(builderfixture::textId(0))).toString(),
            QStringLiteral("Typed just now"));
        // And it reaches the stored document when the page is left.
        m_screen->viewWillDisappear();
        QVERIFY(waitUntil([&] { return m_fixture->readWizardFile().contains("Typed just now"); }, 30000));
    }

    // The module settings, button and global settings panels as the application registers
    // them, each opened from the document or the general column as the user does.
    void theDesignPanelsOpenFromTheScreen()
    {
        registerMessageHtmlPage();
        registerWebViewScreens();
        open(6, QSize(1280, 900));
        press(builderfixture::moduleId(3), 2);
        QVERIFY(waitState(State::Module));
        auto* module = qobject_cast<ModuleModuleEditionViewController*>(m_screen->editionPanel(Edition::Module));
        QVERIFY(module && module->isVisible());
        QVERIFY(waitUntil(
            [&] { return module->model()->moduleId() == builderfixture::moduleId(3) && !module->model()->isBusy(); },
            30000));
        grabWhenSettled(QStringLiteral("builder_screen_module_settings"));
        QTest::mouseClick(m_screen->backButton(), Qt::LeftButton);
        QVERIFY(waitState(State::General));

        press(builderfixture::buttonId(2), 6);
        QVERIFY(waitState(State::Button));
        auto* button = qobject_cast<ModuleButtonEditionViewController*>(m_screen->editionPanel(Edition::Button));
        QVERIFY(button && button->isVisible());
        QVERIFY(waitUntil([&] { return button->model()->isInitiated(); }, 30000));
        QCOMPARE(button->model()->buttonId(), builderfixture::buttonId(2));
        grabWhenSettled(QStringLiteral("builder_screen_button"));
        QTest::mouseClick(m_screen->backButton(), Qt::LeftButton);
        QVERIFY(waitState(State::General));

        QTest::mouseClick(m_screen->panelButton(1), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !m_screen->isAnimating(); }));
        auto* global = m_screen->panel(1)->findChild<ModuleEditionView*>();
        QVERIFY(global && global->isVisible());
        QCOMPARE(global->model()->value(GlobalSettingsModel::GlobalWidth),
                 m_screen->webView()->settings()->getParameterWithName(QStringLiteral("DeskWidth")).toInt());
        grabWhenSettled(QStringLiteral("builder_screen_global_settings"));
    }

    // The content panel as the application registers it, over the real editor: typed
    // keys reach the element, and the last ones, still being read when the page is left,
    // are in the recorded message.
    void theRealContentPanelWritesIntoTheDocument()
    {
        QVERIFY(
            RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), FileSystem::supportDirectory()));
        registerMessageHtmlPage();
        registerWebViewScreens();
        open(6, QSize(1280, 900));
        auto check = std::make_unique<GuiThreadStatementsFail>();
        // The editor's page is built once the campaign's fields are read on its queue.
        press(builderfixture::textId(0), 4);
        QVERIFY(waitState(State::Content));
        auto* content = qobject_cast<ContentEditionPanel*>(m_screen->editionPanel(Edition::Content));
        QVERIFY(content);
        ModuleContentEditionViewController* editor = content->contentPanel();
        QVERIFY(
            waitUntil([&] { return editor->isEditorReady() && editor->nodeId() == builderfixture::textId(0); }, 30000));
        QVERIFY(editor->isEditorAvailable());
        check.reset();
        // The element's text is in the editor before anything is typed.
        const QString original =
            js(QStringLiteral("document.getElementById('%1').textContent").arg(builderfixture::textId(0))).toString();
        QVERIFY(!original.isEmpty());
        QVERIFY(waitUntil(
            [&] {
                return builderpage::run(editor->editorWebView()->page(),
                                        QStringLiteral("CKEDITOR.instances.editor.getData()"))
                    .toString()
                    .contains(original);
            },
            30000));
        // Text goes where the editor's selection is: the editor takes the focus first.
        QVERIFY(builderpage::call(editor->editorBridge(), QStringLiteral("focusEditor")).toBool());
        const auto type = [&](const QString& text) {
            bool done = false;
            editor->editorWebView()->page()->runJavaScript(
                QStringLiteral("CKEDITOR.instances.editor.insertText('%1');").arg(text),
                [&](const QVariant&) { done = true; });
            QVERIFY(waitUntil([&] { return done; }, 10000));
        };
        const auto documentText = [&] {
            return js(QStringLiteral("document.getElementById('%1').innerHTML").arg(builderfixture::textId(0)))
                .toString();
        };

        type(QStringLiteral("Typed key"));
        QVERIFY(waitUntil([&] { return documentText().contains(QStringLiteral("Typed key")); }, 30000));

        // Text that the loop has not read yet is in the document once the panel answers.
        type(QStringLiteral("Second line"));
        bool finished = false;
        content->finishPendingEdits([&] { finished = true; });
        QVERIFY(waitUntil([&] { return finished; }, 30000));
        QVERIFY(documentText().contains(QStringLiteral("Second line")));

        grabWhenSettled(QStringLiteral("builder_screen_content_panel"));

        type(QStringLiteral("Last words"));
        m_screen->viewWillDisappear();
        QVERIFY(waitUntil([&] { return m_fixture->readWizardFile().contains("Last words"); }, 30000));
    }

    // The content panel as the application registers it, keys typed into its editor: the
    // panel writes a burst of keys once typing pauses, and every way of moving on writes
    // the keys still waiting into the element they were typed in.
    void keysWaitingToBeWrittenAreKeptOnEveryWayOut_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("another text") << "text";
        QTest::newRow("another module's settings") << "module";
        QTest::newRow("leaving the builder") << "leave";
        QTest::newRow("duplicating the module") << "duplicate";
    }
    void keysWaitingToBeWrittenAreKeptOnEveryWayOut()
    {
        QFETCH(QString, way);
        QVERIFY(
            RichTextEditorArchive::install(RichTextEditorArchive::bundledArchive(), FileSystem::supportDirectory()));
        registerMessageHtmlPage();
        registerWebViewScreens();
        open(6, QSize(1280, 900));
        const QString first = builderfixture::textId(0);
        const QString second = builderfixture::textId(2);
        const auto documentText = [&](const QString& id) {
            return js(QStringLiteral("document.getElementById('%1').innerHTML").arg(id)).toString();
        };
        press(first, 4);
        QVERIFY(waitState(State::Content));
        auto* content = qobject_cast<ContentEditionPanel*>(m_screen->editionPanel(Edition::Content));
        QVERIFY(content);
        ModuleContentEditionViewController* editor = content->contentPanel();
        // Keys typed while a text still goes in would be replaced by it: the test types
        // once the element's text is in.
        const auto editorHolds = [&](const QString& id) {
            return waitUntil(
                [&] {
                    return editor->isEditorReady() && editor->nodeId() == id && !editor->hasPendingEdit() &&
                           !builderpage::call(editor->editorBridge(), QStringLiteral("isLoadingText")).toBool() &&
                           builderpage::run(editor->editorWebView()->page(),
                                            QStringLiteral("CKEDITOR.instances.editor.getData()"))
                               .toString()
                               .contains(QStringLiteral("Module"));
                },
                30000);
        };
        QVERIFY(editorHolds(first));
        // Keys reach the page only once it has the keyboard's focus, as after a click in it.
        editor->editorWebView()->setFocus();
        QVERIFY(waitUntil(
            [&] {
                return builderpage::call(editor->editorBridge(), QStringLiteral("focusEditor")).toBool() &&
                       builderpage::run(editor->editorWebView()->page(),
                                        QStringLiteral("document.hasFocus() && "
                                                       "CKEDITOR.instances.editor.focusManager.hasFocus"))
                           .toBool();
            },
            10000));
        QTest::keyClicks(editor->editorWebView()->focusProxy(), QStringLiteral("Qzxw"));
        // The keys are in the editor, and the panel writes them once typing pauses (on a
        // slow machine it may have done so already: nothing may be lost either way).
        QVERIFY(waitUntil(
            [&] {
                return builderpage::run(editor->editorWebView()->page(),
                                        QStringLiteral("CKEDITOR.instances.editor.getData()"))
                    .toString()
                    .contains(QStringLiteral("Qzxw"));
            },
            10000));

        if (way == u"text") {
            press(second, 4);
            QVERIFY(editorHolds(second));
            QVERIFY(waitUntil([&] { return documentText(first).contains(QStringLiteral("Qzxw")); }, 10000));
            // The second text gets nothing of the first, even once the editor wrote it back.
            QTest::qWait(2 * ModuleContentEditionViewController::kWriteMaxDelayMs);
            QVERIFY(!documentText(second).contains(QStringLiteral("Qzxw")));
            QVERIFY(documentText(second).contains(QStringLiteral("Module 3")));
        } else if (way == u"module") {
            press(builderfixture::moduleId(2), 2);
            QVERIFY(waitState(State::Module));
            QVERIFY(waitUntil([&] { return documentText(first).contains(QStringLiteral("Qzxw")); }, 10000));
        } else if (way == u"duplicate") {
            // The copy is made from the document: it must carry the keys still waiting.
            emit m_screen->moduleToolRequested(QStringLiteral("duplicate"), builderfixture::moduleId(0));
            QVERIFY(waitUntil(
                [&] { return js(QStringLiteral("document.body.innerHTML.split('Qzxw').length - 1")).toInt() == 2; },
                10000));
        } else {
            bool left = false;
            m_screen->disappearThen([&] { left = true; });
            QVERIFY(waitUntil([&] { return left; }, 30000));
            QVERIFY(m_fixture->readWizardFile().contains("Qzxw"));
        }
    }

    void theMobileViewIsInThePhoneFrame()
    {
        open(6, QSize(1280, 900));
        for (int twice = 0; twice < 2; ++twice)
            QTest::mouseClick(m_screen->mobileButton(), Qt::LeftButton);
        QVERIFY(m_screen->isMobile());
        QCOMPARE(m_screen->webView()->parentWidget(), m_screen->mobileContainer());
        QCOMPARE(m_screen->webView()->size(), QSize(320, 553));
        QVERIFY(m_screen->mobileFrame()->isVisible());
        QVERIFY(m_screen->mobileButton()->isChecked());
        QVERIFY(!m_screen->desktopButton()->isChecked());
        QVERIFY(waitUntil([&] { return m_screen->webView()->isCurrentlyMobile(); }));
        grabWhenSettled(QStringLiteral("builder_screen_mobile"));

        // Responsiveness off returns to the desktop view and disables both buttons.
        m_screen->didAskResponsive(false);
        QVERIFY(!m_screen->isMobile());
        QCOMPARE(m_screen->webView()->parentWidget(), m_screen->webviewContainer());
        QVERIFY(!m_screen->mobileFrame()->isVisible());
        QVERIFY(!m_screen->mobileButton()->isEnabled() && !m_screen->desktopButton()->isEnabled());
    }

    // At the smallest window (the builder 824 points by 711) the phone and its screen stand
    // whole in the room the toolbar leaves, and the message is laid out at the phone's
    // width: nothing of it past the screen's right edge, in either language.
    void theMobileViewShowsTheMessageWholeAtTheSmallestWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("French") << QStringLiteral("fr");
    }
    void theMobileViewShowsTheMessageWholeAtTheSmallestWindow()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        const auto back = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        open(6, QSize(824, 711));
        QTest::mouseClick(m_screen->mobileButton(), Qt::LeftButton);
        QVERIFY(m_screen->isMobile());
        QVERIFY(waitUntil([&] { return m_screen->webView()->isCurrentlyMobile(); }));
        grabWhenSettled(QStringLiteral("builder_1024_mobile_%1").arg(language));
        QWidget* room = m_screen->webviewContainer();
        for (QWidget* shown : {m_screen->mobileContainer(), static_cast<QWidget*>(m_screen->webView())}) {
            const QRect at(shown->mapTo(room, QPoint()), shown->size());
            QVERIFY2(room->rect().contains(at), qPrintable(QStringLiteral("%1 at %2,%3 %4×%5 in %6×%7")
                                                               .arg(shown->objectName())
                                                               .arg(at.x())
                                                               .arg(at.y())
                                                               .arg(at.width())
                                                               .arg(at.height())
                                                               .arg(room->width())
                                                               .arg(room->height())));
        }
        // The page's own width is what the screen shows of it: nothing scrolls sideways.
        const int overflow = js(QStringLiteral("document.documentElement.scrollWidth - "
                                               "document.documentElement.clientWidth"))
                                 .toInt();
        QVERIFY2(overflow <= 0, qPrintable(QStringLiteral("%1 points past the screen's right edge").arg(overflow)));
    }

    void theResetAfterConfirmationLeavesThePlaceholderAndTheDefaults()
    {
        open(6);
        const QVariant defaultWidth = WizardSettings::forBlocksmith().getParameterWithName(QStringLiteral("DeskWidth"));
        const auto settings = m_campaign->sendAWizardProperties();
        QVERIFY(settings);
        WizardSettings(settings).setParameter(QStringLiteral("DeskWidth"), 480);
        bool answer = false;
        m_screen->setResetConfirmation([&](std::function<void(bool)> reply) { reply(answer); });

        QTest::mouseClick(m_screen->resetButton(), Qt::LeftButton);
        QTest::qWait(200);
        QCOMPARE(js(QStringLiteral("document.getElementsByClassName('module').length")).toInt(), 6);
        QCOMPARE(WizardSettings(settings).getParameterWithName(QStringLiteral("DeskWidth")).toInt(), 480);

        answer = true;
        QSignalSpy ready(m_screen.get(), &BlocksmithViewController::documentReady);
        {
            // The new header's and footer's Link rows wait for a database another thread
            // holds; the window does not.
            HeldDatabaseQueue held(m_campaign->repository()->databaseQueue());
            QTest::mouseClick(m_screen->resetButton(), Qt::LeftButton);
            QVERIFY2(!held.outwaited(), "the GUI thread waited for the campaign's database");
        }
        QVERIFY(!ready.isEmpty() || ready.wait(30000));
        QCOMPARE(ready.last().first().toInt(), 0);
        QCOMPARE(js(QStringLiteral("document.getElementsByClassName('module').length")).toInt(), 0);
        QVERIFY(js(QStringLiteral("!!document.getElementById('dragndrop_placeholder')")).toBool());
        QCOMPARE(WizardSettings(settings).getParameterWithName(QStringLiteral("DeskWidth")), defaultWidth);
        QVERIFY(!m_campaign->sendAHtmlContentValid());
    }

    void aSentCampaignIsReadOnlyAndWritesNothing()
    {
        m_campaign->metadata()->setState(1);
        open(6);
        QVERIFY(m_screen->isReadOnly());
        QCOMPARE(m_screen->model()->openPanel(), -1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!m_screen->panel(i)->isOpen());
        QVERIFY(!m_screen->generalPanel()->isEnabled());
        QVERIFY(!m_screen->webviewContainer()->isEnabled());
        QVERIFY(!m_screen->resetButton()->isEnabled());
        // No zone shows and no edition opens.
        QVERIFY(call(QStringLiteral("builderHoverAt"), {300, 120}).toArray().isEmpty());
        emit m_screen->webView()->bridge().pageChanged(QJsonObject{{QStringLiteral("event"), QStringLiteral("edit")},
                                                                   {QStringLiteral("kind"), 4},
                                                                   {QStringLiteral("id"), builderfixture::textId(0)}});
        QCOMPARE(m_screen->model()->state(), int(State::General));
        grabWhenSettled(QStringLiteral("builder_screen_readonly"));

        const QByteArray before = m_fixture->readWizardFile();
        const QDateTime written = QFileInfo(wizardFile()).lastModified();
        call(QStringLiteral("builderSetInnerHTML"), {builderfixture::textId(0), QStringLiteral("changed")});
        m_screen->viewWillDisappear();
        QTest::qWait(500);
        QCOMPARE(m_fixture->readWizardFile(), before);
        QCOMPARE(QFileInfo(wizardFile()).lastModified(), written);
    }
};

QTEST_MAIN(tst_BuilderScreen)
#include "tst_BuilderScreen.moc"
