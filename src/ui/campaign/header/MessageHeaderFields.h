#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CampaignManager;
class CampaignSendSettingEntity;
class QVTokenFieldView;
class QWidget;
class StyledLabel;

// What the panels of the message header page share: the draft test that guards every
// write, the send settings of a page's message, the campaign's field tags and the
// address rules of the sender and reply-to fields.
namespace MessageHeaderFields {

// Bits of AdvancedFieldsUsed that the page manages.
constexpr qint64 AdvancedCC = 2;
constexpr qint64 AdvancedPriority = 4;
constexpr qint64 AdvancedCompany = 8;
// SplitMessageKind values.
constexpr qint64 SplitNone = 0;
constexpr qint64 SplitSender = 1;
constexpr qint64 SplitSubject = 2;
constexpr qint64 SplitMessage = 3;

// The campaign may be edited: its metadata holds a State and that State is 0.
bool isDraft(const CampaignManager* campaign);
// Send A's settings for message A's pages, send B's otherwise; null when missing.
std::shared_ptr<CampaignSendSettingEntity> sendSettings(const CampaignManager* campaign, bool isSendA);
qint64 splitKind(const CampaignSendSettingEntity* settings);
// The captions of the campaign's recipient fields, in the order of their index.
QStringList recipientFieldCaptions(CampaignManager* campaign);
// The campaign's sending domain, empty when none.
QString sendingDomain(const CampaignManager* campaign);

// "((Email))", the recipient's own address.
QString emailTag();
// A text typed as a local part, completed with "@" and the domain. A text that holds a
// merge tag is never completed ("((Email))" stays as it is), nor is anything when the
// domain is empty.
QString completedAddress(const QString& text, const QString& domain);
// The text shown for a stored sender address while a sending domain is in use: a
// valid address as its local part, any other text without its "@domain" parts.
QString localPartForDisplay(const QString& stored, const QString& domain);
// An address field's value accepted by the sender and reply-to checks: the e-mail tag
// or a valid address.
bool isAcceptedAddress(const QString& text);

// A label showing the text of a strings-table key in a numbered style (the campaign
// screen's styles when `campaignStyle`).
StyledLabel* label(QWidget* parent, const QString& key, int style, bool campaignStyle = false);
void setLabelText(StyledLabel* label, const QString& text, int style, bool campaignStyle = false);
// A merge-tag input with the settings every header field shares: no automatic
// right-click menu, the given right-click sections and tags, started for the campaign.
QVTokenFieldView* tokenField(QWidget* parent, const QStringList& rightClickKeys, const QStringList& tags,
                             const QStringList& captions);

} // namespace MessageHeaderFields
