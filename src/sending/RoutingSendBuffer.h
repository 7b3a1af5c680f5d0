#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class CampaignSendEntity;
class CampaignSendSettingEntity;

// One content of a send (text, Kind 0, or HTML, Kind 1) as the routing carries it: the
// Content row and its tracked Link rows, both rewritten for the send.
struct RoutingContentBuffer
{
    // Link rows with "Content_ID" naming the rewritten content and "OriginalID" the
    // link's identifier in the database.
    QList<QVariantMap> links;
    // The Content row with a new "ID" and "Send_ID" naming the buffer's send.
    QVariantMap content;
    // Whether the content's builder settings have the responsive layout on.
    bool responsive = false;

    bool isResponsive() const { return responsive; }
};

// One send a routing hands to the service, with everything read for it from the
// campaign database. Filled by a preparation, completed by the send document (image
// lists, fields) and the recipients file (totalEmailCount), read by the upload and the
// finalization. Used on the routing's thread only.
//
// The split rest send C carries only entity, kind, sourceID and fields: every reader
// accepts the other members empty.
struct RoutingSendBuffer
{
    // Send kinds of a buffer (a resend copy is 4 here, 1 on its Send row).
    enum Kind : qint64
    {
        Test = 0,
        Normal = 1,
        Preview = 2,
        Split = 3,
        Resend = 4
    };

    std::shared_ptr<CampaignSendEntity> entity;
    std::shared_ptr<CampaignSendSettingEntity> settings;
    // The stored send whose contents, objects and attachments are used.
    QString sourceID;
    qint64 kind = 0;
    // Test address rows of a test send ("Email", the matching recipient's columns,
    // "Send_ID").
    QList<QVariantMap> testRecipients;
    // The one recipient of a preview send ("ID", "Send_ID", "State", "LocalPart",
    // "Domain").
    std::optional<QVariantMap> previewRecipient;
    QList<RoutingContentBuffer> contents;
    // Identifiers of the recipient fields written for each recipient.
    QSet<QString> fields;
    // Object rows of the HTML travelling as cloud or embedded images, one entry per use;
    // the cloud image parts add "FileNameForPart".
    QList<QVariantMap> cloudImages;
    QList<QVariantMap> embeddedImages;
    QList<QVariantMap> attachments;
    QList<QVariantMap> objects;
    std::optional<quint64> bodySize;
    quint64 totalEmailCount = 0;
    // The campaign's requested send date; none for tests, previews and send C.
    QDateTime requestedSendDate;

    // The send's identifier (its entity's ID), empty without an entity.
    QString sendID() const;

    // A copy whose entity and settings are copies of their own (the entity then has a
    // new identifier and the minimum sent date); the preview recipient is not carried.
    RoutingSendBuffer copy() const;
};
