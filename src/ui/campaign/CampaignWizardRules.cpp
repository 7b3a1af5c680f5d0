/*
 * Works out, from a copy of the campaign's fields, which menu pages are enabled, visible and
 * validated, and their title keys. The pages form a chain: a page generally opens once the one
 * before it is ready and its ShownPages bit is set, with detours for the split test, text-only or
 * HTML-only content and the inbox preview. evaluateWizardRules therefore assigns pages in an order
 * where most conditions read states already set in the same pass. The exceptions are the two
 * message groups, which read their pages' states from the previous evaluation. The functions keep
 * no state between calls.
 */
#include "CampaignWizardRules.h"

#include "CampaignWizardInputs.h"
#include "core/Log.h"
#include "core/StringEmailAddress.h"
#include "html/TagTemplate.h"

namespace {

constexpr qint64 SplitMessageKind_NONE = 0;
constexpr qint64 SplitMessageKind_SENDER = 1;
constexpr qint64 SplitMessageKind_SUBJECT = 2;
constexpr qint64 SplitMessageKind_MESSAGE = 3;
constexpr qint64 TextualContentKind_TEXTONLY = 0;
constexpr qint64 TextualContentKind_HTMLONLY = 1;
// Bit of AdvancedFieldsUsed: the copy field is in use.
constexpr qint64 AdvancedField_CC = 2;

bool filled(const QString& text)
{
    return !text.isEmpty();
}

// A text holds merge tags when rebuilding it without any replacement changes it.
bool holdsMergeTag(const QString& text)
{
    return TagTemplate::templateUsingTagBlock(text, {}, {}, {}) != text;
}

// A filled address that, unless it holds merge tags, is a valid address.
bool addressAccepted(const QString& text)
{
    if (!filled(text))
        return false;
    // A text with merge tags is accepted as it is, because the address it yields is not known
    // before the tags are replaced.
    return holdsMergeTag(text) || StringEmailAddress::isValidEmailAddress(text);
}

// The reply-to address is required in every case, the copy address only when its bit is set:
// advancedFieldsUsed of 2 or 3 checks it, 1 does not.
bool headerFieldsAccepted(const CampaignWizardInputs::Header& header)
{
    if (!addressAccepted(header.emailReplyTo))
        return false;
    if ((header.advancedFieldsUsed & AdvancedField_CC) && !addressAccepted(header.emailCC))
        return false;
    return true;
}

} // namespace

qint64 wizardPageFlag(WizardPage page)
{
    // Indexed by WizardPage, so the entries must keep the enum's order. The two zeros are the
    // message groups, which have no bit of their own.
    static constexpr std::array<qint64, WizardPageCount> flags = {
        ShownPages::SETTINGS,        ShownPages::RECIPIENTS,
        ShownPages::SPLITSETTINGS,   0,
        ShownPages::MESSAGEAHEADERS, ShownPages::MESSAGEACREATEMODE,
        ShownPages::MESSAGEAHTML,    ShownPages::MESSAGEATEXT,
        ShownPages::MESSAGEALINKS,   0,
        ShownPages::MESSAGEBHEADERS, ShownPages::MESSAGEBCREATEMODE,
        ShownPages::MESSAGEBHTML,    ShownPages::MESSAGEBTEXT,
        ShownPages::MESSAGEBLINKS,   ShownPages::PREVIEW,
        ShownPages::TESTANDSEND};
    return flags[static_cast<std::size_t>(page)];
}

