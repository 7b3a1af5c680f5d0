#pragma once

#include "RoutingAccountFacts.h"
#include "RoutingPartBuffer.h"
#include "RoutingSendBuffer.h"

#include "api/ServiceFailure.h"
#include "core/Error.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class APIClient;
class RoutingContentTemplating;
struct RoutingSend;
class CampaignManager;
class CampaignSendEntity;
class QRegularExpression;

// One routing of one campaign: a normal send (with its A/B/C split), a test send, or an
// inbox preview of send A (type 2) or B (type 3). It prepares the send buffers from the
// campaign database, writes each send's document, recipients file and file parts into
// its own scratch folder, uploads everything in one multipart POST and books the outcome.
//
// The entry points prepare a routing on the background pool (the member functions on
// their caller's thread) up to the start of the upload; the outcome changes the
// campaign's objects on the main thread, writes its rows and files on a worker, and the
// callbacks run on the main thread. Exactly one of the two callbacks is called, once. Whatever the outcome the scratch
// folder is removed, and a routing that does not reach the service takes back the rows its preparation wrote.
class Routing : public std::enable_shared_from_this<Routing>
{
public:
    using Buffers = QList<std::shared_ptr<RoutingSendBuffer>>;
    using RoutedSends = std::function<void(const QStringList& sendIDs)>;
    using Failure = std::function<void(const Error& error)>;

    // Routing types.
    enum Type : quint64
    {
        NormalType = 0,
        TestType = 1,
        PreviewAType = 2,
        PreviewBType = 3
    };

    // A routed send as the progress manager follows it.
    struct ProgressEntry
    {
        QString uid;
        QString campaignId;
        QString displayName;
        QString sendState;
        QDateTime creationDate;
        QDateTime scheduledSendDate;
        qint64 kind = 0;
    };

    // What a routing needs of the open session.
    struct Environment
    {
        QString accountID;
        QString loginID;
        // Its main API client carries the upload.
        std::shared_ptr<APIClient> apiClient;
        // Stores the routed sends in the session's progress manager and saves it.
        std::function<void(const QList<ProgressEntry>&)> registerProgress;
        // Puts the campaign into the session's campaign index.
        std::function<void(const std::shared_ptr<CampaignManager>&)> indexCampaign;
        // Domains, signature and time zone written into the send documents.
        RoutingAccountFacts accountFacts;
    };

    // --- Entry points: one new routing each ----------------------------------------------

