// The sends of a test routing (one test send of A, and one of B for a split test, each
// to every test address) and of an inbox preview (one send of A or B to one address).
// Each has its own Send, Content and Link rows, written in one transaction; a routing
// that does not reach the service takes them back.
#include "Routing.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/UUIDShort.h"

namespace {

const QString kID = QStringLiteral("ID");

// The local part and domain of an address split at its first "@", lower-cased.
std::pair<QString, QString> addressParts(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    const QString local = at < 0 ? address : address.left(at);
    const QString domain = at < 0 ? QString() : address.mid(at + 1);
    return {local.toLower(), domain.toLower()};
}

// Rows of the send's own copies of its message: every tracked link gets a new
// identifier (also its tracking identifier for a test); the rows to store are
// appended to the lists, without the routing's "OriginalID".
void copyMessageRows(RoutingSendBuffer& buffer, bool test, QList<QVariantMap>& contents, QList<QVariantMap>& links)
{
    for (RoutingContentBuffer& content : buffer.contents) {
        for (QVariantMap& link : content.links) {
            const QString id = UUIDShort::UUIDShortString();
            link.insert(kID, id);
            if (test)
                link.insert(QStringLiteral("TrackingID"), id);
            QVariantMap row = link;
            row.remove(QStringLiteral("OriginalID"));
            links.append(row);
        }
        contents.append(content.content);
    }
}

// Every test address as a recipient of the send: the campaign recipient with that
// address when there is one, else a new one made from the address.
QList<QVariantMap> testRecipientsOf(CampaignRepository& repository, const QString& sendID)
{
    QList<QVariantMap> recipients;
    repository.enumerateTestingRecipientsUsingBlock([&](const QVariantMap& row) {
        QVariantMap recipient = row;
        recipient.insert(QStringLiteral("Send_ID"), sendID);
        const QVariant id = recipient.value(kID);
        if (!id.isValid() || id.isNull()) {
            const auto [local, domain] = addressParts(recipient.value(QStringLiteral("Email")).toString());
            recipient.insert(kID, UUIDShort::UUIDShortString());
            recipient.insert(QStringLiteral("State"), 0);
            recipient.insert(QStringLiteral("LocalPart"), local);
            recipient.insert(QStringLiteral("Domain"), domain);
        }
        recipients.append(recipient);
    });
    return recipients;
}

} // namespace

void Routing::undoMessageCopies(const QStringList& sendIDs, const QList<QVariantMap>& contents)
{
    for (const QVariantMap& content : contents)
        addPreparationUndo(QStringLiteral("DELETE FROM Link WHERE Content_ID = ?"), {content.value(kID)});
    for (const QString& sendID : sendIDs) {
        addPreparationUndo(QStringLiteral("DELETE FROM TestRecipient WHERE Send_ID = ?"), {sendID});
        addPreparationUndo(QStringLiteral("DELETE FROM Content WHERE Send_ID = ?"), {sendID});
        addPreparationUndo(QStringLiteral("DELETE FROM Send WHERE ID = ?"), {sendID});
    }
}

