#pragma once

#include <QString>

#include <memory>

struct AccountContext;
struct Struct;
class Navigator;
class Template;

// Opens the builder on a template of the account, in modelling mode: a new one from a
// structure, or one of the template gallery.
namespace ModelingBuilderOpener {

// A new template from the structure (none: the empty starting document), deployed into
// a new work folder; the builder takes the place of the screen on top.
void openStructure(Navigator& navigator, const std::shared_ptr<const AccountContext>& context, const Struct* structure);

// A saved template (worked on in a copy), or an online one already downloaded (its links
// cleaned first); the builder is stacked above the screen on top.
void openTemplate(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
                  const std::shared_ptr<Template>& entry);

} // namespace ModelingBuilderOpener