namespace CampaignWizardChecks {

// With a custom domain, the chosen name has to match an account domain whose validity is 1; an
// empty domain list therefore refuses it.
bool settingsValidity(const CampaignWizardInputs& in)
{
    if (!filled(in.displayName))
        return false;
    if (!in.useCustomDomain)
        return true;
    if (!filled(in.sendingDomain))
        return false;
    // Domain names compare without case, as everywhere else.
    for (const auto& domain : in.domains)
        if (domain.validity == 1 && domain.uid.compare(in.sendingDomain, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool splitValidity(const CampaignWizardInputs& in)
{
    // No percentage set means there is nothing to check here.
    if (!in.splitPercent)
        return true;
    if (in.recipientEntryCount < 3)
        return false;
    const qint64 percent = *in.splitPercent;
    // Half the percentage, rounded down, goes to each group, and the group must hold at least one
    // recipient. With 15 percent the half is 7: 14 recipients give 98 / 100 = 0 and fail, 15 give
    // 105 / 100 = 1 and pass. A percentage of 1 halves to 0 and always fails.
    const qint64 group = (percent / 2) * in.count;
    return group / 100 != 0 && percent != 100;
}

// Also covers the one field of message B that differs in a sender or subject split; a full second
// message is left to headerBValidity.
bool headerValidity(const CampaignWizardInputs& in)
{
    const auto& a = in.headerA;
    const auto& b = in.headerB;
    if (!a.present || !filled(a.subject))
        return false;
    if (in.splitMessageKind == SplitMessageKind_SUBJECT && b.present && !filled(b.subject))
        return false;
    if (!addressAccepted(a.emailFrom))
        return false;
    if (in.splitMessageKind == SplitMessageKind_SENDER && in.hasSendB && !addressAccepted(b.emailFrom))
        return false;
    return headerFieldsAccepted(a);
}

// Outside a message split this is true, so a missing header B holds nothing up. In a message split
// a missing header fails.
bool headerBValidity(const CampaignWizardInputs& in)
{
    if (in.splitMessageKind != SplitMessageKind_MESSAGE)
        return true;
    const auto& b = in.headerB;
    return b.present && filled(b.subject) && addressAccepted(b.emailFrom) && headerFieldsAccepted(b);
}

// The size stays 0 when there is no send, so a missing message fails just like an empty text.
bool textContentValidity(const CampaignWizardInputs& in)
{
    return in.textSizeA != 0;
}

bool textContentBValidity(const CampaignWizardInputs& in)
{
    return in.textSizeB != 0;
}

} // namespace CampaignWizardChecks

WizardStates evaluateWizardRules(const CampaignWizardInputs& in, const WizardStates& previous)
{
    using namespace CampaignWizardChecks;
    // A state read before it is assigned below still holds the previous evaluation's value, so
    // moving a block changes what the blocks after it see.
    WizardStates s = previous;
    auto at = [&s](WizardPage page) -> WizardItemState& { return s[static_cast<std::size_t>(page)]; };
    const qint64 sp = in.shownPages;
    // All bits of the mask must be set, and a mask of 0 would count as shown.
    const auto shown = [sp](qint64 bit) { return (sp & bit) == bit; };
    const qint64 S = in.splitMessageKind;
    const qint64 K = in.textualContentKind;
    // A group is validated when none of its visible pages is disabled or not validated
    // (their states as they stand when the group is evaluated).
    const auto groupComplete = [&](WizardPage first) {
        // Relies on Header, CreationMode, Html, Text and Links having consecutive values in
        // WizardPage. Hidden pages are skipped, so a group with all five hidden counts as
        // complete.
        for (int i = 0; i < 5; ++i) {
            const auto& page = s[static_cast<std::size_t>(first) + i];
            if (page.visible && (!page.validated || !page.enabled))
                return false;
        }
        return true;
    };

    auto& settings = at(WizardPage::Settings);
    settings = {true, true, settingsValidity(in), QStringLiteral("UcCampSettings_Title")};

    auto& recipients = at(WizardPage::Recipients);
    recipients.enabled = settings.validated && shown(ShownPages::SETTINGS);
    recipients.visible = true;
    // This looks at the metadata's count, while the split test below looks at recipientEntryCount,
    // which follows the entries read.
    recipients.validated = in.count > 0;
    recipients.titleKey = QStringLiteral("UcCampManage_CampRecipients");
    QV_LOG_VERBOSE("[CAMPAIGN_MENU|RECIPIENTS_ENABLE] settings.isValidated:%1 ShownPages:%2 SETTINGS:%3 --> %4",
                   settings.validated, sp, shown(ShownPages::SETTINGS), recipients.enabled);

    auto& split = at(WizardPage::SplitTest);
    split.enabled = recipients.enabled && in.recipientEntryCount > 0;
    split.visible = S != SplitMessageKind_NONE;
    split.validated = splitValidity(in);
    split.titleKey = QStringLiteral("UcCampSplit_Title");
    QV_LOG_VERBOSE("[CAMPAIGN_MENU|SPLIT_VISIBLE] SplitMessageKind:%1 != SplitMessageKind_NONE --> %2", S,
                   split.visible);

    auto& messageA = at(WizardPage::MessageA);
    // Message A is reached through the split test when that is visible, and straight from the
    // recipients otherwise.
    const bool afterSplit = split.visible && split.ready() && shown(ShownPages::SPLITSETTINGS);
    messageA.enabled = afterSplit || (!split.visible && recipients.ready() && shown(ShownPages::RECIPIENTS));
    messageA.visible = true;
    QV_LOG_VERBOSE(
        "[CAMPAIGN_MENU|MESSAGE_ENABLE] after split test:%1 || after recipients --> recipients.isValidated:%2",
        afterSplit, recipients.validated);
    // The pages of message A are assigned further down, so this reads their earlier states. The
    // links page is always validated, so its ShownPages bit is what tells that the user has got
    // there.
    messageA.validated = groupComplete(WizardPage::HeaderA) && shown(ShownPages::MESSAGEALINKS);
    messageA.titleKey = S == SplitMessageKind_MESSAGE ? QStringLiteral("UcCampMain_Menu_MessageA")
                                                      : QStringLiteral("UcCampMain_Menu_Message");

    auto& headerA = at(WizardPage::HeaderA);
    // The other four pages of message A take their visibility from this one, so with a recipient
    // count of 0 the whole group is empty.
    headerA = {true, recipients.validated, headerValidity(in), QStringLiteral("UcCampMain_Menu_Message_Header")};

    auto& createA = at(WizardPage::CreationModeA);
    createA.enabled = headerA.ready() && shown(ShownPages::MESSAGEAHEADERS);
    createA.visible = headerA.visible && K != TextualContentKind_TEXTONLY;
    createA.validated = in.hasSendA && in.editorUsedA;
    createA.titleKey = QStringLiteral("UcCampMain_Menu_Message_Create");
    QV_LOG_VERBOSE("[CAMPAIGN_MENU|CREATE_MODE_ENABLE] header.isValidated:%1 header.isEnabled:%2 ShownPages:%3 "
                   "MESSAGEAHEADERS:%4 --> %5",
                   headerA.validated, headerA.enabled, sp, shown(ShownPages::MESSAGEAHEADERS), createA.enabled);

    auto& htmlA = at(WizardPage::HtmlA);
    htmlA.enabled = createA.ready() && shown(ShownPages::MESSAGEACREATEMODE);
    htmlA.visible = createA.visible && K != TextualContentKind_TEXTONLY;
    htmlA.validated = in.htmlValidA;
    htmlA.titleKey = QStringLiteral("UcCampMain_Menu_Message_Html");

    auto& textA = at(WizardPage::TextA);
    // Text-only content has no creation mode or HTML page, so the text page follows the header
    // directly; otherwise it follows the HTML page.
    textA.enabled = (K == TextualContentKind_TEXTONLY && headerA.ready() && shown(ShownPages::MESSAGEAHEADERS)) ||
                    (K != TextualContentKind_TEXTONLY && htmlA.ready() && shown(ShownPages::MESSAGEAHTML));
    textA.visible = headerA.visible && K != TextualContentKind_HTMLONLY;
    textA.validated = textContentValidity(in);
    textA.titleKey = QStringLiteral("UcCampMain_Menu_Message_Text");
    QV_LOG_VERBOSE("[CAMPAIGN_MENU|TEXTCONTENT_ENABLE] TEXTONLY:%1 header.isValidated:%2 header.isEnabled:%3 "
                   "MESSAGEAHEADERS:%4 --> %5",
                   K == TextualContentKind_TEXTONLY, headerA.validated, headerA.enabled,
                   shown(ShownPages::MESSAGEAHEADERS), textA.enabled);

    auto& linksA = at(WizardPage::LinksA);
    // The links page follows the last content page in use: the text page, or the HTML page when
    // the content is HTML only.
    linksA.enabled = (K != TextualContentKind_HTMLONLY && textA.ready() && shown(ShownPages::MESSAGEATEXT)) ||
                     (K == TextualContentKind_HTMLONLY && htmlA.ready() && shown(ShownPages::MESSAGEAHTML));
    linksA.visible = headerA.visible;
    linksA.validated = true;
    linksA.titleKey = QStringLiteral("UcCampMain_Menu_Message_Links");

    auto& messageB = at(WizardPage::MessageB);
    // Message B waits for message A's links page as set in this pass, so the user goes through the
    // first message before the second.
    messageB.enabled = split.visible && split.ready() && shown(ShownPages::SPLITSETTINGS) && linksA.ready();
    messageB.visible = S == SplitMessageKind_MESSAGE;
    messageB.validated = groupComplete(WizardPage::HeaderB) && shown(ShownPages::MESSAGEBLINKS);
    messageB.titleKey = QStringLiteral("UcCampMain_Menu_MessageB");

    auto& headerB = at(WizardPage::HeaderB);
    // Unlike header A, this is visible even when its group is not; the view leaves out the
    // children of a hidden group.
    headerB = {true, true, headerBValidity(in), QStringLiteral("UcCampMain_Menu_Message_Header")};

    auto& createB = at(WizardPage::CreationModeB);
    createB.enabled = headerB.ready() && shown(ShownPages::MESSAGEBHEADERS);
    createB.visible = K != TextualContentKind_TEXTONLY;
    createB.validated = in.hasSendB && in.editorUsedB;
    createB.titleKey = QStringLiteral("UcCampMain_Menu_Message_Create");

    auto& htmlB = at(WizardPage::HtmlB);
    htmlB.enabled = createB.ready() && shown(ShownPages::MESSAGEBCREATEMODE);
    htmlB.visible = K != TextualContentKind_TEXTONLY;
    htmlB.validated = in.htmlValidB;
    htmlB.titleKey = QStringLiteral("UcCampMain_Menu_Message_Html");

    auto& textB = at(WizardPage::TextB);
    textB.enabled =
        (K == TextualContentKind_TEXTONLY && headerB.ready() && shown(ShownPages::MESSAGEBHEADERS)) ||
        (K != TextualContentKind_TEXTONLY && headerB.ready() && htmlB.ready() && shown(ShownPages::MESSAGEBHTML));
    textB.visible = K != TextualContentKind_HTMLONLY;
    textB.validated = textContentBValidity(in);
    textB.titleKey = QStringLiteral("UcCampMain_Menu_Message_Text");

    auto& linksB = at(WizardPage::LinksB);
    linksB.enabled = (K != TextualContentKind_HTMLONLY && textB.ready() && shown(ShownPages::MESSAGEBTEXT)) ||
                     (K == TextualContentKind_HTMLONLY && htmlB.ready() && shown(ShownPages::MESSAGEBHTML));
    linksB.visible = true;
    linksB.validated = true;
    linksB.titleKey = QStringLiteral("UcCampMain_Menu_Message_Links");

    const bool splitMessage = S == SplitMessageKind_MESSAGE;
    auto& preview = at(WizardPage::Preview);
    // In a message split only message B is asked, since it opens only after message A's links
    // page.
    preview.enabled = splitMessage ? messageB.ready() : messageA.ready();
    preview.visible = in.useInboxPreview;
    preview.validated = true;
    preview.titleKey = QStringLiteral("UcCampMain_Menu_AnalyseAndPreview_Preview");

    auto& testSend = at(WizardPage::TestAndSend);
    testSend.visible = true;
    testSend.validated = true;
    testSend.titleKey = QStringLiteral("UcCampMain_Menu_TestAndSend");
    // A visible preview is a step of its own that must be ready and shown first; a hidden one must
    // not block sending, so the message is then asked directly.
    if (preview.visible) {
        testSend.enabled = preview.ready() && shown(ShownPages::PREVIEW);
    } else {
        const auto& group = splitMessage ? messageB : messageA;
        const auto& links = splitMessage ? linksB : linksA;
        const auto& header = splitMessage ? headerB : headerA;
        const qint64 linksBit = splitMessage ? ShownPages::MESSAGEBLINKS : ShownPages::MESSAGEALINKS;
        // The links page, set in this pass, can stand in for a group not yet validated. The header
        // is asked separately because neither of those two alternatives replaces it.
        testSend.enabled = (group.validated || (links.ready() && shown(linksBit))) && group.enabled && header.validated;
    }
    return s;
}