std::optional<Routing::Buffers> Routing::prepareTestRoutingSendsWithError(Error* error)
{
    CampaignManager& campaign = *m_campaignManager;
    CampaignRepository& repository = *campaign.repository();
    const std::shared_ptr<CampaignSendEntity>& sendA = campaign.sendA();
    const std::shared_ptr<CampaignSendEntity>& sendB = campaign.sendB();
    if (!sendA || !sendB)
        return sendCreationFailed(error);
    const qint64 splitKind = campaign.metadata()->SplitMessageKind();
    QList<QVariantMap> contents;
    QList<QVariantMap> links;

    const std::shared_ptr<CampaignSendEntity> entityA = sendA->copy();
    entityA->setKind(RoutingSendBuffer::Test);
    // The sends list tells the test of A from the test of B.
    if (splitKind != 0)
        entityA->setSplitVersion(QStringLiteral("A"));
    const std::shared_ptr<RoutingSendBuffer> bufferA =
        bufferForEntity(entityA, sendA->ID().toString(), campaign.sizeOfSendA());
    bufferA->requestedSendDate = QDateTime();
    bufferA->testRecipients = testRecipientsOf(repository, entityA->ID().toString());
    copyMessageRows(*bufferA, true, contents, links);
    if (splitKind == 0) {
        if (!repository.prepareForRoutingTestWithSends({entityA}, bufferA->testRecipients, contents, links))
            return sendCreationFailed(error);
        undoMessageCopies({entityA->ID().toString()}, contents);
        return Buffers{bufferA};
    }

    // Version B: its own message for a split on the message, else A's message with
    // A's settings carrying B's sender or subject.
    const std::shared_ptr<CampaignSendEntity> entityB = entityA->copy();
    entityB->setKind(RoutingSendBuffer::Test);
    entityB->setSplitVersion(QStringLiteral("B"));
    entityB->setSendSetting_ID(sendB->SendSetting_ID());
    const bool ownMessage = splitKind == 3;
    const std::shared_ptr<RoutingSendBuffer> bufferB =
        bufferForEntity(entityB, (ownMessage ? sendB : sendA)->ID().toString(),
                        ownMessage ? campaign.sizeOfSendB() : campaign.sizeOfSendA());
    bufferB->requestedSendDate = QDateTime();
    bufferB->testRecipients = testRecipientsOf(repository, entityB->ID().toString());
    copyMessageRows(*bufferB, true, contents, links);
    if (!ownMessage) {
        const std::shared_ptr<CampaignSendSettingEntity> settingsB = bufferB->settings;
        bufferB->settings = repository.sendSettingWhereID(sendA->SendSetting_ID());
        if (bufferB->settings && settingsB) {
            if (splitKind == 2) {
                bufferB->settings->setSubject(settingsB->Subject());
            } else if (splitKind == 1) {
                bufferB->settings->setAliasFrom(settingsB->AliasFrom());
                bufferB->settings->setEmailFrom(settingsB->EmailFrom());
            }
        }
    }
    if (!repository.prepareForRoutingTestWithSends({entityA, entityB},
                                                   bufferA->testRecipients + bufferB->testRecipients, contents, links))
        return sendCreationFailed(error);
    undoMessageCopies({entityA->ID().toString(), entityB->ID().toString()}, contents);
    return Buffers{bufferA, bufferB};
}

std::optional<Routing::Buffers> Routing::preparePreviewRoutingSendsWithType(quint64 type,
                                                                            const QString& previewRecipient,
                                                                            Error* error)
{
    CampaignManager& campaign = *m_campaignManager;
    const bool versionA = type == PreviewAType;
    const std::shared_ptr<CampaignSendEntity>& previewed = versionA ? campaign.sendA() : campaign.sendB();
    if (!previewed) {
        return sendCreationFailed(error);
    }
    const std::shared_ptr<CampaignSendEntity> entity = previewed->copy();
    entity->setKind(RoutingSendBuffer::Preview);
    entity->setID(UUIDShort::UUIDShortString());
    if (campaign.metadata() && campaign.metadata()->SplitMessageKind() != 0)
        entity->setSplitVersion(versionA ? QStringLiteral("A") : QStringLiteral("B"));
    const std::shared_ptr<RoutingSendBuffer> buffer =
        bufferForEntity(entity, previewed->ID().toString(), versionA ? campaign.sizeOfSendA() : campaign.sizeOfSendB());
    buffer->requestedSendDate = QDateTime();
    const auto [local, domain] = addressParts(previewRecipient);
    buffer->previewRecipient = QVariantMap{{QStringLiteral("Send_ID"), entity->ID()},
                                           {kID, UUIDShort::UUIDShortString()},
                                           {QStringLiteral("State"), 0},
                                           {QStringLiteral("LocalPart"), local},
                                           {QStringLiteral("Domain"), domain}};
    QList<QVariantMap> contents;
    QList<QVariantMap> links;
    copyMessageRows(*buffer, false, contents, links);
    if (!campaign.repository()->prepareForRoutingPreviewWithSend(*entity, contents, links)) {
        return sendCreationFailed(error);
    }
    undoMessageCopies({entity->ID().toString()}, contents);
    return Buffers{buffer};
}
