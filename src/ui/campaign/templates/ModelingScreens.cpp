#include "ModelingScreens.h"

#include "ui/screen/WebViewsModule.h"

namespace {

ModelingScreens::TemplateOpener& templateOpener()
{
    static ModelingScreens::TemplateOpener opener;
    return opener;
}

ModelingScreens::NewModelScreen& newModel()
{
    static ModelingScreens::NewModelScreen factory;
    return factory;
}

} // namespace

namespace ModelingScreens {

void registerOpeners(TemplateOpener openTemplate, NewModelScreen newModelScreen)
{
    templateOpener() = std::move(openTemplate);
    newModel() = std::move(newModelScreen);
}

void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry, const QObject* requester, OpeningSettled settled)
{
    if (!templateOpener())
        WebViewsModule::load();
    if (templateOpener())
        templateOpener()(navigator, context, entry, requester, std::move(settled));
    else if (settled)
        settled(false);
}

std::shared_ptr<Screen> newModelScreen(Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
{
    if (!newModel())
        WebViewsModule::load();
    return newModel() ? newModel()(navigator, context) : nullptr;
}

} // namespace ModelingScreens
