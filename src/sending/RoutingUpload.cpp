// What a routing uploads: the campaign document, the recipients files, the image and
// attachment parts, and the multipart request that carries them.
#include "Routing.h"

#include "GZIPOutputStream.h"
#include "RoutingStepFailure.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/Gzip.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "lists/EmailAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");

// A JSON string (with its quotes) of the text.
void appendJSONString(QByteArray& out, const QString& text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[(c >> 4) & 0xF]);
                out.append(hex[c & 0xF]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

QString fieldValue(const QVariantMap& row, const QString& field)
{
    const QVariant value = row.value(field);
    return value.isNull() ? QString() : value.toString();
}

QByteArray recipientLine(const QVariantMap& row, const QStringList& sortedFields)
{
    QByteArray line;
    line.reserve(128 + 32 * sortedFields.size());
    line.append("{\"id\":");
    appendJSONString(line, row.value(QStringLiteral("ID")).toString());
    const QString email = EmailAddress::emailAddressStringFromLocalpart(row.value(QStringLiteral("LocalPart")).toString(),
                                                                         row.value(QStringLiteral("Domain")).toString());
    if (!email.isEmpty()) {
        line.append(",\"email\":");
        appendJSONString(line, email);
    }
    line.append(",\"fields\":{");
    bool first = true;
    for (const QString& field : sortedFields) {
        if (!first)
            line.append(',');
        first = false;
        appendJSONString(line, field);
        line.append(':');
        appendJSONString(line, fieldValue(row, field));
    }
    line.append("}}");
    return line;
}

QStringList sorted(const QSet<QString>& fields)
{
    QStringList list(fields.cbegin(), fields.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The file name of a URI: its last path component, or the text after its last "\"
// when it has no "/".
QString nameOfURI(const QString& uri)
{
    const qsizetype slash = uri.lastIndexOf(u'/');
    if (slash >= 0)
        return uri.mid(slash + 1);
    return uri.mid(uri.lastIndexOf(u'\\') + 1);
}

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString baseNameOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// A single file name: outside text (identifiers, URIs) never leads out of its folder.
bool isFileName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

Error copyError(const QString& source, const QString& destination, const QString& why)
{
    return Error::withDescription(QStringLiteral("RoutingErrorDomain"), 2,
                                  QStringLiteral("Unable to copy %1 to %2: %3").arg(source, destination, why));
}

// Copies one file of the send into the send's sub-folder of the scratch folder; the
// destination file name and the source name must stay single names.
bool copyIntoScratch(const QString& sourceFolder, const QString& sourceName, const QString& sendFolder,
                     const QString& destinationName, QString* destination, Error* error)
{
    if (sendFolder.isEmpty() || !isFileName(sourceName) || !isFileName(destinationName)) {
        *error = copyError(sourceName, destinationName, QStringLiteral("not a file name"));
        return false;
    }
    const QString source = QDir(sourceFolder).filePath(sourceName);
    *destination = QDir(sendFolder).filePath(destinationName);
    if (QFileInfo::exists(*destination))
        QFile::remove(*destination);
    QFile file(source);
    if (!file.copy(*destination)) {
        *error = copyError(source, *destination, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QJsonObject Routing::routingCampaignWithType(quint64 type) const
{
    const CampaignMetadata& metadata = *m_campaignManager->metadata();
    QJsonObject campaign;
    campaign.insert(QStringLiteral("id"), metadata.getID());
    campaign.insert(QStringLiteral("displayName"), metadata.DisplayName());
    if (!m_environment.accountID.isEmpty())
        campaign.insert(QStringLiteral("accountId"), m_environment.accountID);
    campaign.insert(QStringLiteral("infos"), QJsonObject{{QStringLiteral("version"), QCoreApplication::applicationVersion()},
                                                        {QStringLiteral("software"), QStringLiteral("ZK_MAC")}});
    if (type == NormalType && metadata.SplitMessageKind() != 0) {
        QJsonObject details;
        const qint64 trigger = metadata.SplitTriggerKind();
        static const QStringList triggers{QStringLiteral("MANUAL"), QStringLiteral("BESTOPENRATE"),
                                          QStringLiteral("BESTCLICKRATE")};
        if (trigger >= 0 && trigger < triggers.size())
            details.insert(QStringLiteral("triggerType"), triggers.at(trigger));
        if (trigger != 0) {
            const QString delay = QString::number(metadata.SplitDelay().value_or(0));
            if (metadata.SplitDelayKind() == 0)
                details.insert(QStringLiteral("delay"), QStringLiteral("PT%1H").arg(delay));
            else if (metadata.SplitDelayKind() == 1)
                details.insert(QStringLiteral("delay"), QStringLiteral("P%1D").arg(delay));
        }
        campaign.insert(QStringLiteral("splitDetails"), details);
    }
    return campaign;
}

RoutingPartBuffer Routing::campaignPartWithRoutingCampaign(const QJsonObject& routingCampaign)
{
    const QString path = QDir(m_routingPath).filePath(QStringLiteral("campaign"));
    QSaveFile file(path);
    const QByteArray gzip = Gzip::compress(QJsonDocument(routingCampaign).toJson(QJsonDocument::Compact));
    if (!file.open(QIODevice::WriteOnly) || file.write(gzip) != gzip.size() || !file.commit())
        throw RoutingStepFailure(QStringLiteral("the campaign file cannot be written: %1").arg(file.errorString()).toStdString());
    return RoutingPartBuffer::partWithPath(path, QStringLiteral("campaign"), QStringLiteral("campaign"), kOctetStream);
}

QJsonObject Routing::routingRecipientFromDictionary(const QVariantMap& row, const QSet<QString>& fields)
{
    return QJsonDocument::fromJson(routingRecipientLine(row, fields)).object();
}

QByteArray Routing::routingRecipientLine(const QVariantMap& row, const QSet<QString>& fields)
{
    return recipientLine(row, sorted(fields));
}

RoutingPartBuffer Routing::recipientsPartForSend(const RoutingSendBuffer& buffer)
{
    const QString name = QStringLiteral("recipients-%1").arg(buffer.sendID());
    if (!isFileName(name))
        throw RoutingStepFailure("the send identifier is not a file name");
    const QString path = QDir(m_routingPath).filePath(name);
    GZIPOutputStream stream(path);
    if (!stream.open())
        throw RoutingStepFailure(QStringLiteral("%1 cannot be opened").arg(path).toStdString());
    const QStringList fields = sorted(buffer.fields);
    quint64 count = 0;
    bool written = true;
    const auto writeRecipient = [&](const QVariantMap& row) {
        if (!written)
            return;
        written = stream.writeLine(recipientLine(row, fields));
        ++count;
    };
    switch (buffer.kind) {
    case RoutingSendBuffer::Test:
        for (const QVariantMap& row : buffer.testRecipients)
            writeRecipient(row);
        break;
    case RoutingSendBuffer::Preview:
        if (buffer.previewRecipient)
            writeRecipient(*buffer.previewRecipient);
        break;
    default:
        m_campaignManager->repository()->enumerateRecipientsWhereSendID(buffer.sendID(), writeRecipient);
        break;
    }
    // A short file would send to fewer people than the send row says.
    if (!stream.close() || !written)
        throw RoutingStepFailure(QStringLiteral("%1 cannot be written whole").arg(path).toStdString());
    return RoutingPartBuffer::partWithPath(path, name, name, kOctetStream, count);
}

std::optional<QString> Routing::mimeTypeForFileAtPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    static const QMimeDatabase database;
    const QList<QMimeType> types = database.mimeTypesForFileName(path);
    return types.isEmpty() ? kOctetStream : types.first().name();
}

namespace {

QString sourceImageFolder(const CampaignManager& campaign, const RoutingSendBuffer& buffer)
{
    qint64 editor = 0;
    for (const RoutingContentBuffer& content : buffer.contents) {
        if (content.content.value(QStringLiteral("Kind")).toLongLong() == 1) {
            editor = content.content.value(QStringLiteral("EditorUsed")).toLongLong();
            break;
        }
    }
    return campaign.imageFolderWithSendID(buffer.sourceID, editor);
}

QString sendScratchFolder(const QString& routingPath, const QString& sendID)
{
    if (!isFileName(sendID))
        return QString();
    const QString folder = QDir(routingPath).filePath(sendID);
    if (!QDir().mkpath(folder))
        QV_LOG_ERROR("CREATION TEMP DIRECTORY : %1", folder);
    return folder;
}

} // namespace

std::optional<QList<RoutingPartBuffer>> Routing::cloudImagesPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    QList<RoutingPartBuffer> parts;
    if (buffer.cloudImages.isEmpty())
        return parts;
    const QString sourceFolder = sourceImageFolder(*m_campaignManager, buffer);
    // Part file names, unique within the send.
    QSet<QString> taken;
    for (QVariantMap& entry : buffer.cloudImages) {
        const QString original = nameOfURI(entry.value(QStringLiteral("URI")).toString());
        const QString name = original.startsWith(QStringLiteral("staticmap")) ? QStringLiteral("staticmap") : original;
        QString fileName = name;
        if (taken.contains(name)) {
            const QString base = baseNameOf(original);
            const QString ownExtension = extensionOf(original);
            const QString uriExtension = extensionOf(nameOfURI(entry.value(QStringLiteral("URI")).toString()));
            for (qint64 k = 1;; ++k) {
                const QString candidate = QStringLiteral("%1_%2.%3").arg(base).arg(k).arg(ownExtension);
                if (!taken.contains(candidate)) {
                    fileName = QStringLiteral("%1_%2.%3").arg(base).arg(k).arg(uriExtension);
                    taken.insert(candidate);
                    break;
                }
            }
        } else {
            taken.insert(name);
        }
        entry.insert(QStringLiteral("FileNameForPart"), fileName);
    }
    const QString folder = sendScratchFolder(m_routingPath, buffer.sendID());
    for (const QVariantMap& entry : std::as_const(buffer.cloudImages)) {
        const QString id = entry.value(QStringLiteral("ID")).toString();
        const QString name = nameOfURI(entry.value(QStringLiteral("URI")).toString());
        const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
        const QString sourceName = QStringLiteral("obj-%1-%2").arg(id, decoded);
        const QString destinationName = QStringLiteral("image.cloud.%1").arg(id);
        QString destination;
        if (!copyIntoScratch(sourceFolder, sourceName, folder, destinationName, &destination, error))
            return std::nullopt;
        parts.append(RoutingPartBuffer::partWithPath(
            destination, destinationName, entry.value(QStringLiteral("FileNameForPart")).toString(),
            mimeTypeForFileAtPath(QDir(sourceFolder).filePath(sourceName)).value_or(kOctetStream)));
    }
    return parts;
}

std::optional<QList<RoutingPartBuffer>> Routing::embeddedImagesPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    QList<RoutingPartBuffer> parts;
    if (buffer.embeddedImages.isEmpty())
        return parts;
    const QString sourceFolder = sourceImageFolder(*m_campaignManager, buffer);
    const QString folder = sendScratchFolder(m_routingPath, buffer.sendID());
    for (const QVariantMap& entry : std::as_const(buffer.embeddedImages)) {
        const QString id = entry.value(QStringLiteral("ID")).toString();
        const QString name = nameOfURI(entry.value(QStringLiteral("URI")).toString());
        const QString sourceName = QStringLiteral("obj-%1-%2").arg(id, name);
        const QString destinationName = QStringLiteral("image.embedded.%1").arg(id);
        QString destination;
        if (!copyIntoScratch(sourceFolder, sourceName, folder, destinationName, &destination, error))
            return std::nullopt;
        parts.append(RoutingPartBuffer::partWithPath(
            destination, destinationName, name,
            mimeTypeForFileAtPath(QDir(sourceFolder).filePath(sourceName)).value_or(kOctetStream)));
    }
    return parts;
}

std::optional<QList<RoutingPartBuffer>> Routing::attachmentsPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    QList<RoutingPartBuffer> parts;
    if (buffer.attachments.isEmpty())
        return parts;
    const QString sourceFolder = m_campaignManager->sendPathForSendID(buffer.sourceID);
    const QString folder = sendScratchFolder(m_routingPath, buffer.sendID());
    for (const QVariantMap& entry : std::as_const(buffer.attachments)) {
        const QString id = entry.value(QStringLiteral("ID")).toString();
        const QString name = QFileInfo(entry.value(QStringLiteral("URI")).toString()).fileName();
        const QString sourceName = QStringLiteral("att-%1-%2").arg(id, name);
        const QString destinationName = QStringLiteral("attached-%1").arg(id);
        QString destination;
        if (!copyIntoScratch(sourceFolder, sourceName, folder, destinationName, &destination, error))
            return std::nullopt;
        parts.append(RoutingPartBuffer::partWithPath(
            destination, destinationName, name,
            mimeTypeForFileAtPath(QDir(sourceFolder).filePath(sourceName)).value_or(kOctetStream)));
    }
    return parts;
}

QString Routing::uploadLogPrefix() const
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3|ROUTING]")
        .arg(m_environment.accountID, m_environment.loginID, m_campaignManager->metadata()->getID());
}

