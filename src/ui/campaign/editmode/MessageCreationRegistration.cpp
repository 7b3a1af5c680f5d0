#include "MessageCreationRegistration.h"

#include "MessEditModeViewController.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/codeeditor/BasicEditorViewController.h"
#include "ui/campaign/html/HtmlEditorRegistry.h"

void registerMessageCreationPages()
{
    CampaignPageRegistry::registerPage<MessEditModeViewController>(
        {WizardPage::CreationModeA, WizardPage::CreationModeB});
    HtmlEditorRegistry::registerEditor(
        HtmlEditorRegistry::Editor::CodeEditor,
        [](const std::shared_ptr<StoreManager>& store, const std::shared_ptr<CampaignManager>& campaign,
           Screen* container, bool isSendA) -> std::shared_ptr<HTMLPartViewController> {
            return std::make_shared<BasicEditorViewController>(store, campaign, container, isSendA);
        });
}
