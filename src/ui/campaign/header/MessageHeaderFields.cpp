/*
 * Gives the header panels one shared set of rules and widget builders, as free functions that hold
 * no state. The functions that read the campaign accept a null one and answer with false, null or
 * an empty value. Two address helpers work as a pair: completedAddress joins a typed local part to
 * the sending domain, and localPartForDisplay takes it apart again for showing. The builders turn
 * strings-table keys into labels and merge-tag fields.
 */
#include "MessageHeaderFields.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/EmailAddress.h"
#include "core/StringEmailAddress.h"
#include "core/Strings.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/kit/StyledLabel.h"
#include "ui/widgets/MergeTagText.h"
#include "ui/widgets/QVTokenFieldView.h"

#include <algorithm>

namespace MessageHeaderFields {

bool isDraft(const CampaignManager* campaign)
{
    if (!campaign || !campaign->metadata())
        return false;
    const QVariant state = campaign->metadata()->value(QStringLiteral("State"));
    // A missing State must be ruled out before the number is read, because an empty QVariant
    // converts to 0 and would pass for a draft.
    return state.isValid() && !state.isNull() && state.toLongLong() == 0;
}

std::shared_ptr<CampaignSendSettingEntity> sendSettings(const CampaignManager* campaign, bool isSendA)
{
    if (!campaign)
        return nullptr;
    return isSendA ? campaign->sendConfigurationA() : campaign->sendConfigurationB();
}

qint64 splitKind(const CampaignSendSettingEntity* settings)
{
    // Missing settings and settings without a split value both count as no split.
    return settings ? settings->SplitMessageKind().value_or(SplitNone) : SplitNone;
}

QStringList recipientFieldCaptions(CampaignManager* campaign)
{
    if (!campaign)
        return {};
    // The fields the campaign was opened with (or an import or a change set since).
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields = campaign->recipientFields();
    // The sort works on a copy of the list, and an absent index counts as 0. Indexes 2, none, 1
    // come out as second, third, first; equal indexes keep their incoming order.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a->Index().value_or(0) < b->Index().value_or(0); });
    QStringList captions;
    for (const auto& field : std::as_const(fields))
        captions << field->Caption();
    return captions;
}

QString sendingDomain(const CampaignManager* campaign)
{
    if (!campaign || !campaign->metadata())
        return QString();
    return campaign->metadata()->SendingDomain();
}

QString emailTag()
{
    return QStringLiteral("((Email))");
}

QString completedAddress(const QString& text, const QString& domain)
{
    if (domain.isEmpty() || MergeTagText::holdsTag(text))
        return text;
    // Both values go in with one arg call, so a "%2" typed in the text is not taken for a
    // placeholder.
    return QStringLiteral("%1@%2").arg(text, domain);
}

QString localPartForDisplay(const QString& stored, const QString& domain)
{
    if (domain.isEmpty())
        return stored;
    // A valid address of another domain is cut to its local part too; only text that fails this
    // check reaches the removal below.
    if (StringEmailAddress::isValidEmailAddress(stored))
        return EmailAddress(stored).localpart();
    QString shown = stored;
    return shown.remove(QLatin1Char('@') + domain);
}

bool isAcceptedAddress(const QString& text)
{
    return text == emailTag() || StringEmailAddress::isValidEmailAddress(text);
}

void setLabelText(StyledLabel* label, const QString& text, int style, bool campaignStyle)
{
    label->setAttributedStringValue(campaignStyle ? FontManagerCreateCampaign::styledText(text, style)
                                                  : FontManager::styledText(text, style));
}

StyledLabel* label(QWidget* parent, const QString& key, int style, bool campaignStyle)
{
    auto* label = new StyledLabel(parent);
    setLabelText(label, Strings::text(key), style, campaignStyle);
    return label;
}

QVTokenFieldView* tokenField(QWidget* parent, const QStringList& rightClickKeys, const QStringList& tags,
                             const QStringList& captions)
{
    auto* field = new QVTokenFieldView(parent);
    field->controller()->setAutoRightClickMenu(false);
    QStringList sections;
    for (const QString& key : rightClickKeys)
        sections << Strings::text(key);
    field->setListItemRightClickMenu(sections);
    field->setListTokens(tags, captions);
    field->startWithCampaign(captions);
    return field;
}

} // namespace MessageHeaderFields
