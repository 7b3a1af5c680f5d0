// The routing of one campaign: entry points, the order of the steps and their failure
// exits.
#include "Routing.h"

#include "RoutingBooking.h"
#include "RoutingStepFailure.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignManagerError.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <exception>

namespace {

// The text is read as UTF-8, so messages thrown with non-ASCII characters stay readable in the
// log.
QString describe(const std::exception& exception)
{
    return QString::fromUtf8(exception.what());
}

} // namespace

Error Routing::errorSendCreation()
{
    return Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1,
                                  QStringLiteral("Error during send creation"));
}

// Fills in the error, when the caller wants one, and returns an empty optional, so a function
// returning any optional type can fail in a single return statement.
std::nullopt_t Routing::sendCreationFailed(Error* error)
{
    if (error)
        *error = errorSendCreation();
    return std::nullopt;
}

const QRegularExpression& Routing::objectRegex()
{
    // Compiled on first use and kept, since building a pattern costs far more than handing out a
    // reference. Case does not matter, so "OBJ-" matches as well.
    static const QRegularExpression regex(QStringLiteral("obj-(.*?)-(.*?)?rand=.*"),
                                          QRegularExpression::CaseInsensitiveOption);
    return regex;
}

// Which attribute of an HTML element may carry an address. Names are stored in lowercase and
// looked up exactly: "img" gives "src", while "IMG" finds nothing, so a node name has to be
// lowercased before the lookup.
const QHash<QString, QString>& Routing::attributeByNodeName()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("body"), QStringLiteral("background")}, {QStringLiteral("table"), QStringLiteral("background")},
        {QStringLiteral("tr"), QStringLiteral("background")},   {QStringLiteral("td"), QStringLiteral("background")},
        {QStringLiteral("img"), QStringLiteral("src")},         {QStringLiteral("bgsound"), QStringLiteral("src")},
        {QStringLiteral("embed"), QStringLiteral("src")},       {QStringLiteral("input"), QStringLiteral("src")},
        {QStringLiteral("a"), QStringLiteral("href")},          {QStringLiteral("area"), QStringLiteral("href")},
        {QStringLiteral("form"), QStringLiteral("action")},     {QStringLiteral("param"), QStringLiteral("value")}};
    return table;
}

void Routing::sendCampaign(const std::shared_ptr<CampaignManager>& campaign, const Environment& environment,
                           RoutedSends success, Failure failure)
{
    // The preparation reads and writes the campaign's rows and files: off the caller's
    // thread, which may be the GUI's.
    runInBackground(
        [routing = std::make_shared<Routing>(campaign, environment), success = std::move(success),
         failure = std::move(failure)]() mutable { routing->sendWithSuccess(std::move(success), std::move(failure)); });
}

void Routing::sendTestFromCampaign(const std::shared_ptr<CampaignManager>& campaign, const Environment& environment,
                                   RoutedSends success, Failure failure)
{
    runInBackground(
        [routing = std::make_shared<Routing>(campaign, environment), success = std::move(success),
         failure = std::move(failure)]() mutable { routing->testWithSuccess(std::move(success), std::move(failure)); });
}

void Routing::sendPreviewFromCampaign(const std::shared_ptr<CampaignManager>& campaign, quint64 type,
                                      const QString& previewRecipient, const Environment& environment,
                                      RoutedSends success, Failure failure)
{
    runInBackground([routing = std::make_shared<Routing>(campaign, environment), type, previewRecipient,
                     success = std::move(success), failure = std::move(failure)]() mutable {
        routing->previewWithType(type, previewRecipient, std::move(success), std::move(failure));
    });
}

Routing::Routing(std::shared_ptr<CampaignManager> campaignManager, Environment environment)
    : m_campaignManager(std::move(campaignManager))
    , m_environment(std::move(environment))
{
    // Without a campaign or its metadata the path stays empty. The constructor does not report
    // that; sendWithType refuses to route on an empty path.
    if (m_campaignManager && m_campaignManager->metadata())
        m_routingPath =
            FileSystem::routingDirectoryWithCampaignID(m_environment.accountID, m_campaignManager->metadata()->getID());
}

Routing::~Routing() = default;

void Routing::sendWithSuccess(RoutedSends success, Failure failure)
{
    // A normal send has no preview recipient, so the empty string goes along unused.
    sendWithType(NormalType, QString(), std::move(success), std::move(failure));
}

