// The sends of a normal routing: send A alone, the split sends A, B and C, or a resend
// copy, with their recipients assigned and their message loaded.
#include "Routing.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DateManager.h"
#include "core/Log.h"
#include "core/UUIDShort.h"

namespace {

const QString kID = QStringLiteral("ID");

// The minimum date counts as unset, like an invalid one. New sends are created with that date, as
// send C is below.
bool neverSent(const CampaignSendEntity& send)
{
    const QDateTime date = send.SentDate();
    return !date.isValid() || date <= DateManager::minDateValue();
}

QString text(const QVariant& value)
{
    return value.toString();
}

} // namespace

// Loads the message stored under sourceID but labels it for the entity. The two differ for a
// resend, where the entity is a copy and the rows still belong to the send it was copied from.
std::shared_ptr<RoutingSendBuffer> Routing::bufferForEntity(const std::shared_ptr<CampaignSendEntity>& entity,
                                                            const QString& sourceID, std::optional<quint64> bodySize)
{
    CampaignRepository& repository = *m_campaignManager->repository();
    auto buffer = std::make_shared<RoutingSendBuffer>();
    buffer->sourceID = sourceID;
    buffer->entity = entity;
    // Read once, here: a later setKind on the entity does not reach the buffer, so callers must
    // set the kind they want in it before this call.
    buffer->kind = entity->Kind();
    buffer->bodySize = bodySize;
    buffer->requestedSendDate = m_campaignManager->metadata()->RequestedSendDate();

    const QString entityID = text(entity->ID());
    // A missing setting counts as 0. That value loads the contents through the text query, and any
    // other value through the general one.
    const qint64 textualKind = repository.textualContentKindFromSendSettingID(entity->SendSetting_ID()).value_or(0);
    const QList<QVariantMap> rows =
        textualKind != 0 ? repository.contentsWhereSendID(sourceID) : repository.contentsTextWhereSendID(sourceID);
    for (const QVariantMap& row : rows) {
        RoutingContentBuffer content;
        content.content = row;
        // Each content gets a fresh identifier and points to the entity's send, so the buffered
        // row does not share its key with the stored one.
        const QString newID = UUIDShort::UUIDShortString();
        content.content.insert(kID, newID);
        content.content.insert(QStringLiteral("Send_ID"), entityID);
        // Links are looked up by the content's stored identifier, then attached in the copy to the
        // new one. OriginalID keeps the key of the stored link row.
        repository.enumerateTrackedLinksWhereContentID(text(row.value(kID)), [&](const QVariantMap& link) {
            QVariantMap copy = link;
            copy.insert(QStringLiteral("Content_ID"), newID);
            copy.insert(QStringLiteral("OriginalID"), link.value(kID));
            content.links.append(copy);
        });
        const QVariantMap wizard = repository.wizardContentFromId(text(row.value(kID)));
        const QVariant responsive = wizard.value(QStringLiteral("ResponsiveActivated"));
        // A content without a wizard row, or with a null flag, counts as not responsive.
        content.responsive = !wizard.isEmpty() && responsive.isValid() && !responsive.isNull() && responsive.toBool();
        buffer->contents.append(content);
    }
    repository.enumerateObjectsWhereSendID(sourceID, [&](const QVariantMap& row) { buffer->objects.append(row); });
    repository.enumerateAttachmentsWhereSendID(sourceID,
                                               [&](const QVariantMap& row) { buffer->attachments.append(row); });
    buffer->settings = repository.sendSettingWhereID(entity->SendSetting_ID());
    // Collects the identifiers of the recipient fields the repository lists, without regard to the
    // send.
    repository.enumerateRectipientFieldUsingBlock(
        [&](const QVariantMap& row) { buffer->fields.insert(text(row.value(kID))); });
    return buffer;
}

