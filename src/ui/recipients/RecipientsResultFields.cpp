// The result view's changes of the recipient fields through the column manager.
#include "RecipientFieldsChange.h"
#include "RecipientsResultView.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "core/Strings.h"
#include "ui/screen/popins/ChoicePopinController.h"

void RecipientsResultView::actionManageColumn()
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    m_columnManager =
        PopinContentController::create<ColumnManagerGridCampaignPopinController>(campaign->recipientFields());
    m_columnManager->setDelegate(this);
    showPopin(m_columnManager);
}

void RecipientsResultView::didOkColumnManager(const QList<std::shared_ptr<ColumnManagerEntity>>& rows)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    askFieldRemoval(rows, recipientfields::removedFields(*campaign, rows), 0, {});
}

void RecipientsResultView::askFieldRemoval(QList<std::shared_ptr<ColumnManagerEntity>> rows,
                                           QList<std::shared_ptr<CampaignRecipientFieldEntity>> removed, int next,
                                           QList<std::shared_ptr<CampaignRecipientFieldEntity>> toDelete)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    // The removed fields the message does not use go at once; each used one waits for
    // the user's answer, in field order.
    while (next < removed.size() && !campaign->isRecipientFieldUsed(*removed.at(next)))
        toDelete.append(removed.at(next++));
    if (next >= removed.size()) {
        m_removeFieldPopin.reset();
        applyFields(rows, toDelete);
        return;
    }
    const auto field = removed.at(next);
    const std::weak_ptr<bool> alive = m_alive;
    const auto answered = [this, alive, rows, removed, next, toDelete, field](ChoicePopinController* popin,
                                                                              bool remove) {
        if (popin)
            popin->close();
        if (alive.expired())
            return;
        auto chosen = toDelete;
        if (remove)
            chosen.append(field);
        askFieldRemoval(rows, removed, next + 1, chosen);
    };
    m_removeFieldPopin = ChoicePopinController::displayWithTitle(
        Strings::text(QStringLiteral("VmCampRecipients_DeletingColomnWarning")),
        Strings::text(QStringLiteral("VmCampRecipients_DeletingColomnWarningMessage")).arg(field->Caption()),
        Strings::text(QStringLiteral("Yes")), Strings::text(QStringLiteral("No")), QVariant(),
        [answered](ChoicePopinController* popin) { answered(popin, true); },
        [answered](ChoicePopinController* popin) { answered(popin, false); },
        [answered](ChoicePopinController* popin) { answered(popin, false); });
    if (m_removeFieldPopin)
        m_removeFieldPopin->setObjectName(QStringLiteral("recipientsRemoveFieldPopin"));
}

void RecipientsResultView::applyFields(const QList<std::shared_ptr<ColumnManagerEntity>>& rows,
                                       const QList<std::shared_ptr<CampaignRecipientFieldEntity>>& toDelete)
{
    const auto campaign = m_campaign.lock();
    if (!campaign)
        return;
    const recipientfields::Outcome outcome = recipientfields::apply(*campaign, rows, toDelete);
    if (outcome == recipientfields::Outcome::Unchanged)
        return;
    if (outcome != recipientfields::Outcome::Changed) {
        const auto closing = [](ChoicePopinController* popin) {
            if (popin)
                popin->close();
        };
        const QString caption = outcome == recipientfields::Outcome::NotStored
                                    ? QStringLiteral("UcCampRecipients_FieldsNotStored")
                                    : QStringLiteral("UcCampRecipients_TagsNotRenamed");
        m_fieldsFailurePopin = ChoicePopinController::displayWithTitle(
            Strings::text(QStringLiteral("UcCampManageFields_Title")), Strings::text(caption),
            Strings::text(QStringLiteral("UcContent_MPClose")), QString(), QVariant(), closing, closing, closing);
        if (m_fieldsFailurePopin)
            m_fieldsFailurePopin->setObjectName(QStringLiteral("recipientsFieldsFailurePopin"));
        if (outcome == recipientfields::Outcome::NotStored)
            return;
    }
    // The grids take the new columns.
    reload();
}
