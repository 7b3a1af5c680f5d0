#include "MessageHtmlPageRegistration.h"

#include "HTMLContentViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/ContentEditionPanel.h"
#include "ui/campaign/builder/ModuleColorView.h"
#include "ui/campaign/builder/ModulePalette.h"
#include "ui/campaign/builder/ModuleSocialEditionViewController.h"
#include "ui/campaign/builder/StructuresViewController.h"
#include "ui/campaign/builder/button/ModuleButtonEditionViewController.h"
#include "ui/campaign/builder/design/ModuleEditionView.h"
#include "ui/campaign/builder/design/ModuleModuleEditionViewController.h"
#include "ui/campaign/builder/image/ModuleImageEditionViewController.h"
#include "ui/campaign/quickhtml/QuickHTMLViewController.h"

void registerMessageHtmlPage()
{
    CampaignPageRegistry::registerPage<HTMLContentViewController>({WizardPage::HtmlA, WizardPage::HtmlB});
    HtmlEditorRegistry::registerEditor(
        HtmlEditorRegistry::Editor::Builder,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
            return std::make_shared<BlocksmithViewController>(store, campaign, container, isSendA);
        });
    HtmlEditorRegistry::registerEditor(
        HtmlEditorRegistry::Editor::Structures,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
            return std::make_shared<StructuresViewController>(store, campaign, container, isSendA);
        });
    HtmlEditorRegistry::registerEditor(
        HtmlEditorRegistry::Editor::StructurePreview,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
            return std::make_shared<StructPreviewViewController>(store, campaign, container, isSendA);
        });
    HtmlEditorRegistry::registerEditor(
        HtmlEditorRegistry::Editor::QuickHtml,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
            return std::make_shared<QuickHTMLViewController>(store, campaign, container, isSendA);
        });
    BuilderPanelRegistry::registerGeneralPanel(BuilderPanelRegistry::Slot::Palette,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   return new ModulePalette(context.webView, parent);
                                               });
    BuilderPanelRegistry::registerGeneralPanel(BuilderPanelRegistry::Slot::Colours,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   return new ModuleColorView(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(
        BuilderPanelRegistry::Edition::Content,
        [](const BuilderPanelContext& context, QWidget* parent) { return new ContentEditionPanel(context, parent); });
    BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Image,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleImageEditionViewController(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Social,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleSocialEditionViewController(context, parent);
                                               });
    // The global settings, the module settings and the button panels.
    BuilderPanelRegistry::registerGeneralPanel(BuilderPanelRegistry::Slot::GlobalSettings,
                                               [](const BuilderPanelContext& context, QWidget* parent) -> QWidget* {
                                                   return new ModuleEditionView(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Module,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleModuleEditionViewController(context, parent);
                                               });
    BuilderPanelRegistry::registerEditionPanel(BuilderPanelRegistry::Edition::Button,
                                               [](const BuilderPanelContext& context, QWidget* parent) {
                                                   return new ModuleButtonEditionViewController(context, parent);
                                               });
}
