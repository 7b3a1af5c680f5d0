#include "ModelingBuilderOpener.h"

#include "BlocksmithViewController.h"
#include "campaignmanager/Structures.h"
#include "campaigns/templates/ModelingData.h"
#include "campaigns/templates/Template.h"
#include "core/Log.h"
#include "session/AccountContext.h"
#include "ui/campaign/templates/DownloadedTemplateLinks.h"
#include "ui/screen/Navigator.h"

#include <QFile>

namespace {

TemplateFileManager::Author authorOf(const AccountContext& context)
{
    return {context.accountID, context.loginID, QString()};
}

} // namespace

namespace ModelingBuilderOpener {

void openStructure(Navigator& navigator, const std::shared_ptr<const AccountContext>& context, const Struct* structure)
{
    if (!context)
        return;
    const std::optional<Struct> chosen = structure ? std::optional<Struct>(*structure) : std::nullopt;
    auto data = ModelingData::withStructure(chosen ? std::optional<JsonWizardProperties>(chosen->wizardProperties)
                                                   : std::nullopt,
                                            StructController::structureLoader(chosen), authorOf(*context));
    navigator.replaceTop(
        std::make_shared<BlocksmithViewController>(navigator, context, std::move(data), structure ? 2 : 0), true);
}

void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry)
{
    if (!context || !entry)
        return;
    std::unique_ptr<ModelingData> data;
    if (entry->templateKind == Template::Saved) {
        data = std::make_unique<ModelingData>(entry, true, true, authorOf(*context));
    } else {
        cleanDownloadedTemplateLinks(entry->workFolder());
        data = ModelingData::withDownloadedTemplate(entry->temporaryFolderId(), authorOf(*context));
    }
    navigator.push(std::make_shared<BlocksmithViewController>(navigator, context, std::move(data), 1), true);
}

} // namespace ModelingBuilderOpener
