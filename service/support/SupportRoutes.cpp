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

#include <zlib.h>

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

// The application sends at most 4 MiB of a log (SupportLogExcerpt): a file that
// inflates to more is refused, however small it is compressed.
constexpr qsizetype MaximumInflatedBytes = 8 * 1024 * 1024;

enum class Inflated
{
    Whole,
    NotZlib,
    TooLarge
};

// A zlib stream (RFC 1950) inflated a block at a time, stopping once it would pass
// MaximumInflatedBytes.
Inflated inflate(const QByteArray& stream, QByteArray* out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return Inflated::NotZlib;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = static_cast<uInt>(stream.size());
    char block[64 * 1024];
    int result = Z_OK;
    Inflated outcome = Inflated::Whole;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(block);
        z.avail_out = sizeof block;
        result = ::inflate(&z, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof block) - z.avail_out;
        if (out->size() + produced > MaximumInflatedBytes) {
            outcome = Inflated::TooLarge;
            break;
        }
        out->append(block, produced);
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            break; // the stream ends early
    }
    inflateEnd(&z);
    if (outcome == Inflated::Whole && result != Z_STREAM_END)
        outcome = Inflated::NotZlib;
    if (outcome != Inflated::Whole)
        out->clear();
    return outcome;
}

QString newReference()
{
    return QStringLiteral("S%1")
        .arg(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 12, 16, QLatin1Char('0'))
        .toUpper();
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
        return ServiceReply::error(400, ServiceCode::InvalidRequest,
                                   QStringLiteral("A multipart/form-data body is expected"));
    const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(*request.body, *boundary);
    if (!parts)
        return ServiceReply::error(400, ServiceCode::InvalidRequest,
                                   QStringLiteral("The multipart body is not well formed"));
    for (const MultipartForm::Part& part : *parts) {
        if (part.name != "myfile" || part.fileName.isEmpty())
            return ServiceReply::error(400, ServiceCode::InvalidRequest,
                                       QStringLiteral("Only \"myfile\" file parts are accepted"));
    }

    // Inflated before anything is stored, so that a refused upload leaves nothing.
    QList<QByteArray> contents;
    QList<std::optional<QByteArray>> inflated;
    for (const MultipartForm::Part& part : *parts) {
        contents.append(MultipartForm::content(*request.body, part));
        std::optional<QByteArray> content;
        if (part.fileName.endsWith(".zip")) {
            QByteArray bytes;
            const Inflated outcome = inflate(contents.constLast(), &bytes);
            if (outcome == Inflated::TooLarge)
                return ServiceReply::error(413, ServiceCode::InvalidRequest,
                                           QStringLiteral("\"%1\" inflates to more than %2 bytes")
                                               .arg(QString::fromUtf8(part.fileName))
                                               .arg(MaximumInflatedBytes));
            if (outcome == Inflated::Whole)
                content = bytes;
        }
        inflated.append(content);
    }

    const QString reference = newReference();
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    const bool stored = context.database.transaction([&] {
        int position = 0;
        for (const MultipartForm::Part& part : *parts) {
            const std::optional<QByteArray>& content = inflated.at(position);
            const QByteArray& bytes = contents.at(position);
            const bool archive = part.fileName.endsWith(".zip");
            Database::Statement insert(
                context.database, "INSERT INTO support_uploads (reference, position, field, file_name, content_type, "
                                  "size, sha256, inflated_size, inflated_sha256, created_at) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, reference)
                .bind(2, position++)
                .bind(3, QString::fromUtf8(part.name))
                .bind(4, QString::fromUtf8(part.fileName))
                .bind(5, QString::fromUtf8(part.contentType))
                .bind(6, qint64(bytes.size()))
                .bind(7, sha256(bytes))
                .bind(8, archive ? QVariant(content ? qint64(content->size()) : qint64(-1)) : QVariant())
                .bind(9, content ? QVariant(sha256(*content)) : QVariant())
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