    static void sendCampaign(const std::shared_ptr<CampaignManager>& campaign, const Environment& environment,
                             RoutedSends success, Failure failure);
    static void sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, const Environment& environment,
                                     RoutedSends success, Failure failure);
    static void sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                        const QString& previewRecipient, const Environment& environment,
                                        RoutedSends success, Failure failure);

    // --- After the upload (RoutingSplitRest.cpp) ----------------------------------------------
    // Each goes through the environment's main API client and answers on the main thread;
    // an empty callback is skipped.

    using Done = std::function<void()>;
    // GET re/api/splitWinner/<campaign>/send/<send>: the rest of a manual split test goes
    // with the winner the user picked. On success the campaign metadata names the winner
    // (SplitWinnerSend, State 3) and the index entry is refreshed before `success`; on
    // failure nothing changes.
    static void sendSplitRestForCampaign(const std::shared_ptr<CampaignManager>& campaign, const QString& fromSendId,
                                         const Environment& environment, Done success, Failure failure);
    // GET re/api/campaigns/<campaign>/sends: the winner of an automatic split test. An
    // answer that names none fails with no error, one that cannot be read with the
    // reading error.
    static void winnerSendOf(const QString& campaignID, const Environment& environment,
                             std::function<void(const QString& winner)> success, Failure failure);
    // POST re/api/sends/<send>/cancel, without body; the send's new state comes back
    // through the progress poll. The campaign only names the log lines.
    static void cancelRoutingSend(const QString& sendID, const QString& fromCampaignId, const Environment& environment,
                                  Done success, Failure failure);

    // --- Shared helpers -------------------------------------------------------------------

    // "RoutingErrorDomain" 1 "Error during send creation", the error of a failed preparation.
    static Error errorSendCreation();
    // Fills `error` (when given) with errorSendCreation; answers "no buffers".
    static std::nullopt_t sendCreationFailed(Error* error);
    // File names of stored message objects: "obj-(.*?)-(.*?)?rand=.*", case-insensitive.
    static const QRegularExpression& objectRegex();
    // The attribute holding an HTML element's resource address, by element name.
    static const QHash<QString, QString>& attributeByNodeName();

    // The scratch folder is made here (empty when it could not be).
    Routing(std::shared_ptr<CampaignManager> campaignManager, Environment environment);
    virtual ~Routing();
    Routing(const Routing&) = delete;
    Routing& operator=(const Routing&) = delete;

    const std::shared_ptr<CampaignManager>& campaignManager() const { return m_campaignManager; }
    const QString& routingPath() const { return m_routingPath; }
    const Environment& environment() const { return m_environment; }
    // {"caption", "id"} of every recipient field in Index order; filled when a routing starts.
    const QList<QVariantMap>& recipientFields() const { return m_recipientFields; }

    void sendWithSuccess(RoutedSends success, Failure failure);
    void testWithSuccess(RoutedSends success, Failure failure);
    void previewWithType(quint64 type, const QString& previewRecipient, RoutedSends success, Failure failure);
    void sendWithType(quint64 type, const QString& previewRecipient, RoutedSends success, Failure failure);

    // The outcome of an upload for its sends (state -104 or -105, dates, counts, progress
    // entries, campaign counters and state, index), in two halves: what the campaign's
    // objects take on the main thread (the campaign may be on screen), with the rows and
    // the metadata's text to write; then, on a worker, the rows and the file written, the
    // index entry's sends read and the scratch folder removed. The first throws when the
    // metadata cannot be encoded, the second answers false when it cannot be written.
    struct Booking; // RoutingBooking.h
    Booking bookUpload(const Buffers& buffers, quint64 type, bool success);
    bool writeBooking(Booking& booking, quint64 type, Error* error);

    // --- Preparations: the buffers of a routing, or none (and errorSendCreation) ------------

    // Normal send: A alone, the split sends A, B and C, or a resend copy.
    std::optional<Buffers> prepareRoutingSendsWithError(Error* error);
    // Test sends of A (and of B for a split test).
    std::optional<Buffers> prepareTestRoutingSendsWithError(Error* error);
    // Inbox preview of A (type 2) or B (any other type) to one address.
    std::optional<Buffers> preparePreviewRoutingSendsWithType(quint64 type, const QString& previewRecipient,
                                                              Error* error);
    // A buffer for the entity with the stored message of the source send: contents with
    // their tracked links (links keep their identifiers), objects, attachments, settings
    // and every recipient field.
    std::shared_ptr<RoutingSendBuffer> bufferForEntity(const std::shared_ptr<CampaignSendEntity>& entity,
                                                       const QString& sourceID, std::optional<quint64> bodySize);
    // A statement that takes back what a preparation wrote, run (all in one transaction,
    // in the order added) when the routing does not reach the service.
    void addPreparationUndo(const QString& sql, const QVariantList& arguments);
    // The undo of a test or preview preparation: its sends with their test recipients,
    // contents and the links of those contents.
    void undoMessageCopies(const QStringList& sendIDs, const QList<QVariantMap>& contents);

    // --- Documents and parts ----------------------------------------------------------------

    // The campaign document without its sends.
    QJsonObject routingCampaignWithType(quint64 type) const;
    // The send document of a buffer; may add fields and image entries to the buffer.
    QJsonObject routingSendFromBuffer(RoutingSendBuffer& buffer);
    // The same as a record.
    RoutingSend routingSendRecordFromBuffer(RoutingSendBuffer& buffer);
    // The templating of this routing's campaign (its recipient fields, metadata and the
    // account's time zone).
    RoutingContentTemplating contentTemplating() const;
    // Writes the gzip of the document to "campaign"; throws when it cannot be written whole.
    RoutingPartBuffer campaignPartWithRoutingCampaign(const QJsonObject& routingCampaign);
    // Writes "recipients-<send>" (one JSON line per recipient, streamed from the
    // database); throws when it cannot be written whole.
    RoutingPartBuffer recipientsPartForSend(const RoutingSendBuffer& buffer);
    std::optional<QList<RoutingPartBuffer>> cloudImagesPartsForSend(RoutingSendBuffer& buffer, Error* error);
    std::optional<QList<RoutingPartBuffer>> embeddedImagesPartsForSend(RoutingSendBuffer& buffer, Error* error);
    std::optional<QList<RoutingPartBuffer>> attachmentsPartsForSend(RoutingSendBuffer& buffer, Error* error);
    // The MIME type for the file's extension ("application/octet-stream" when unknown);
    // none when no file is there.
    static std::optional<QString> mimeTypeForFileAtPath(const QString& path);
    // One recipients-file line: "id", "email" (when the row has an address) and "fields".
    static QJsonObject routingRecipientFromDictionary(const QVariantMap& row, const QSet<QString>& fields);
    // The same as compact JSON bytes, written without building a JSON object.
    static QByteArray routingRecipientLine(const QVariantMap& row, const QSet<QString>& fields);
    // One multipart POST "re/api/campaigns" of the parts, in order, each streamed from
    // its file. A part whose file cannot be read is refused before anything is sent
    // (answer false, no callback). A failure tells why the service did not take it.
    using UploadFailure = std::function<void(const ServiceFailure& why)>;
    virtual bool postWithParts(const QList<RoutingPartBuffer>& parts, std::function<void()> success,
                               UploadFailure failure);

    // The log prefix of the routing, and of one send.
    QString logPrefix(quint64 type) const;
    QString logPrefix(quint64 type, const QString& sendID) const;

protected:
    // The buffers of a routing type (its preparation); tests replace it.
    virtual std::optional<Buffers> prepareBuffers(quint64 type, const QString& previewRecipient, Error* error);

private:
    void failBeforeUpload(const Failure& failure, const Error& error);
    // `why`: the cause of a failed upload, none when it is not the service's answer.
    void uploadEnded(const Buffers& buffers, quint64 type, bool uploaded, const RoutedSends& success,
                     const Failure& failure, const std::optional<ServiceFailure>& why = std::nullopt);
    void deliverUploadEnd(const Buffers& buffers, quint64 type, bool uploaded, const RoutedSends& success,
                          const Failure& failure, const std::optional<ServiceFailure>& why);
    void undoPreparation();
    void removeScratchFolder();
    QString uploadLogPrefix() const;

    std::shared_ptr<CampaignManager> m_campaignManager;
    Environment m_environment;
    QString m_routingPath;
    QList<QVariantMap> m_recipientFields;
    QList<std::pair<QString, QVariantList>> m_preparationUndo;
};
