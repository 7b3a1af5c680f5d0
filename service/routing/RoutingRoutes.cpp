/*
 * Takes a campaign upload through a fixed order of checks: session, multipart parts, campaign
 * document, each send with its recipients, and finally the parts that nothing referred to. The
 * first check that fails answers at once, so what has been gathered in memory is dropped and
 * nothing reaches the database. Once RoutingStore has accepted the whole upload, the cost summed
 * over the sends is taken from the account's credits. The two routes share one failure script,
 * which the test route sets and the upload route counts down.
 */
#include "RoutingRoutes.h"

#include "Gunzip.h"
#include "RoutingStore.h"
#include "SendDocumentCheck.h"

#include "db/Database.h"
#include "model/AccountStore.h"
#include "model/SessionAccount.h"
#include "server/HttpServer.h"
#include "server/RequestBody.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"
#include "support/MultipartForm.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <memory>

namespace RoutingRoutes {
namespace {

// A campaign document is small; recipients files hold up to a million lines.
constexpr qint64 MaximumDocumentBytes = 64 * 1024 * 1024;
// The first factor is a qint64 so that the product is computed in 64 bits; 2 * 1024 * 1024 * 1024
// is 2^31, one more than a 32-bit int can hold.
constexpr qint64 MaximumRecipientsBytes = qint64(2) * 1024 * 1024 * 1024;
// A recipient line is one contact's fields.
constexpr qsizetype MaximumRecipientLineBytes = 64 * 1024;
// The keys of a send whose arrays hold part names. Each name listed must be an uploaded part, and
// a part listed nowhere is refused at the end of the upload, so a new kind of attached file needs
// its key here.
const QString ImageListKeys[] = {QStringLiteral("embeddedImages"), QStringLiteral("cloudImages"),
                                 QStringLiteral("attachments")};

// One instance is shared by the handlers of both routes. While remaining is above zero, an upload
// with a known session is refused with status and takes one off the count.
struct FailureScript
{
    int remaining = 0;
    int status = 500;
};

ServiceReply refused(const QString& message)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, message);
}

bool isIdentifier(const QJsonValue& value)
{
    // The type is tested first because toString() turns a number or a missing value into an empty
    // text, which would hide what was really sent.
    return value.isString() && ServiceValues::isIdentifier(value.toString());
}

// One recipient line: an object with a non-empty text "id", a text "email" when
// present, and "fields" an object of texts.
bool isRecipientLine(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject recipient = document.object();
    const QJsonValue id = recipient.value(QStringLiteral("id"));
    if (!id.isString() || id.toString().isEmpty())
        return false;
    // An absent email passes, but one that is present as null or as a number does not.
    if (recipient.contains(QStringLiteral("email")) && !recipient.value(QStringLiteral("email")).isString())
        return false;
    // A missing "fields" reads as undefined and fails the test below, so the key is required even
    // for a contact without fields, which is sent as {}.
    const QJsonValue fields = recipient.value(QStringLiteral("fields"));
    if (!fields.isObject())
        return false;
    for (const QJsonValue& value : fields.toObject()) {
        if (!value.isString())
            return false;
    }
    return true;
}

// The credits one message costs by its size: one up to 200,000 bytes, then one more for
// each further step, as the application counts them before a send.
qint64 creditsPerMessage(qint64 size)
{
    // The upper bounds, inclusive, of messages costing one, two and three credits: 200,000 bytes
    // cost 1 and 200,001 cost 2.
    const qint64 thresholds[] = {200000, 399360, 599040};
    for (qint64 i = 0; i < 3; ++i) {
        if (size <= thresholds[i])
            return i + 1;
    }
    // Beyond the last bound each started block of 200,704 bytes adds a credit. For 800,000 bytes
    // the excess is 200,960, or 1.001 blocks, which rounds up to 2 and gives 5 credits.
    return 3 + qint64(std::ceil(double(size - thresholds[2]) / 200704.0));
}