void Routing::testWithSuccess(RoutedSends success, Failure failure)
{
    sendWithType(TestType, QString(), std::move(success), std::move(failure));
}

void Routing::previewWithType(quint64 type, const QString& previewRecipient, RoutedSends success, Failure failure)
{
    sendWithType(type, previewRecipient, std::move(success), std::move(failure));
}

// Marks each log line with account, login, campaign and type, as in
// "[aid:7-uid:9-cid:42-type:5|ROUTING]". Without metadata the campaign part stays empty instead of
// failing, so the prefix can be built before anything has been checked.
QString Routing::logPrefix(quint64 type) const
{
    const QString campaign =
        m_campaignManager && m_campaignManager->metadata() ? m_campaignManager->metadata()->getID() : QString();
    // The first call fills the three strings together, and the second puts the number into the
    // placeholder left over.
    return QStringLiteral("[aid:%1-uid:%2-cid:%3-type:%4|ROUTING]")
        .arg(m_environment.accountID, m_environment.loginID, campaign)
        .arg(type);
}

// The same prefix with the send's ID added, so the lines of one campaign's several sends can be
// told apart.
QString Routing::logPrefix(quint64 type, const QString& sendID) const
{
    const QString campaign =
        m_campaignManager && m_campaignManager->metadata() ? m_campaignManager->metadata()->getID() : QString();
    return QStringLiteral("[aid:%1-uid:%2-cid:%3-sid:%4-type:%5|ROUTING]")
        .arg(m_environment.accountID, m_environment.loginID, campaign, sendID)
        .arg(type);
}

std::optional<Routing::Buffers> Routing::prepareBuffers(quint64 type, const QString& previewRecipient, Error* error)
{
    switch (type) {
    case NormalType:
        return prepareRoutingSendsWithError(error);
    case TestType:
        return prepareTestRoutingSendsWithError(error);
    case PreviewAType:
    case PreviewBType:
        return preparePreviewRoutingSendsWithType(type, previewRecipient, error);
    // An unknown type leaves the error untouched; the empty result alone makes the caller treat it
    // as a failed preparation.
    default:
        return std::nullopt;
    }
}

