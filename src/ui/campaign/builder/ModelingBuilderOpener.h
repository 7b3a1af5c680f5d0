#pragma once

#include <QString>

#include <functional>
#include <memory>

struct AccountContext;
struct Struct;
class Navigator;
class QObject;
class Template;

// Opens the builder on a template of the account, in modelling mode: a new one from a
// structure, or one of the template gallery. The work folder is written and its
// database opened off the GUI thread, the window behind a busy overlay meanwhile; the
// builder then comes, or a popin tells the person that nothing could be made (a full
// disk), and no half-made work folder is left.
namespace ModelingBuilderOpener {

// On the main thread once the builder is shown (true) or the opening has failed or was
// dropped (false). The builder comes only while `requester`, the screen the person
// asked on, is still there.
using Settled = std::function<void(bool opened)>;

// A new template from the structure (none: the empty starting document), deployed into
// a new work folder; the builder takes the place of the screen on top.
void openStructure(Navigator& navigator, const std::shared_ptr<const AccountContext>& context, const Struct* structure,
                   const QObject* requester, Settled settled = {});

// A saved template (worked on in a copy), or an online one already downloaded (its links
// cleaned first); the builder is stacked above the screen on top.
void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry, const QObject* requester, Settled settled = {});

} // namespace ModelingBuilderOpener
