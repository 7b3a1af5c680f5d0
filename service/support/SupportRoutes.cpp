#include "SupportRoutes.h"

#include "MultipartForm.h"

#include "db/Database.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>

namespace SupportRoutes {

namespace {

const char* const UploadsTable = R"sql(
    CREATE TABLE IF NOT EXISTS support_uploads (
        reference TEXT NOT NULL,
        position INTEGER NOT NULL,
        field TEXT NOT NULL,
        file_name TEXT NOT NULL,
        content_type TEXT NOT NULL,
        size INTEGER NOT NULL,
        sha256 TEXT NOT NULL,
        inflated_size INTEGER,
        inflated_sha256 TEXT,
        created_at TEXT NOT NULL,
        PRIMARY KEY (reference, position)
    ))sql";

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A zlib stream (RFC 1950) inflated; none when the bytes are not one. qUncompress
// reads such a stream after a 4-byte size hint, growing its buffer as needed.
std::optional<QByteArray> inflate(const QByteArray& stream)
{
    if (stream.size() < 2 || (quint8(stream[0]) & 0x0F) != 8 || ((quint8(stream[0]) << 8) | quint8(stream[1])) % 31)
        return std::nullopt;
    QByteArray hinted(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(qMax<qsizetype>(stream.size() * 4, 1024)), hinted.data());
    hinted += stream;
    const QByteArray inflated = qUncompress(hinted);
    if (inflated.isEmpty() && stream.size() > 8) // the stream of no bytes is 8 bytes long
        return std::nullopt;
    return inflated;
}

QString newReference()
{
    return QStringLiteral("S%1").arg(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0')).toUpper();
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    context.database.exec(UploadsTable);
    server.addRoute(QHttpServerRequest::Method::Post, QStringLiteral("/support/upload"),
                    [&context](const ServiceRequest& request) { return upload(request, context); });
}

ServiceReply upload(const ServiceRequest& request, ServiceContext& context)
{
    const std::optional<QByteArray> boundary = MultipartForm::boundaryOf(request.header("Content-Type"));
    if (!boundary)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("A multipart/form-data body is expected"));
    const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(request.http.body(), *boundary);
    if (!parts)
        return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("The multipart body is not well formed"));
    for (const MultipartForm::Part& part : *parts) {
        if (part.name != "myfile" || part.fileName.isEmpty())
            return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("Only \"myfile\" file parts are accepted"));
    }

    const QString reference = newReference();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const bool stored = context.database.transaction([&] {
        int position = 0;
        for (const MultipartForm::Part& part : *parts) {
            std::optional<QByteArray> inflated;
            const bool archive = part.fileName.endsWith(".zip");
            if (archive)
                inflated = inflate(part.content);
            Database::Statement insert(context.database,
                                       "INSERT INTO support_uploads (reference, position, field, file_name, content_type, "
                                       "size, sha256, inflated_size, inflated_sha256, created_at) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, reference)
                .bind(2, position++)
                .bind(3, QString::fromUtf8(part.name))
                .bind(4, QString::fromUtf8(part.fileName))
                .bind(5, QString::fromUtf8(part.contentType))
                .bind(6, qint64(part.content.size()))
                .bind(7, sha256(part.content))
                .bind(8, archive ? QVariant(inflated ? qint64(inflated->size()) : qint64(-1)) : QVariant())
                .bind(9, inflated ? QVariant(sha256(*inflated)) : QVariant())
                .bind(10, now);
            if (!insert.run())
                return false;
        }
        return true;
    });
    if (!stored)
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the upload"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}, {QStringLiteral("Reference"), reference}});
}

} // namespace SupportRoutes