// Runs a whole routing up to the start of the upload: prepare the sends, build the parts of each
// one, add the campaign part, then post everything together. Until the upload starts, each failure
// exit takes back the preparation, removes the scratch folder and reports one error. Once it has
// started, uploadEnded decides the outcome. The order matters because the campaign part lists the
// finished sends.
void Routing::sendWithType(quint64 type, const QString& previewRecipient, RoutedSends success, Failure failure)
{
    const QString prefix = logPrefix(type);
    QV_LOG_INFO("%1 Routing started", prefix);
    QJsonObject routingCampaign = routingCampaignWithType(type);
    QV_LOG_INFO("%1 Routing campaign created", prefix);
    QJsonArray routingSends;
    QList<RoutingPartBuffer> parts;

    // Preparation.
    std::optional<Buffers> prepared;
    Error preparationError;
    try {
        // Thrown rather than returned, so that this refusal shares the exit of the other
        // preparation failures, including the undo and the failure callback.
        if (m_routingPath.isEmpty())
            throw RoutingStepFailure("no scratch folder for the routing");
        // Emptied first, because the enumeration below appends and a second run would otherwise
        // list each field twice.
        m_recipientFields.clear();
        m_campaignManager->repository()->enumerateRectipientFieldUsingBlock([this](const QVariantMap& row) {
            m_recipientFields.append({{QStringLiteral("caption"), row.value(QStringLiteral("Caption"))},
                                      {QStringLiteral("id"), row.value(QStringLiteral("ID"))}});
        });
        prepared = prepareBuffers(type, previewRecipient, &preparationError);
        // A routing with no send would upload a campaign that sends nothing, and a test
        // without addresses one that reaches nobody: both are refused.
        if (prepared && prepared->isEmpty())
            throw RoutingStepFailure("no send to route");
        if (prepared && type == TestType) {
            for (const auto& buffer : *prepared) {
                if (buffer->testRecipients.isEmpty())
                    throw RoutingStepFailure("a test send without test address");
            }
        }
    } catch (const std::exception& exception) {
        // The checks above can throw after buffers were made, so the result is discarded along
        // with them.
        prepared.reset();
        preparationError = Error::withDescription(QStringLiteral("RoutingErrorDomain"), 1, describe(exception));
    }
    // Either sign is enough: a missing result without an error, as for an unknown type, or an
    // error reported next to a result. The caller receives a general error, and the cause stays in
    // the log.
    if (!prepared || preparationError) {
        QV_LOG_ERROR("%1 Routing sends preparation failed due to : %2", prefix, preparationError);
        return failBeforeUpload(failure, CampaignManagerError::errorRoutingSendsPreparation());
    }
    const Buffers buffers = *prepared;
    QV_LOG_INFO("%1 %2 routing send(s) successfully prepared", prefix, buffers.size());

    // One step of a send: its mark, its error, and whether it ended the routing.
    const auto step = [&](const QString& sendPrefix, int mark, Error (*code)(), const auto& body) {
        try {
            body();
            return true;
        } catch (const std::exception& exception) {
            QV_LOG_ERROR("%1 Routing failed due to [%2] : %3", sendPrefix, mark, describe(exception));
        } catch (...) {
            QV_LOG_ERROR("%1 Routing failed due to [%2] : unknown failure", sendPrefix, mark);
        }
        failBeforeUpload(failure, code());
        return false;
    };
    // A file-part step: an error it returns ends the routing as its exception would.
    const auto fileParts = [&](const QString& sendPrefix, int returnedMark, int raisedMark, Error (*code)(),
                               const char* what, auto&& operation, QList<RoutingPartBuffer>& into) {
        bool returnedError = false;
        const bool done = step(sendPrefix, raisedMark, code, [&] {
            Error error;
            const std::optional<QList<RoutingPartBuffer>> made = operation(&error);
            if (!made) {
                QV_LOG_ERROR("%1 Routing failed due to [%2] : %3", sendPrefix, returnedMark, error);
                // Leaving the body this way looks like success to step, so the flag carries the
                // failure out to the check below.
                returnedError = true;
                return;
            }
            into = *made;
            QV_LOG_INFO("%1 %2 %3 successfully created", sendPrefix, into.size(), QString::fromLatin1(what));
        });
        // An exception has already been reported inside step, which then returned false; just the
        // returned error still needs its exit here. That keeps it to one failure callback per
        // routing.
        if (done && returnedError)
            failBeforeUpload(failure, code());
        return done && !returnedError;
    };

    // Sends are built one after the other, and the first failing step ends the whole routing: with
    // three sends and a fault in the second, nothing is uploaded, not even the first.
    for (const auto& buffer : buffers) {
        const QString sendPrefix = logPrefix(type, buffer->sendID());
        QJsonObject routingSend;
        // Optional because it is filled inside a step; the assembling step below checks it before
        // use.
        std::optional<RoutingPartBuffer> recipients;
        QList<RoutingPartBuffer> cloudImages, embeddedImages, attachments;
        if (!step(sendPrefix, 1, &CampaignManagerError::errorRoutingSendCreate, [&] {
                routingSend = routingSendFromBuffer(*buffer);
                QV_LOG_INFO("%1 Routing send successfully created", sendPrefix);
            }))
            return;
        if (!step(sendPrefix, 2, &CampaignManagerError::errorRoutingSendRecipients, [&] {
                recipients = recipientsPartForSend(*buffer);
                // The count is stored on the buffer, which travels on to the booking after the
                // upload.
                buffer->totalEmailCount = recipients->count;
                QV_LOG_INFO("%1 Recipients part successfully created with %2 recipient(s)", sendPrefix,
                            recipients->count);
            }))
            return;
        // The three operations run in this order and stop at the first failure, so attachments are
        // not prepared when the images already failed.
        if (!fileParts(
                sendPrefix, 3, 4, &CampaignManagerError::errorRoutingSendCloudImages, "cloud image(s) part(s)",
                [&](Error* e) { return cloudImagesPartsForSend(*buffer, e); }, cloudImages) ||
            !fileParts(
                sendPrefix, 5, 6, &CampaignManagerError::errorRoutingSendEmbeddedImages, "embedded image(s) part(s)",
                [&](Error* e) { return embeddedImagesPartsForSend(*buffer, e); }, embeddedImages) ||
            !fileParts(
                sendPrefix, 7, 8, &CampaignManagerError::errorRoutingSendAttachments, "attachment(s) part(s)",
                [&](Error* e) { return attachmentsPartsForSend(*buffer, e); }, attachments))
            return;
        // Nothing of a send reaches the shared lists before all its parts exist. Its recipients
        // come first, then cloud images, embedded images and attachments, followed by the parts of
        // the next send.
        if (!step(sendPrefix, 9, &CampaignManagerError::errorRoutingSendParts, [&] {
                if (routingSend.isEmpty() || !recipients)
                    throw RoutingStepFailure("the send has no document or no recipients part");
                parts.append(*recipients);
                parts.append(cloudImages);
                parts.append(embeddedImages);
                parts.append(attachments);
                routingSends.append(routingSend);
                QV_LOG_INFO("%1 Routing send added", sendPrefix);
            }))
            return;
    }

    // Comes after the loop because the document contains every routed send. With two sends the
    // list holds the parts of the first, those of the second, and the campaign part last.
    if (!step(prefix, 10, &CampaignManagerError::errorRoutingCampaignPart, [&] {
            routingCampaign.insert(QStringLiteral("sends"), routingSends);
            parts.append(campaignPartWithRoutingCampaign(routingCampaign));
            QV_LOG_INFO("%1 Campaign part successfully created with %2 send(s)", prefix, routingSends.size());
        }))
        return;

    // The upload's callbacks own the routing until the last of them has run.
    const std::shared_ptr<Routing> self = shared_from_this();
    bool started = false;
    try {
        // The callbacks take copies of the buffers and of both outer callbacks, since this
        // function returns while the upload is still running.
        started = postWithParts(
            parts,
            [self, buffers, type, success, failure] { self->uploadEnded(buffers, type, true, success, failure); },
            [self, buffers, type, success, failure](const ServiceFailure& why) {
                self->uploadEnded(buffers, type, false, success, failure, why);
            });
        // A refusal to start is handled like a failed step: the preparation is taken back and no
        // outcome is booked.
        if (!started) {
            // A file that cannot be read would truncate the upload: nothing is sent.
            QV_LOG_ERROR("%1 Routing failed due to [9] : a part cannot be read", prefix);
            return failBeforeUpload(failure, CampaignManagerError::errorRoutingSendParts());
        }
    } catch (const std::exception& exception) {
        QV_LOG_ERROR("%1 Routing failed due to [13] : %2", prefix, describe(exception));
        // Unlike a refused start, an exception here counts as a failed upload and is booked as
        // one.
        uploadEnded(buffers, type, false, success, failure);
    }
}

