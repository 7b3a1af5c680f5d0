#pragma once

#include <QString>

#include <array>
#include <cstddef>

struct CampaignWizardInputs;

// The pages of the campaign screen's menu, in menu order (the two message groups
// included).
enum class WizardPage : int
{
    Settings,
    Recipients,
    SplitTest,
    MessageA,
    HeaderA,
    CreationModeA,
    HtmlA,
    TextA,
    LinksA,
    MessageB,
    HeaderB,
    CreationModeB,
    HtmlB,
    TextB,
    LinksB,
    Preview,
    TestAndSend,
};
inline constexpr std::size_t WizardPageCount = 17;

// The ShownPages bits: one per page shown at least once.
namespace ShownPages {
inline constexpr qint64 SETTINGS = 0x1;
inline constexpr qint64 RECIPIENTS = 0x4;
inline constexpr qint64 SPLITSETTINGS = 0x8;
inline constexpr qint64 MESSAGEAHEADERS = 0x10;
inline constexpr qint64 MESSAGEACREATEMODE = 0x20;
inline constexpr qint64 MESSAGEAHTML = 0x80;
inline constexpr qint64 MESSAGEATEXT = 0x100;
inline constexpr qint64 MESSAGEALINKS = 0x200;
inline constexpr qint64 MESSAGEBHEADERS = 0x1000;
inline constexpr qint64 MESSAGEBCREATEMODE = 0x2000;
inline constexpr qint64 MESSAGEBHTML = 0x8000;
inline constexpr qint64 MESSAGEBTEXT = 0x10000;
inline constexpr qint64 MESSAGEBLINKS = 0x20000;
inline constexpr qint64 PREVIEW = 0x200000;
inline constexpr qint64 TESTANDSEND = 0x400000;
} // namespace ShownPages

// A page's ShownPages bit; 0 for the message groups.
qint64 wizardPageFlag(WizardPage page);

struct WizardItemState
{
    bool enabled = false;
    bool visible = false;
    bool validated = false;
    // A key of the strings table.
    QString titleKey;

    bool ready() const { return enabled && validated; }
    friend bool operator==(const WizardItemState&, const WizardItemState&) = default;
};
using WizardStates = std::array<WizardItemState, WizardPageCount>;

// One reload of the menu: every page's rules, in menu order, over a copy of the
// campaign. A page's rules read the new states of the pages above it and the
// `previous` states of those below it (a message group's validity follows its pages'
// states of the previous reload; a second reload brings everything in line). Pure:
// runs on any thread.
WizardStates evaluateWizardRules(const CampaignWizardInputs& inputs, const WizardStates& previous);

// The page checks that the validity rules use.
namespace CampaignWizardChecks {
bool settingsValidity(const CampaignWizardInputs& inputs);
bool splitValidity(const CampaignWizardInputs& inputs);
bool headerValidity(const CampaignWizardInputs& inputs);
bool headerBValidity(const CampaignWizardInputs& inputs);
bool textContentValidity(const CampaignWizardInputs& inputs);
bool textContentBValidity(const CampaignWizardInputs& inputs);
} // namespace CampaignWizardChecks
