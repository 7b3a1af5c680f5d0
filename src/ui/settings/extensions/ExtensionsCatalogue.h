#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class StoreManager;

// One optional feature of the extensions screen: its card's picture, texts and
// learn-more address, whether it can be switched on from its card, and its state.
struct Extension
{
    int extensionCode = 0; // the feature (ExtensionSwitches::Feature)
    QString imageName;
    QString title;
    QString descriptionText;
    // The learn-more address, the text of the entry's link key.
    QString learnMoreLink;
    bool canExplain = false;
    bool available = false;
    // The stored state (none: never switched).
    std::optional<bool> on;
};

namespace ExtensionsCatalogue {

// The eight features, in code order, with their states as stored now: the split test,
// analytics tagging, inbox previews and API access can be switched on; the shop, store,
// blog and form connectors are not available yet (the last three count as on).
QList<Extension> allExtensions(const std::shared_ptr<StoreManager>& store);

} // namespace ExtensionsCatalogue
