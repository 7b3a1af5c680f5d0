#pragma once

#include "ui/campaign/links/LinkDesignSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class LinkChoicePopin;
class Navigator;
class QWidget;
class StoreManager;
class WizardSettings;

// The unsubscribe and web-copy settings of a builder message as its link editors (a
// link of a text, a button) show and change them.
namespace BuilderLinkSettings {

constexpr int kUnsubscribe = 19;
constexpr int kWebCopy = 20;

// Where the settings popins read and write: the campaign's send (none while a template
// is modelled), the account's defaults, the window's popins.
struct Context
{
    std::shared_ptr<CampaignManager> campaign;
    bool isSendA = true;
    std::shared_ptr<StoreManager> store;
    Navigator* navigator = nullptr;
};

LinkDesignSettings designSettingsOf(const WizardSettings* settings);
// The choices made in the record go into the settings (absent ones left alone).
void copyBack(const LinkDesignSettings& design, WizardSettings& settings);

// A setting by name; none when never chosen.
std::optional<QString> setting(const WizardSettings* settings, const char* name);
// Whether the settings hold the choice of the link kind (unsubscribe or web copy).
bool hasChoice(const WizardSettings* settings, int kind);
// What the link of that kind leads to, as the user reads it: the own page's address, or
// the service page's kind (with its look for an unsubscribe page); empty for other kinds.
QString description(const WizardSettings* settings, int kind);

// Opens the settings popin of the kind (unsubscribe or web copy) over the window; on
// confirmation the choice is in the settings and the campaign, then `ok` runs.
std::shared_ptr<LinkChoicePopin> openPopin(int kind, const Context& context, std::shared_ptr<WizardSettings> settings,
                                           QWidget* window, std::function<void()> ok);

} // namespace BuilderLinkSettings
