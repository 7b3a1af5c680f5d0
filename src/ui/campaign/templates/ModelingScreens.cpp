/*
 * Holds two functions that open the builder's screens, empty until `registerOpeners` fills them,
 * and calls them for the templates section. Both ways in take the same path: an empty slot makes
 * the web views module load, the slot is tested again, and if it is still empty the reason is
 * shown and the caller gets a failure.
 */
#include "ModelingScreens.h"

#include "core/Strings.h"
#include "ui/screen/WebViewsModule.h"
#include "ui/screen/popins/ChoicePopinController.h"

namespace {

// A static inside the function is built on first use, so openers can be registered whatever the
// order in which other static objects start.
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

// The builder cannot open where its web engine cannot start: the person is told why
// rather than left with a gallery that does nothing.
void tellWhyTheBuilderCannotOpen()
{
    const QString reason = WebViewsModule::unavailableReason();
    // Without a reason there is no popin; the caller still gets its failure.
    if (reason.isEmpty())
        return;
    ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcWebViews_CannotStartTitle")), reason,
                                            Strings::text(QStringLiteral("UcGeneral_OK")), QString(), QVariant(),
                                            [](ChoicePopinController* popin) { popin->close(); }, {}, {});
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
    if (templateOpener()) {
        // `settled` is moved into the opener, which from here on is the one to call it.
        templateOpener()(navigator, context, entry, requester, std::move(settled));
        return;
    }
    // In this branch `settled` is called before the method returns.
    tellWhyTheBuilderCannotOpen();
    if (settled)
        settled(false);
}

std::shared_ptr<Screen> newModelScreen(Navigator& navigator, const std::shared_ptr<const AccountContext>& context)
{
    if (!newModel())
        WebViewsModule::load();
    if (!newModel()) {
        tellWhyTheBuilderCannotOpen();
        return nullptr;
    }
    return newModel()(navigator, context);
}

} // namespace ModelingScreens