// Books the outcome of an upload in three stages: the booking is computed on the main thread,
// written on a worker, and the index and callbacks are handled on the main thread again. A failed
// upload passes through the same stages, with the preparation taken back before its booking is
// written.
void Routing::uploadEnded(const Buffers& buffers, quint64 type, bool uploaded, const RoutedSends& success,
                          const Failure& failure, const std::optional<ServiceFailure>& why)
{
    // The campaign's objects take the outcome on the main thread, where the upload answers.
    if (!isOnMainThread()) {
        // Everything is captured by value, because the reference parameters may be gone by the
        // time the main thread runs this. The shared pointer keeps the routing alive meanwhile.
        return runOnMainThreadAsync([self = shared_from_this(), buffers, type, uploaded, success, failure, why] {
            self->uploadEnded(buffers, type, uploaded, success, failure, why);
        });
    }
    const QString prefix = logPrefix(type);
    if (uploaded)
        QV_LOG_INFO("%1 Parts posted to server with result : %2", prefix, 1);
    // The mark tells which case could not be finalized: 11 after a successful upload, 12 after a
    // failed one. The caller gets the finalize error in both, so after an upload that succeeded
    // this error does not mean that nothing was sent.
    const auto finalizeFailed = [prefix, uploaded, failure](const QString& why) {
        QV_LOG_ERROR("%1 Routing failed due to [%2] : %3", prefix, uploaded ? 11 : 12, why);
        if (failure)
            failure(CampaignManagerError::errorRoutingFinalize());
    };
    // Shared between the worker that writes it and the main-thread step that later takes its index
    // entries, so both work on one object.
    auto booking = std::make_shared<Booking>();
    try {
        *booking = bookUpload(buffers, type, uploaded);
    } catch (const std::exception& exception) {
        // Nothing was written yet: the preparation goes back as after a failed upload.
        runInBackground([self = shared_from_this(), uploaded] {
            // After a successful upload the prepared rows are left in place, since the server
            // already has the sends.
            if (!uploaded)
                self->undoPreparation();
            self->removeScratchFolder();
        });
        return finalizeFailed(describe(exception));
    }
    // The rows and files on a worker; the index entry and the callbacks back here.
    runInBackground(
        [self = shared_from_this(), booking, buffers, type, uploaded, success, failure, finalizeFailed, why] {
            // Taken back before the booking is written, so the undo cannot run over rows the
            // booking has just set.
            if (!uploaded)
                self->undoPreparation();
            Error written;
            const bool booked = self->writeBooking(*booking, type, &written);
            runOnMainThreadAsync(
                [self, booking, buffers, type, uploaded, success, failure, finalizeFailed, booked, written, why] {
                    // The index and the success callback depend on the written rows. If writing
                    // failed, neither is touched, even when the upload itself went through.
                    if (!booked)
                        return finalizeFailed(written.description());
                    // The entries are moved out, as this is the last use of the booking.
                    self->m_campaignManager->reloadIndexObjectWithSends(std::move(booking->indexSends));
                    if (self->m_environment.indexCampaign)
                        self->m_environment.indexCampaign(self->m_campaignManager);
                    // Comes last, so a callback that looks at the campaign finds its index entry
                    // already up to date.
                    self->deliverUploadEnd(buffers, type, uploaded, success, failure, why);
                });
        });
}

