#pragma once

#include <memory>

struct AccountContext;
class Navigator;
class Template;

// A new campaign of the account whose builder message is the template (a saved one,
// or an online one once downloaded), opened above the campaigns list. The campaign is
// written off the main thread. When the template cannot be imported the new campaign
// is removed again and an error popin shows: no empty campaign is left. The folder of
// a downloaded template is removed in both cases.
namespace TemplateCampaignMaker {

void make(Navigator& navigator, const std::shared_ptr<const AccountContext>& context,
          const std::shared_ptr<Template>& entry);

} // namespace TemplateCampaignMaker
