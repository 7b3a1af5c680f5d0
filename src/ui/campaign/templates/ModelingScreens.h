#pragma once

#include <functional>
#include <memory>

struct AccountContext;
class Navigator;
class QObject;
class Screen;
class Template;

// The builder's screens the templates section opens in modelling mode. They are web
// views: their module registers them as it loads, and the first use loads it. GUI
// thread only.
namespace ModelingScreens {

// Once the builder is shown (true), or once its opening failed or was dropped (false).
using OpeningSettled = std::function<void(bool opened)>;
using TemplateOpener =
    std::function<void(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                       const std::shared_ptr<Template>& entry, const QObject* requester, OpeningSettled settled)>;
using NewModelScreen =
    std::function<std::shared_ptr<Screen>(Navigator& navigator, const std::shared_ptr<const AccountContext>& context)>;

void registerOpeners(TemplateOpener openTemplate, NewModelScreen newModel);

// The builder on a saved template (worked on in a copy), or on an online one already
// downloaded; stacked above the screen on top once its copy is made off the GUI thread,
// while `requester` (the screen asking) is still there. `settled` false at once when the
// builder cannot be loaded.
void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry, const QObject* requester, OpeningSettled settled = {});
// The structures gallery a new template starts from; none when it cannot be loaded.
std::shared_ptr<Screen> newModelScreen(Navigator& navigator, const std::shared_ptr<const AccountContext>& context);

} // namespace ModelingScreens
