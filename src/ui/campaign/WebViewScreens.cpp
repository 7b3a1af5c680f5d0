/*
 * Connects the web-view-based campaign screens to the registries that the rest of the program goes
 * through, so that callers can get an editor, a panel or a screen without naming its class. The
 * single entry point, registerWebViewScreens, first settles the web view composition, then hands
 * over factories and callbacks, and finally marks the module as loaded. Registering builds no page
 * or panel: each lambda constructs its object when it is called, from the arguments it then
 * receives. The helpers in the unnamed namespace are reached only through that entry point.
 */
#include "WebViewScreens.h"

#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/ContentEditionPanel.h"
#include "ui/campaign/builder/ModelingBuilderOpener.h"
#include "ui/campaign/builder/ModuleColorView.h"
#include "ui/campaign/builder/ModulePalette.h"
#include "ui/campaign/builder/ModuleSocialEditionViewController.h"
#include "ui/campaign/builder/StructuresViewController.h"
#include "ui/campaign/builder/button/ModuleButtonEditionViewController.h"
#include "ui/campaign/builder/design/ModuleEditionView.h"
#include "ui/campaign/builder/design/ModuleModuleEditionViewController.h"
#include "ui/campaign/builder/image/ModuleImageEditionViewController.h"
#include "ui/campaign/codeeditor/BasicEditorViewController.h"
#include "ui/campaign/html/HtmlEditorRegistry.h"
#include "ui/campaign/quickhtml/QuickHTMLViewController.h"
#include "ui/campaign/templates/ModelingScreens.h"
#include "ui/kit/LinkOpening.h"
#include "ui/screen/WebViewsModule.h"
#include "ui/web/BridgePage.h"
#include "ui/web/WebViewComposition.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Builds the factory for one page class. Page must derive from HTMLPartViewController and have a
// constructor taking these four arguments in this order; a class that does not fit fails to
// compile at its registration rather than when the editor is opened.
template <typename Page> HtmlEditorRegistry::Factory pageFactory()
{
    // Captures nothing, so the factory holds no campaign or store alive between calls.
    return [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
              Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
        return std::make_shared<Page>(store, campaign, container, isSendA);
    };
}

void registerHtmlEditors()
{
    using Editor = HtmlEditorRegistry::Editor;
    HtmlEditorRegistry::registerEditor(Editor::Builder, pageFactory<BlocksmithViewController>());
    HtmlEditorRegistry::registerEditor(Editor::Structures, pageFactory<StructuresViewController>());
    HtmlEditorRegistry::registerEditor(Editor::StructurePreview, pageFactory<StructPreviewViewController>());
    HtmlEditorRegistry::registerEditor(Editor::QuickHtml, pageFactory<QuickHTMLViewController>());
    HtmlEditorRegistry::registerEditor(Editor::CodeEditor, pageFactory<BasicEditorViewController>());
}

// Panels come in two families, general ones keyed by Slot and edition ones keyed by Edition. Each
// lambda makes a new widget on every call and passes it the given parent, so nothing is cached
// here.
void registerBuilderPanels()
{
    using Slot = BuilderPanelRegistry::Slot;
    using Edition = BuilderPanelRegistry::Edition;
    BuilderPanelRegistry::registerGeneralPanel(Slot::Palette,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   // The palette takes just the web view, whereas the
                                                   // other panels receive the whole context.
                                                   return new ModulePalette(context.webView, parent);
                                               });
    BuilderPanelRegistry::registerGeneralPanel(Slot::Colours,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   return new ModuleColorView(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(
        Edition::Content,
        [](const BuilderPanelContext& context, QWidget* parent) { return new ContentEditionPanel(context, parent); });
    BuilderPanelRegistry::registerEditionPanel(Edition::Image, [](const BuilderPanelContext& context, QWidget* parent) {
        return new ModuleImageEditionViewController(context, parent);
    });
    BuilderPanelRegistry::registerEditionPanel(Edition::Social,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleSocialEditionViewController(context, parent);
                                               });
    // The global settings, the module settings and the button panels.
    BuilderPanelRegistry::registerGeneralPanel(Slot::GlobalSettings,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   return new ModuleEditionView(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(Edition::Module,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleModuleEditionViewController(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(Edition::Button,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleButtonEditionViewController(context, parent);
                                               });
}

// Returns whether the script was handed to a page, not whether it succeeded. With a null widget,
// or one that is not a QWebEngineView, it returns false and done is never called, so a caller must
// not wait for it then.
bool runScript(QWidget* widget, const QString& script, std::function<void(const QVariant& result)> done)
{
    auto* view = qobject_cast<QWebEngineView*>(widget);
    if (!view)
        return false;
    // runJavaScript is asynchronous: true is returned before the result is known. done is moved
    // into the callback because it has to outlive this call, and it is invoked unchecked, so it
    // must hold a callable.
    view->page()->runJavaScript(script, [done = std::move(done)](const QVariant& result) { done(result); });
    return true;
}

} // namespace

void registerWebViewScreens()
{
    // Kept ahead of the registrations, since they are what lets other code create web views.
    WebViewComposition::chooseBeforeTheFirstView();
    registerHtmlEditors();
    registerBuilderPanels();
    ModelingScreens::registerOpeners(
        [](Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
           const std::shared_ptr<Template>& entry, const QObject* requester, ModelingScreens::OpeningSettled settled) {
            ModelingBuilderOpener::openTemplate(navigator, context, entry, requester, std::move(settled));
        },
        [](Navigator& navigator, const std::shared_ptr<const AccountContext>& context) -> std::shared_ptr<Screen> {
            // The same class as the Structures editor above, built here through its navigator and
            // context constructor as a screen of its own, with no campaign or container.
            return std::make_shared<StructuresViewController>(navigator, context);
        });
    WebViewsModule::setScriptRunner(runScript);
    // A web link followed in a message goes the way of every other address.
    BridgePage::setExternalLinkOpener([](const QUrl& url) { LinkOpening::open(url); });
    // Set last, so that code finding the module loaded also finds the editors, panels, openers and
    // script runner in place.
    WebViewsModule::setLoaded();
}
