// What a routing uploads: the campaign document, the recipients files, the image and
// attachment parts, and the multipart request that carries them.
#include "Routing.h"

#include "GzipBlockWriter.h"
#include "RoutingRecipientLine.h"
#include "RoutingStepFailure.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/AtomicFile.h"
#include "core/FilePath.h"
#include "core/Gzip.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>

namespace {

const QString kOctetStream = QStringLiteral("application/octet-stream");

// A recipient row (column name to value) as UTF-8 texts in line order.
struct RowTexts
{
    // These arrays own the bytes that a line is made from. `views` owns nothing: it points into
    // the arrays of `fields`, so it holds good only while `fields` lives unchanged.
    QByteArray id, localPart, domain;
    QList<QByteArray> fields;
    QList<QByteArrayView> views;

    RowTexts(const QVariantMap& row, const QStringList& orderedFields)
    {
        // A column missing from the row and a NULL value both become an empty text, so an
        // incomplete row still gives a line with every field in its place.
        const auto text = [&row](const QString& key) {
            const QVariant value = row.value(key);
            return value.isNull() ? QByteArray() : value.toString().toUtf8();
        };
        id = text(QStringLiteral("ID"));
        localPart = text(QStringLiteral("LocalPart"));
        domain = text(QStringLiteral("Domain"));
        // Fields follow the order given, which must be the one the encoded keys were made from:
        // value i is written under key i.
        for (const QString& field : orderedFields)
            fields.append(text(field));
        for (const QByteArray& field : fields)
            views.append(field);
    }
    void appendLine(std::string& out, const QList<std::string>& keys) const
    {
        RoutingRecipientLine::append(out, id, localPart, domain, views, keys);
    }
};

// An image the message holds in its address ("data:image/png;base64,…", as the builder's
// modules bring their pictures): its bytes and type; none when the address is another.
struct DataImage
{
    QByteArray bytes;
    QString mimeType;
    QString extension;
};

// The scheme of a URI ignores case, so "DATA:" counts too.
bool isDataAddress(const QString& uri)
{
    return uri.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Traced with "data:image/svg+xml;base64,PHN2Zz4=": the header between position 5 and the comma is
// "image/svg+xml;base64", dropping the 7 characters of ";base64" leaves the type "image/svg+xml",
// and the extension becomes "svg". Only the header is lower-cased, because case carries meaning in
// base64 data.
std::optional<DataImage> dataImageOf(const QString& uri)
{
    const qsizetype comma = uri.indexOf(u',');
    if (!isDataAddress(uri) || comma < 0)
        return std::nullopt;
    const QString header = uri.mid(5, comma - 5).toLower();
    if (!header.startsWith(QLatin1String("image/")) || !header.endsWith(QLatin1String(";base64")))
        return std::nullopt;
    const QString mimeType = header.chopped(7);
    // "svg+xml" names its file ".svg"; a type of other characters names none.
    const QString subtype = mimeType.mid(6).section(u'+', 0, 0);
    // The subtype becomes the extension of an announced file name, hence the narrow character set.
    // A header with further parameters, such as "image/png;charset=x;base64", fails here too, as
    // its subtype would contain ";" and "=".
    if (subtype.isEmpty() || !std::all_of(subtype.cbegin(), subtype.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        }))
        return std::nullopt;
    // With this option a stray character rejects the whole image; the default decoding would skip
    // it and yield damaged bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(uri.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return DataImage{decoded.decoded, mimeType, subtype};
}

// The file name of a URI: its last path component, or the text after its last "\"
// when it has no "/".
QString nameOfURI(const QString& uri)
{
    // "pics/a.png" gives "a.png". With neither separator, lastIndexOf returns -1 and mid(0) below
    // yields the whole text; a URI that ends in "/" gives an empty name.
    const qsizetype slash = uri.lastIndexOf(u'/');
    if (slash >= 0)
        return uri.mid(slash + 1);
    return uri.mid(uri.lastIndexOf(u'\\') + 1);
}

QString extensionOf(const QString& name)
{
    // The dot must not be the first character: ".png" has no extension and is its own base name.
    // "a.tar.gz" splits into "a.tar" and "gz", here and in baseNameOf alike.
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
    // An empty send folder is how sendScratchFolder reports an identifier it refused, so that case
    // ends here with an error instead of a copy relative to the working directory.
    if (sendFolder.isEmpty() || !isFileName(sourceName) || !isFileName(destinationName)) {
        *error = copyError(sourceName, destinationName, QStringLiteral("not a file name"));
        return false;
    }
    const QString source = QDir(sourceFolder).filePath(sourceName);
    *destination = QDir(sendFolder).filePath(destinationName);
    // QFile::copy does not overwrite, so a file left under this name would make the copy fail.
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

// Builds the campaign document; the manager's metadata must exist. Split details are added only
// for a normal send, so tests and previews of a split campaign carry none.
QJsonObject Routing::routingCampaignWithType(quint64 type) const
{
    const CampaignMetadata& metadata = *m_campaignManager->metadata();
    QJsonObject campaign;
    campaign.insert(QStringLiteral("id"), metadata.getID());
    campaign.insert(QStringLiteral("displayName"), metadata.DisplayName());
    if (!m_environment.accountID.isEmpty())
        campaign.insert(QStringLiteral("accountId"), m_environment.accountID);
    campaign.insert(QStringLiteral("infos"),
                    QJsonObject{{QStringLiteral("version"), QCoreApplication::applicationVersion()},
                                {QStringLiteral("software"), QStringLiteral("ZK_MAC")}});
    if (type == NormalType && metadata.SplitMessageKind() != 0) {
        QJsonObject details;
        const qint64 trigger = metadata.SplitTriggerKind();
        static const QStringList triggers{QStringLiteral("MANUAL"), QStringLiteral("BESTOPENRATE"),
                                          QStringLiteral("BESTCLICKRATE")};
        // The trigger number is the index in the list: 0 is MANUAL, 1 BESTOPENRATE, 2
        // BESTCLICKRATE. A number outside it leaves the key out.
        if (trigger >= 0 && trigger < triggers.size())
            details.insert(QStringLiteral("triggerType"), triggers.at(trigger));
        // A manual split has no delay, since the user picks the winner. Otherwise the delay is an
        // ISO 8601 duration: 4 with kind 0 gives "PT4H", with kind 1 "P4D". An unset delay counts
        // as 0, and another kind writes no delay.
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
    const QByteArray gzip = Gzip::compress(QJsonDocument(routingCampaign).toJson(QJsonDocument::Compact));
    QString reason;
    // This method has no error parameter, so a failed write leaves by exception, which the
    // pipeline turns into the step's error.
    if (!AtomicFile::write(path, gzip, &reason))
        throw RoutingStepFailure(QStringLiteral("the campaign file cannot be written: %1").arg(reason).toStdString());
    return RoutingPartBuffer::partWithPath(path, QStringLiteral("campaign"), QStringLiteral("campaign"), kOctetStream);
}

QJsonObject Routing::routingRecipientFromDictionary(const QVariantMap& row, const QSet<QString>& fields)
{
    // The object is parsed back from the line instead of being built separately, so it cannot
    // differ from the text that is uploaded.
    return JsonText::read(routingRecipientLine(row, fields)).object();
}

// Gives the text of one recipient by the same steps as the recipients file, but without the
// newline that separates lines there.
QByteArray Routing::routingRecipientLine(const QVariantMap& row, const QSet<QString>& fields)
{
    const QStringList ordered = RoutingRecipientLine::orderedFields(fields);
    std::string line;
    RowTexts(row, ordered).appendLine(line, RoutingRecipientLine::encodedKeys(ordered));
    return QByteArray::fromStdString(line);
}

// Writes one line per recipient into a compressed file and returns it as a part with its row
// count. Test and preview recipients come from the buffer, those of other kinds from the
// repository. Any failure throws, so a returned part stands for a complete file.
RoutingPartBuffer Routing::recipientsPartForSend(const RoutingSendBuffer& buffer)
{
    const QString name = QStringLiteral("recipients-%1").arg(buffer.sendID());
    // The identifier ends up in a path: one containing "/" would place the file outside the
    // routing folder, so it is refused before the path is built.
    if (!isFileName(name))
        throw RoutingStepFailure("the send identifier is not a file name");
    const QString path = QDir(m_routingPath).filePath(name);
    // Lines are made here while a second thread compresses them.
    GzipBlockWriter file(path);
    if (!file.open())
        throw RoutingStepFailure(QStringLiteral("%1 cannot be opened").arg(path).toStdString());
    // Order and encoded keys are worked out once for the whole file; each row below supplies only
    // its values, in this same order.
    const QStringList fields = RoutingRecipientLine::orderedFields(buffer.fields);
    const QList<std::string> keys = RoutingRecipientLine::encodedKeys(fields);
    quint64 count = 0;
    bool written = true;
    // After the first failed block the remaining rows are passed over, as the enumeration cannot
    // be stopped from here; the check after close then throws.
    const auto writeRow = [&](const QVariantMap& row) {
        if (!written)
            return;
        RowTexts(row, fields).appendLine(file.block(), keys);
        file.block().push_back('\n');
        // The writer is told only once the line and its newline are both in the block, so it never
        // takes over a half-made line.
        written = file.blockAppended();
        ++count;
    };
    // Stays true for tests and previews, whose rows are already in memory and involve no reading
    // that could fail.
    bool read = true;
    switch (buffer.kind) {
    case RoutingSendBuffer::Test:
        for (const QVariantMap& row : buffer.testRecipients)
            writeRow(row);
        break;
    case RoutingSendBuffer::Preview:
        if (buffer.previewRecipient)
            writeRow(*buffer.previewRecipient);
        break;
    default: {
        // Up to a million rows: read as texts, never as maps or a list.
        const QStringList columns =
            QStringList{QStringLiteral("ID"), QStringLiteral("LocalPart"), QStringLiteral("Domain")} + fields;
        // One list, sized once and refilled for each row, saves an allocation per recipient.
        QList<QByteArrayView> fieldValues(fields.size());
        read = m_campaignManager->repository()->enumerateRecipientColumnsWhereSendID(
            buffer.sendID(), columns, [&](const QList<QByteArrayView>& values) {
                if (!written)
                    return;
                // The first three columns are ID, LocalPart and Domain, so the fields begin at
                // index 3: with the fields Age and City, values.at(3) is the age and values.at(4)
                // the city. This offset must change along with the column list above.
                for (qsizetype i = 0; i < fieldValues.size(); ++i)
                    fieldValues[i] = values.at(3 + i);
                RoutingRecipientLine::append(file.block(), values.at(0), values.at(1), values.at(2), fieldValues, keys);
                file.block().push_back('\n');
                written = file.blockAppended();
                ++count;
            });
        break;
    }
    }
    // A short file would send to fewer people than the send row says.
    if (!file.close() || !written)
        throw RoutingStepFailure(QStringLiteral("%1 cannot be written whole").arg(path).toStdString());
    // Checked after the close, so the file is already finished with when this throws. An
    // interrupted read could otherwise pass for a shorter but valid list of recipients.
    if (!read)
        throw RoutingStepFailure("the recipients of the send cannot be read");
    return RoutingPartBuffer::partWithPath(path, name, name, kOctetStream, count);
}

// None means that the file does not exist. For an existing file the type is judged by its name
// alone, without opening it; the first of several matches is taken, and a name without a match
// gives the general binary type.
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
    // The first content of kind 1 decides which editor's image folder is used; without one the
    // editor stays 0. The folder belongs to the source send, because a test or preview has its own
    // new identifier but uses the images of the send it was copied from.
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
    // A folder that cannot be made is only logged here; the copy into it then fails and gives the
    // caller its error.
    if (!FilePath::makePath(folder))
        QV_LOG_ERROR("CREATION TEMP DIRECTORY : %1", folder);
    return folder;
}

// One file of a send to copy: its name in the source folder, its part name (and name
// in the scratch folder) and the file name announced for it.
struct FileCopy
{
    QString sourceName;
    QString partName;
    QString fileName;
};

// The entries' files copied into the send's scratch folder, as parts; none (and the
// error) at the first copy that fails.
std::optional<QList<RoutingPartBuffer>> copiedParts(const QList<QVariantMap>& entries, const QString& sourceFolder,
                                                    const QString& scratchFolder,
                                                    const std::function<FileCopy(const QVariantMap&)>& copyOf,
                                                    Error* error)
{
    // Parts keep the order of the entries. On a failure the files already copied stay in the
    // scratch folder, but no part of them is returned.
    QList<RoutingPartBuffer> parts;
    for (const QVariantMap& entry : entries) {
        const FileCopy copy = copyOf(entry);
        QString destination;
        if (!copyIntoScratch(sourceFolder, copy.sourceName, scratchFolder, copy.partName, &destination, error))
            return std::nullopt;
        // The type is looked up under the source name, because the copy is named after its part:
        // "image.cloud.12" ends in an identifier, not in an extension that tells a type.
        parts.append(RoutingPartBuffer::partWithPath(
            destination, copy.partName, copy.fileName,
            Routing::mimeTypeForFileAtPath(QDir(sourceFolder).filePath(copy.sourceName)).value_or(kOctetStream)));
    }
    return parts;
}

} // namespace

// Works in two passes: the first gives each image a file name and stores it in the buffer's entry
// as "FileNameForPart", the second makes the parts and reads that name back. The buffer is
// therefore changed even when a copy fails later.
std::optional<QList<RoutingPartBuffer>> Routing::cloudImagesPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    // An empty list means there is nothing to upload, unlike std::nullopt, which means failure; no
    // scratch folder is made in this case.
    if (buffer.cloudImages.isEmpty())
        return QList<RoutingPartBuffer>();
    const QString sourceFolder = sourceImageFolder(*m_campaignManager, buffer);
    // Part file names, unique within the send.
    QSet<QString> taken;
    for (QVariantMap& entry : buffer.cloudImages) {
        const QString uri = entry.value(QStringLiteral("URI")).toString();
        const std::optional<DataImage> data = dataImageOf(uri);
        // An image held in its address has no name of its own, so all PNG images of this sort
        // start out as "image.png" and are told apart by the numbering below.
        const QString original = data ? QStringLiteral("image.") + data->extension : nameOfURI(uri);
        // A map address carries its query in the last component, as in "staticmap?zoom=3"; the
        // first such image is announced simply as "staticmap".
        const QString name = original.startsWith(QStringLiteral("staticmap")) ? QStringLiteral("staticmap") : original;
        QString fileName = name;
        // Three images named "logo.png" become "logo.png", "logo_1.png" and "logo_2.png": for the
        // third, k = 1 is already taken. Numbered names join the set as well, so a later image
        // really called "logo_1.png" has to move on too.
        if (taken.contains(name)) {
            const QString base = baseNameOf(original);
            const QString ownExtension = extensionOf(original);
            const QString uriExtension = extensionOf(data ? original : nameOfURI(uri));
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
    const QString scratchFolder = sendScratchFolder(m_routingPath, buffer.sendID());
    // The stored file carries the decoded name: ID 12 with "pics/my%20logo.png" is read from
    // "obj-12-my logo.png" and sent as part "image.cloud.12". A "%2F" decodes to "/", which
    // copyIntoScratch then refuses.
    const auto copyOf = [](const QVariantMap& entry) {
        const QString id = entry.value(QStringLiteral("ID")).toString();
        const QString name = nameOfURI(entry.value(QStringLiteral("URI")).toString());
        return FileCopy{QStringLiteral("obj-%1-%2").arg(id, QUrl::fromPercentEncoding(name.toUtf8())),
                        QStringLiteral("image.cloud.%1").arg(id),
                        entry.value(QStringLiteral("FileNameForPart")).toString()};
    };
    QList<RoutingPartBuffer> parts;
    for (const QVariantMap& entry : std::as_const(buffer.cloudImages)) {
        const QString uri = entry.value(QStringLiteral("URI")).toString();
        if (!isDataAddress(uri)) {
            // Entries are copied one at a time so that parts from files and parts from addresses
            // stay in the order of the buffer's list.
            const std::optional<QList<RoutingPartBuffer>> copied =
                copiedParts({entry}, sourceFolder, scratchFolder, copyOf, error);
            if (!copied)
                return std::nullopt;
            parts += *copied;
            continue;
        }
        // An image held in its address has no file: its bytes are the part.
        const FileCopy names = copyOf(entry);
        // Decoded again, since the first pass keeps only the name. That pass lets an unreadable
        // data address through under a name taken from its text; here it fails the whole send.
        const std::optional<DataImage> data = dataImageOf(uri);
        QString why = QStringLiteral("not an image address");
        const QString destination = QDir(scratchFolder).filePath(names.partName);
        // The tests run from left to right: `data` must be known to hold an image before its bytes
        // are used. `why` keeps its first text unless the write puts its own reason there, and the
        // error quotes just 40 characters of the address, which can hold an entire picture.
        if (!data || scratchFolder.isEmpty() || !isFileName(names.partName) ||
            !AtomicFile::write(destination, data->bytes, &why)) {
            *error = copyError(uri.left(40), destination, why);
            return std::nullopt;
        }
        parts.append(RoutingPartBuffer::partWithPath(destination, names.partName, names.fileName, data->mimeType));
    }
    return parts;
}

// Unlike cloud images, names are used without percent-decoding and duplicates are not renumbered;
// the identifier keeps the parts apart. ID 5 with "pics/a.png" is read from "obj-5-a.png" and
// becomes part "image.embedded.5" with the file name "a.png".
std::optional<QList<RoutingPartBuffer>> Routing::embeddedImagesPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    if (buffer.embeddedImages.isEmpty())
        return QList<RoutingPartBuffer>();
    return copiedParts(
        buffer.embeddedImages, sourceImageFolder(*m_campaignManager, buffer),
        sendScratchFolder(m_routingPath, buffer.sendID()),
        [](const QVariantMap& entry) {
            const QString id = entry.value(QStringLiteral("ID")).toString();
            const QString name = nameOfURI(entry.value(QStringLiteral("URI")).toString());
            return FileCopy{QStringLiteral("obj-%1-%2").arg(id, name), QStringLiteral("image.embedded.%1").arg(id),
                            name};
        },
        error);
}

std::optional<QList<RoutingPartBuffer>> Routing::attachmentsPartsForSend(RoutingSendBuffer& buffer, Error* error)
{
    if (buffer.attachments.isEmpty())
        return QList<RoutingPartBuffer>();
    // Attachments lie in the source send's own folder, not in an image folder. ID 3 with
    // "docs/plan.pdf" is read from "att-3-plan.pdf" and becomes part "attached-3", announced as
    // "plan.pdf".
    return copiedParts(
        buffer.attachments, m_campaignManager->sendPathForSendID(buffer.sourceID),
        sendScratchFolder(m_routingPath, buffer.sendID()),
        [](const QVariantMap& entry) {
            const QString id = entry.value(QStringLiteral("ID")).toString();
            const QString name = QFileInfo(entry.value(QStringLiteral("URI")).toString()).fileName();
            return FileCopy{QStringLiteral("att-%1-%2").arg(id, name), QStringLiteral("attached-%1").arg(id), name};
        },
        error);
}

QString Routing::uploadLogPrefix() const
{
    return QStringLiteral("[aid:%1-uid:%2-cid:%3|ROUTING]")
        .arg(m_environment.accountID, m_environment.loginID, m_campaignManager->metadata()->getID());
}

// False means that a part could not be read: no request was made and neither callback will run.
// True means only that the request was handed to the client; its outcome comes through the
// callbacks. A session without a client throws instead.
bool Routing::postWithParts(const QList<RoutingPartBuffer>& parts, std::function<void()> success, UploadFailure failure)
{
    const QString prefix = uploadLogPrefix();
    // A trial opening of each file, closed again at the end of its turn, so that an unreadable
    // part is found before anything is sent.
    for (const RoutingPartBuffer& part : parts) {
        QFile file(part.path());
        if (!file.open(QIODevice::ReadOnly)) {
            QV_LOG_ERROR("%1 Unable to create part due to : %2 %3", prefix, part.path(), file.errorString());
            return false;
        }
    }
    if (!m_environment.apiClient)
        throw RoutingStepFailure("no API client in the session");
    // The parts are captured by value, so the builder does not depend on the caller's list still
    // being there when it runs.
    const auto builder = [parts, prefix](QHttpMultiPart& body) {
        for (const RoutingPartBuffer& part : parts) {
            // setBodyDevice does not take ownership, and the device must stay open until the body
            // has been read; as a child of the multipart body the file lives just as long and is
            // deleted with it.
            auto* file = new QFile(part.path(), &body);
            if (!file->open(QIODevice::ReadOnly)) {
                // Read a moment ago: the service refuses a campaign missing a part.
                QV_LOG_ERROR("%1 Unable to create part due to : %2", prefix, file->errorString());
                return;
            }
            QHttpPart httpPart;
            // A quote would end the value early and a line break would end the header line, so
            // each becomes "_": `a"b.png` is announced as `a_b.png`. The text is taken by value
            // because replace() changes it in place.
            const auto quoted = [](QString text) {
                return text.replace(u'"', u'_').replace(u'\r', u'_').replace(u'\n', u'_');
            };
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
        [prefix, failure](const APIOperation& operation, const Error& error) {
            // The caller receives the failure drawn from the operation; the transport error itself
            // goes only to the log, with at most 2000 bytes of the answer.
            if (failure)
                failure(ServiceFailure::of(operation));
            // The service's answer tells why it refused the campaign.
            QV_LOG_ERROR("%1 Unable to send campaign due to : %2 %3", prefix, error,
                         QString::fromUtf8(operation.body.left(2000)));
        });
    return true;
}
