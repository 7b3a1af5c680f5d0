/*
 * Keeps one factory per tab and page pair in a table shared by the whole program; registering a
 * pair again replaces its factory.
 */
#include "SettingsTabRegistry.h"

#include <QHash>
#include <QPair>

namespace SettingsTabRegistry {
namespace {

QHash<QPair<int, int>, Factory>& factories()
{
    static QHash<QPair<int, int>, Factory> registered;
    return registered;
}

} // namespace

void registerScreen(int tab, int page, Factory factory)
{
    if (factory)
        factories().insert({tab, page}, std::move(factory));
    else
        factories().remove({tab, page});
}

Factory factory(int tab, int page)
{
    // An unregistered pair gives an empty factory, so test it before calling it.
    return factories().value({tab, page});
}

} // namespace SettingsTabRegistry