// Tells the caller how the upload ended, after the outcome has been booked. One of the two
// callbacks is called, or none when the matching one is empty.
void Routing::deliverUploadEnd(const Buffers& buffers, quint64 type, bool uploaded, const RoutedSends& success,
                               const Failure& failure, const std::optional<ServiceFailure>& why)
{
    const QString prefix = logPrefix(type);
    if (!uploaded) {
        QV_LOG_INFO("%1 Sends finalized", prefix);
        // The service's answer, when it is why, goes up with the error: the person is told
        // the cause rather than a number.
        if (failure)
            failure(why ? why->addedTo(CampaignManagerError::errorRoutingPartsPost())
                        : CampaignManagerError::errorRoutingPartsPost());
        return;
    }
    // The IDs are listed in the order of the buffers, which is the order in which the sends were
    // routed.
    QStringList sendIDs;
    for (const auto& buffer : buffers)
        sendIDs.append(buffer->sendID());
    // The sends are booked: a success callback that breaks cannot undo that, so it is
    // logged rather than followed by a failure callback.
    try {
        if (success)
            success(sendIDs);
    } catch (const std::exception& exception) {
        QV_LOG_ERROR("%1 Routing success callback failed due to [11] : %2", prefix, describe(exception));
    } catch (...) {
        QV_LOG_ERROR("%1 Routing success callback failed due to [11] : unknown failure", prefix);
    }
    QV_LOG_INFO("%1 Sends finalized", prefix);
}

// The common exit for failures before the upload has started. The cleanup runs at once on the
// calling thread and the callback is queued after it, so the caller learns of the failure when
// rows and files have been dealt with. Without a callback the cleanup still takes place.
void Routing::failBeforeUpload(const Failure& failure, const Error& error)
{
    undoPreparation();
    removeScratchFolder();
    // Told on the main thread, as the upload's outcome is.
    if (failure)
        runOnMainThreadAsync([failure, error] { failure(error); });
}

// Records a statement that reverses a change made during preparation. Nothing runs here;
// undoPreparation hands over the whole list in the order in which it was recorded, so each change
// to the rows needs its counterpart added.
void Routing::addPreparationUndo(const QString& sql, const QVariantList& arguments)
{
    m_preparationUndo.append({sql, arguments});
}

void Routing::undoPreparation()
{
    // A routing that failed before changing any row has nothing recorded, and then the campaign
    // and its repository are not touched.
    if (m_preparationUndo.isEmpty())
        return;
    Error error;
    // One transaction, so the rows are not left halfway between prepared and restored. A failure
    // is logged and not passed on, because the caller is already reporting an error of its own.
    // The type is not passed in here, so the prefix carries 0.
    if (!m_campaignManager->repository()->executeInOneTransaction(m_preparationUndo, &error))
        QV_LOG_ERROR("%1 Unable to take back the sends preparation due to : %2", logPrefix(0), error);
    // Cleared whether or not the transaction succeeded, so a second call does nothing.
    m_preparationUndo.clear();
}

// Deletes the routing's working files with their folder.
void Routing::removeScratchFolder()
{
    // The empty path of a routing without a campaign must not reach a recursive delete. A folder
    // that was not created, or is already gone, is simply passed over, so calling this more than
    // once does no harm.
    if (!m_routingPath.isEmpty() && QFileInfo::exists(m_routingPath))
        FilePath::removeFolderTree(m_routingPath);
}
