#pragma once

#include <QStringList>

class FieldMergeTag;

// Which merge tags and insertion groups the merge-tag inputs offer. Hands out texts
// only; every list is a new one at each call.
namespace ContextMenuManager {

// "((Email))".
QString buildTokenEmail();
// The field tag of "((Email))".
FieldMergeTag buildEmailField();
// Whether the text holds at least one merge tag, in any of its forms.
bool isFormattedTag(const QString& text);

// The campaign-name and sending-date tags, shown form.
QStringList configTokenList();
// The same, then "((Email))".
QStringList configTokenListWithMail();
// "((Email))", then "((caption))" for each recipient field in their order.
QStringList configTokenListForMail(const QStringList& fieldCaptions);

// The insertion groups of each input, as localized group headers.
QString symbolHeader();
QString fieldHeader();
QString systemHeader();
QStringList getContextMenuItemForMessHead();
QStringList getContextMenuItemForMessHeadChampsExp();
QStringList getContextMenuItemForMessHeadChampsExpName();
QStringList getContextMenuItemForMessHeadChampsReply();
QStringList getContextMenuItemForMessHeadChampsReplyName();
QStringList getContextMenuItemForCopyCarbone();
QStringList getContextMenuItemForCopyCarboneName();
QStringList getContextMenuItemForMessHeadCompany();
QStringList getContextMenuItemForAnalyticsGoogle();

} // namespace ContextMenuManager