ServiceReply upload(const ServiceRequest& request, ServiceContext& context, FailureScript& script)
{
    // The session is resolved before the failure script is looked at, so a request without a
    // session does not use up a scripted failure.
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    if (script.remaining > 0) {
        // With a count of 2, the next two uploads end here and the third goes on to the real
        // checks.
        --script.remaining;
        return ServiceReply::error(script.status, ServiceCode::ServerError,
                                   QStringLiteral("Upload refused by the test script"));
    }
    const std::optional<QByteArray> boundary = MultipartForm::boundaryOf(request.header("Content-Type"));
    if (!boundary)
        return refused(QStringLiteral("A multipart/form-data body is expected"));
    const RequestBody& body = *request.body;
    const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(body, *boundary);
    if (!parts)
        return refused(QStringLiteral("The multipart body is not well formed"));

    // Holds pointers into the list in parts, which must therefore stay unchanged for as long as
    // this index is used. When a name is repeated with equal contents, the first part is the one
    // kept.
    QHash<QString, const MultipartForm::Part*> byName;
    for (const MultipartForm::Part& part : *parts) {
        const QString name = QString::fromUtf8(part.name);
        if (part.fileName.isEmpty())
            return refused(QStringLiteral("The part \"%1\" is not a file").arg(name));
        // Image parts are named by object: the sends of one routing that share an image
        // (a test of versions A and B) each carry the same file under the same name.
        if (const MultipartForm::Part* earlier = byName.value(name)) {
            if (!MultipartForm::sameContent(body, *earlier, part))
                return refused(QStringLiteral("The part \"%1\" comes twice with different contents").arg(name));
            continue;
        }
        byName.insert(name, &part);
    }
    const MultipartForm::Part* campaignPart = byName.value(QStringLiteral("campaign"));
    if (!campaignPart)
        return refused(QStringLiteral("The \"campaign\" part is missing"));
    QByteArray documentBytes;
    // The limit is applied to the compressed part before its content is fetched, and then given to
    // inflate, since a small gzip stream can expand to a far larger document.
    if (campaignPart->size > MaximumDocumentBytes ||
        Gunzip::inflate(MultipartForm::content(body, *campaignPart), MaximumDocumentBytes, &documentBytes) !=
            Gunzip::Outcome::Whole)
        return refused(QStringLiteral("The \"campaign\" part is not a gzip stream"));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(documentBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refused(QStringLiteral("The campaign document is not a JSON object"));
    const QJsonObject campaign = document.object();
    if (!isIdentifier(campaign.value(QStringLiteral("id"))))
        return refused(QStringLiteral("The campaign has no identifier"));
    // A document without an accountId is accepted. The upload is stored under the session's
    // account in either case.
    if (campaign.contains(QStringLiteral("accountId")) &&
        campaign.value(QStringLiteral("accountId")).toString() != account->id)
        return ServiceReply::error(403, ServiceCode::InvalidSession,
                                   QStringLiteral("The campaign is of another account"));
    if (!campaign.value(QStringLiteral("infos")).isObject())
        return refused(QStringLiteral("The campaign has no \"infos\""));
    // A missing or mistyped "sends" becomes an empty array here and is refused by the same test as
    // an empty one.
    const QJsonArray sends = campaign.value(QStringLiteral("sends")).toArray();
    if (sends.isEmpty())
        return refused(QStringLiteral("The campaign has no send"));

    RoutingStore::CampaignUpload stored;
    stored.campaignId = campaign.value(QStringLiteral("id")).toString();
    stored.accountId = account->id;
    stored.displayName = campaign.value(QStringLiteral("displayName")).toString();
    stored.document = document.toJson(QJsonDocument::Compact);
    // The part names accounted for so far. Each send adds its recipients part and its images, and
    // the loop after the sends refuses any part whose name is not in this set.
    QSet<QString> named{QStringLiteral("campaign")};
    // Summed over all the sends and charged once, after the store. A send to 1,000 recipients with
    // a body of 250,000 bytes adds 1,000 * 2 = 2,000 credits.
    qint64 cost = 0;
    const QList<QString> partNames = byName.keys();
    const QSet<QString> uploadedNames(partNames.cbegin(), partNames.cend());
    for (const QJsonValue& value : sends) {
        const QJsonObject send = value.toObject();
        if (!isIdentifier(send.value(QStringLiteral("id"))))
            return refused(QStringLiteral("A send has no identifier"));
        const QString sendId = send.value(QStringLiteral("id")).toString();
        const QJsonValue kind = send.value(QStringLiteral("kind"));
        // isDouble() has to come first: toInteger() gives 0 for a text or a missing value, and 0
        // is itself an accepted kind.
        if (!kind.isDouble() || kind.toInteger() < 0 || kind.toInteger() > 4)
            return refused(QStringLiteral("The send %1 has no kind").arg(sendId));
        const QStringList problems = SendDocumentCheck::problemsOfSend(send, uploadedNames);
        if (!problems.isEmpty())
            return refused(
                QStringLiteral("The send %1 is refused: %2").arg(sendId, problems.join(QStringLiteral("; "))));
        const QString recipientsName = QStringLiteral("recipients-%1").arg(sendId);
        // The part name is derived from the send's identifier, so a second send with the same
        // identifier finds its recipients part already claimed.
        if (named.contains(recipientsName))
            return refused(QStringLiteral("The send %1 comes twice").arg(sendId));
        named.insert(recipientsName);
        const MultipartForm::Part* recipients = byName.value(recipientsName);
        if (!recipients)
            return refused(QStringLiteral("The part \"%1\" is missing").arg(recipientsName));
        for (const QString& key : ImageListKeys) {
            for (const QJsonValue& name : send.value(key).toArray()) {
                if (!byName.contains(name.toString()))
                    return refused(QStringLiteral("The part \"%1\" is missing").arg(name.toString()));
                // Sends may share an image: inserting a name that is already in the set changes
                // nothing.
                named.insert(name.toString());
            }
        }
        // lines counts the accepted recipients, while line counts every line handed to the
        // callback, the refused one included, and serves only the error messages.
        qint64 lines = 0;
        qint64 line = 0;
        // Read from the body a block at a time: a large body lies in a file.
        qint64 read = 0;
        // Each call continues where the previous one stopped, through the captured read offset. A
        // part of 2.5 MiB comes as blocks of 1, 1 and 0.5 MiB, after which zero bytes are asked
        // for.
        const auto input = [&body, recipients, &read] {
            static constexpr qint64 BlockBytes = 1024 * 1024;
            const QByteArray block = body.read(recipients->offset + read, qMin(BlockBytes, recipients->size - read));
            read += block.size();
            return block;
        };
        const Gunzip::Outcome outcome =
            Gunzip::forEachLine(input, MaximumRecipientsBytes, MaximumRecipientLineBytes, [&](const QByteArray& text) {
                // Counted before the check, so that when the third line is refused, line is
                // already 3 and the message names the right one.
                ++line;
                if (!isRecipientLine(text))
                    return false;
                ++lines;
                return true;
            });
        if (outcome == Gunzip::Outcome::Refused)
            return refused(QStringLiteral("Line %1 of \"%2\" is not a recipient").arg(line).arg(recipientsName));
        // A line over the limit is reported without having been passed to the callback, hence the
        // + 1 in the message: if the third line is too long, line is still 2.
        if (outcome == Gunzip::Outcome::LineTooLong)
            return refused(QStringLiteral("Line %1 of \"%2\" is longer than %3 bytes")
                               .arg(line + 1)
                               .arg(recipientsName)
                               .arg(MaximumRecipientLineBytes));
        if (outcome != Gunzip::Outcome::Whole)
            return refused(QStringLiteral("The part \"%1\" is not a gzip stream").arg(recipientsName));
        RoutingStore::SendRow row;
        row.sendId = sendId;
        row.kind = kind.toInteger();
        row.recipientCount = lines;
        // Previews (2) are free; each reader of a campaign's send, a tester included,
        // costs the credits of its message's size, as the test popin tells the person.
        if (row.kind == 0 || row.kind == 1 || row.kind == 3 || row.kind == 4)
            cost += lines * creditsPerMessage(send.value(QStringLiteral("bodySize")).toInteger());
        if (send.value(QStringLiteral("requestedSendDate")).isString())
            row.requestedSendDate = send.value(QStringLiteral("requestedSendDate")).toString();
        stored.sends.append(row);
    }
    // Has to run after the loop over the sends, because named is complete only then.
    for (const MultipartForm::Part& part : *parts) {
        const QString name = QString::fromUtf8(part.name);
        if (!named.contains(name))
            return refused(QStringLiteral("The part \"%1\" belongs to no send").arg(name));
        stored.parts.append({name, QString::fromUtf8(part.fileName), QString::fromUtf8(part.contentType), part.size});
    }

    QString why;
    // A refusal by the store returns before the charge below, so a rejected upload costs nothing.
    if (!RoutingStore::storeUpload(context.database, stored, &why))
        return ServiceReply::error(409, ServiceCode::InvalidRequest, why);
    // The amount is negative because credits are being taken. An upload of previews alone has a
    // cost of 0 and leaves the balance untouched.
    if (const std::optional<QString> user = sessionUser(request, context.database); user && cost > 0)
        AccountStore(context.database).addCredits(*user, account->id, -cost);
    QJsonArray answered;
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const RoutingStore::SendRow& row : std::as_const(stored.sends))
        answered.append(QJsonObject{{QStringLiteral("id"), row.sendId},
                                    {QStringLiteral("state"), QStringLiteral("RECEIVED")},
                                    {QStringLiteral("recipients"), row.recipientCount}});
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok},
                               {QStringLiteral("id"), stored.campaignId},
                               {QStringLiteral("sends"), answered}});
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    // The tables are created before the routes are added, so that no upload is handled without
    // them.
    RoutingStore::createTables(context.database);
    // Both handlers capture this pointer by value, which keeps the script alive after this
    // function returns. The context is captured by reference and must outlive the server's routes.
    auto script = std::make_shared<FailureScript>();
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Post, QStringLiteral("/re/api/campaigns"),
                    [&context, script](const ServiceRequest& request) { return upload(request, context, *script); });
    server.addRoute(Method::Post, QStringLiteral("/standin/routing/failUploads"),
                    [script](const ServiceRequest& request) {
                        const QJsonObject body = request.jsonObject().value_or(QJsonObject());
                        // Sets the count instead of adding to it, so a count of 0 ends a running
                        // script. A body that is not a JSON object, or has no count, fails one
                        // upload.
                        script->remaining = body.value(QStringLiteral("count")).toInt(1);
                        script->status = body.value(QStringLiteral("status")).toInt(500);
                        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
                    });
}

} // namespace RoutingRoutes