bool Routing::postWithParts(const QList<RoutingPartBuffer>& parts, std::function<void()> success,
                            std::function<void()> failure)
{
    const QString prefix = uploadLogPrefix();
    for (const RoutingPartBuffer& part : parts) {
        QFile file(part.path());
        if (!file.open(QIODevice::ReadOnly)) {
            QV_LOG_ERROR("%1 Unable to create part due to : %2 %3", prefix, part.path(), file.errorString());
            return false;
        }
    }
    if (!m_environment.apiClient)
        throw RoutingStepFailure("no API client in the session");
    const auto builder = [parts, prefix](QHttpMultiPart& body) {
        for (const RoutingPartBuffer& part : parts) {
            auto* file = new QFile(part.path(), &body);
            if (!file->open(QIODevice::ReadOnly)) {
                // Read a moment ago: the service refuses a campaign missing a part.
                QV_LOG_ERROR("%1 Unable to create part due to : %2", prefix, file->errorString());
                return;
            }
            QHttpPart httpPart;
            const auto quoted = [](QString text) { return text.replace(u'"', u'_').replace(u'\r', u'_').replace(u'\n', u'_'); };
            httpPart.setHeader(QNetworkRequest::ContentDispositionHeader,
                               QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                   .arg(quoted(part.name), quoted(part.filename)));
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.mimetype);
            httpPart.setBodyDevice(file);
            body.append(httpPart);
        }
    };
    m_environment.apiClient->apiHttpClient().multipartPath(
        QStringLiteral("re/api/campaigns"), {}, builder,
        [prefix, success](const APIOperation&, const QByteArray& answer) {
            if (success)
                success();
            QV_LOG_INFO("%1 Campaign successfully sent with response %2", prefix, QString::fromUtf8(answer));
        },
        [prefix, failure](const APIOperation&, const Error& error) {
            if (failure)
                failure();
            QV_LOG_ERROR("%1 Unable to send campaign due to : %2", prefix, error);
        });
    return true;
}