// Follows one of three paths: a resend when A already went out, A alone without a split, or A, B
// and C. Undo statements are recorded once the repository's preparation has succeeded, so a failed
// preparation adds none.
std::optional<Routing::Buffers> Routing::prepareRoutingSendsWithError(Error* error)
{
    CampaignManager& campaign = *m_campaignManager;
    CampaignRepository& repository = *campaign.repository();
    const std::shared_ptr<CampaignMetadata>& metadata = campaign.metadata();
    const std::shared_ptr<CampaignSendEntity>& sendA = campaign.sendA();
    const std::shared_ptr<CampaignSendEntity>& sendB = campaign.sendB();
    // Both sends must exist, even when the campaign has no split and B is not used.
    if (!sendA || !sendB)
        return sendCreationFailed(error);
    const qint64 splitKind = metadata->SplitMessageKind();
    const QString unassign = QStringLiteral("UPDATE Recipient SET Send_ID = NULL WHERE Send_ID = ?");
    const QString deleteSend = QStringLiteral("DELETE FROM Send WHERE ID = ?");

    if (!neverSent(*sendA)) {
        // A resend: a copy of the split winner B or of A receives the recipients added
        // since, its Send row written with their assignment in one transaction.
        const QString winner = metadata->SplitWinnerSend();
        // With no winner recorded the resend copies A. B is chosen only when the winner's
        // identifier equals its own.
        const bool copiesB = !winner.isEmpty() && winner == text(sendB->ID());
        const std::shared_ptr<CampaignSendEntity>& chosen = copiesB ? sendB : sendA;
        const std::shared_ptr<CampaignSendEntity> entity = chosen->copy();
        entity->setKind(RoutingSendBuffer::Resend);
        auto buffer =
            bufferForEntity(entity, text(chosen->ID()), copiesB ? campaign.sizeOfSendB() : campaign.sizeOfSendA());
        // The kind is switched around the loading on purpose: the buffer has already taken Resend,
        // while the Send row written below stores Normal.
        entity->setKind(RoutingSendBuffer::Normal);
        const QVariant id = entity->ID();
        // Only recipients without a send are taken, so those assigned to an earlier send do not
        // receive the message again.
        if (!repository.replaceRowsInOneTransaction(
                {{QStringLiteral("UPDATE Recipient SET Send_ID = ? WHERE Send_ID IS NULL"), {id}}},
                {{QStringLiteral("Send"), entity->valuesDictionary()}}, error))
            return sendCreationFailed(error);
        // Undoing a resend takes both statements: one frees the recipients it took, the other
        // removes the row created for it.
        addPreparationUndo(unassign, {id});
        addPreparationUndo(deleteSend, {id});
        return Buffers{buffer};
    }

    if (splitKind == 0) {
        auto buffer = bufferForEntity(sendA, text(sendA->ID()), campaign.sizeOfSendA());
        sendA->setKind(RoutingSendBuffer::Normal);
        if (!repository.prepareForRoutingWithSend(*sendA, error))
            return sendCreationFailed(error);
        // Send A was never sent: every recipient it holds came from this preparation.
        addPreparationUndo(unassign, {sendA->ID()});
        return Buffers{buffer};
    }

    // A split test: A and B each receive a random share, C the rest.
    const qint64 storedKindA = sendA->Kind();
    const qint64 storedKindB = sendB->Kind();
    auto bufferA = bufferForEntity(sendA, text(sendA->ID()), campaign.sizeOfSendA());
    sendB->setKind(RoutingSendBuffer::Split);
    sendA->setKind(RoutingSendBuffer::Split);
    // For kinds other than 3, B is first made from A's message, with the kind passed along to the
    // copy. With kind 3, B keeps its own content.
    if (splitKind != 3) {
        Error copyError;
        if (!campaign.replaceSendId(text(sendB->ID()), text(sendA->ID()), splitKind, &copyError)) {
            QV_LOG_ERROR("%1 Unable to copy send A onto send B due to : %2", logPrefix(NormalType), copyError);
            // The cause of a failed copy goes to the log only; the caller receives the general
            // creation error.
            return sendCreationFailed(error);
        }
    }
    // Must follow the copy above: loaded earlier, the buffer would hold the content B had before
    // it was replaced.
    auto bufferB = bufferForEntity(sendB, text(sendB->ID()), campaign.sizeOfSendB());

    // Send C starts as a new object with zero counters and the minimum date, so neverSent holds
    // for it.
    auto sendC = std::make_shared<CampaignSendEntity>();
    sendC->setID(UUIDShort::UUIDShortString());
    sendC->setKind(RoutingSendBuffer::Normal);
    sendC->setCampaignID(metadata->getID());
    sendC->setRoutingID(QStringLiteral(""));
    sendC->setSentDate(DateManager::minDateValue());
    sendC->setTotalEmailCount(0);
    sendC->setProgressSentEmailCount(0);
    sendC->setProgressBounceCount(0);
    sendC->setOpenCount(0);
    sendC->setUnsubscribeCount(0);
    sendC->setBounceCount(0);
    sendC->setAbuseCount(0);
    sendC->setRejectedReason(-1);
    sendC->setState(-103);
    sendC->setCredits(0);
    // The setting gets its own new identifier, which lets the undo below delete C's setting
    // without touching those of A and B.
    sendC->setSendSetting_ID(UUIDShort::UUIDShortString());
    auto bufferC = std::make_shared<RoutingSendBuffer>();
    // C does not go through bufferForEntity. Its buffer receives the fields, kind, identifier and
    // entity, but no contents, objects or attachments here.
    repository.enumerateRectipientFieldUsingBlock(
        [&](const QVariantMap& row) { bufferC->fields.insert(text(row.value(kID))); });
    bufferC->kind = sendC->Kind();
    bufferC->sourceID = text(sendC->ID());
    bufferC->entity = sendC;

    // A missing percentage is passed as 0. The three sends go in together because the recipients
    // are divided among them in this one call.
    if (!repository.prepareForSplitRoutingWithSendA(*sendA, *sendB, *sendC, metadata->SplitPercent().value_or(0)))
        return sendCreationFailed(error);
    // Undoing a split takes five statements: free the recipients of the three sends, delete C's
    // setting and row, and give A and B back their stored kinds. A and B themselves existed before
    // and are not deleted.
    addPreparationUndo(QStringLiteral("UPDATE Recipient SET Send_ID = NULL WHERE Send_ID IN (?, ?, ?)"),
                       {sendA->ID(), sendB->ID(), sendC->ID()});
    addPreparationUndo(QStringLiteral("DELETE FROM SendSetting WHERE ID = ?"), {sendC->SendSetting_ID()});
    addPreparationUndo(deleteSend, {sendC->ID()});
    addPreparationUndo(QStringLiteral("UPDATE Send SET Kind = ? WHERE ID = ?"), {storedKindA, sendA->ID()});
    addPreparationUndo(QStringLiteral("UPDATE Send SET Kind = ? WHERE ID = ?"), {storedKindB, sendB->ID()});
    return Buffers{bufferA, bufferB, bufferC};
}
