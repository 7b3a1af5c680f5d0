#pragma once

#include <functional>
#include <memory>

struct AccountContext;
class Navigator;
class Screen;

// The screens the settings panel hosts, by tab and page, registered by the areas that
// make them. A tab or page with no screen registered shows an empty container.
// Main thread only.
namespace SettingsTabRegistry {

using Factory =
    std::function<std::shared_ptr<Screen>(Navigator& navigator, const std::shared_ptr<const AccountContext>& context)>;

// `tab`: 0 general, 1 account, 2 campaign, 3 domains, 4 cloud, 5 users. `page`: the
// page of a tab that holds several (general 0 to 2, account 1 to 5, campaign 0 to 2),
// -1 for the other tabs. An empty factory removes the registration.
void registerScreen(int tab, int page, Factory factory);
Factory factory(int tab, int page);

} // namespace SettingsTabRegistry
