#include "ReportRoutes.h"

#include "db/Database.h"
#include "model/SessionAccount.h"
#include "pdf/ReportPdf.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"
#include "server/WorkerPool.h"
#include "support/MultipartForm.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace ReportRoutes {
namespace {

const char* const Tables = R"sql(
    CREATE TABLE IF NOT EXISTS report_requests (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        account_id TEXT NOT NULL,
        user_id TEXT NOT NULL,
        kind TEXT NOT NULL,
        report TEXT NOT NULL,
        logo_found INTEGER NOT NULL,
        pdf_size INTEGER,
        created_at TEXT NOT NULL
    );
    CREATE TABLE IF NOT EXISTS report_images (
        account_id TEXT NOT NULL,
        file_name TEXT NOT NULL,
        part_id TEXT NOT NULL,
        content TEXT NOT NULL,
        created_at TEXT NOT NULL,
        PRIMARY KEY (account_id, file_name)
    );
    CREATE TABLE IF NOT EXISTS standin_failures (
        kind TEXT PRIMARY KEY,
        remaining INTEGER NOT NULL
    ))sql";

// The names the application gives its report logos; nothing else is stored.
const QRegularExpression LogoName(
    QRegularExpression::anchoredPattern(QStringLiteral("logo_[0-9]{8}_[0-9]{6}_[A-Za-z0-9_-]{22}\\.jpeg")));

// Takes one scripted failure of the kind, when any is left.
bool consumeFailure(ServiceContext& context, const QString& kind)
{
    Database::Statement take(context.database,
                             "UPDATE standin_failures SET remaining = remaining - 1 WHERE kind = ? AND remaining > 0");
    take.bind(1, kind);
    if (!take.run())
        return false;
    Database::Statement changed(context.database, "SELECT changes()");
    return changed.next() && changed.integer(0) > 0;
}

// The stored logo of the account, decoded; empty when there is none.
QByteArray storedImage(ServiceContext& context, const QString& accountId, const QString& fileName)
{
    Database::Statement select(context.database,
                               "SELECT content FROM report_images WHERE account_id = ? AND file_name = ?");
    select.bind(1, accountId).bind(2, fileName);
    return select.next() ? QByteArray::fromBase64(select.text(0).toLatin1()) : QByteArray();
}

// The logo of the reports whose person kept the default one.
QByteArray defaultLogo()
{
    QFile file(QStringLiteral(":/service-report/logoExportStatTarvonel.png"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The image a report refers to: the default logo when a logo is asked without an
// address (the application uploads only a logo of the person's own), else the last
// segment of "report_logo_data", when the address names the account's library
// ("/<account>/images/<name>").
QByteArray reportLogo(ServiceContext& context, const QString& accountId, const QJsonObject& report)
{
    if (report.value(QStringLiteral("report_logo")).toString() != u"True")
        return {};
    if (report.value(QStringLiteral("report_logo_data")).toString().isEmpty())
        return defaultLogo();
    const QStringList segments =
        QUrl(report.value(QStringLiteral("report_logo_data")).toString()).path().split(u'/', Qt::SkipEmptyParts);
    if (segments.size() != 3 || segments.at(0) != accountId || segments.at(1) != u"images")
        return {};
    return storedImage(context, accountId, segments.at(2));
}

bool record(ServiceContext& context, const QString& accountId, const QString& userId, const QString& kind,
            const QJsonObject& report, bool logoFound, const std::optional<qint64>& pdfSize)
{
    Database::Statement insert(context.database,
                               "INSERT INTO report_requests (account_id, user_id, kind, report, logo_found, pdf_size, "
                               "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, accountId)
        .bind(2, userId)
        .bind(3, kind)
        .bind(4, QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact)))
        .bind(5, logoFound)
        .bind(6, pdfSize ? QVariant(*pdfSize) : QVariant())
        .bind(7, ServiceValues::now());
    return insert.run();
}

// The first language the request accepts ("fr" of "fr-FR, en;q=0.8"); English without one.
QString requestLanguage(const ServiceRequest& request)
{
    const QString accepted = QString::fromLatin1(request.header("Accept-Language"));
    const QString first = accepted.section(u',', 0, 0).section(u';', 0, 0).trimmed();
    return first.isEmpty() ? QStringLiteral("en") : first;
}

ServiceReply invalid(const QString& message)
{
    return ServiceReply::error(400, ServiceCode::InvalidRequest, message);
}

} // namespace

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    context.database.exec(Tables);
    using Method = QHttpServerRequest::Method;
    server.addDeferredRoute(
        Method::Post, QStringLiteral("/users/stats/report"),
        [&context](const ServiceRequest& request, ReplySink reply) { report(request, context, std::move(reply)); });
    server.addRoute(Method::Post, QStringLiteral("/images/images/"),
                    [&context](const ServiceRequest& request) { return uploadImage(request, context); });
    server.addRoute(Method::Get, QStringLiteral("/*/images/*"),
                    [&context](const ServiceRequest& request) { return image(request, context); });
    server.addRoute(Method::Post, QStringLiteral("/standin/failures/*"),
                    [&context](const ServiceRequest& request) { return scriptFailures(request, context); });
}

void report(const ServiceRequest& request, ServiceContext& context, ReplySink reply)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return reply(ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session")));
    const std::optional<QJsonObject> body = request.jsonObject();
    if (!body || !body->value(QStringLiteral("report")).isObject())
        return reply(invalid(QStringLiteral("A JSON object with a \"report\" object is expected")));
    if (body->value(QStringLiteral("accountid")).toString() != account->id)
        return reply(invalid(QStringLiteral("\"accountid\" is not the session's account")));
    const QString userId = body->value(QStringLiteral("userid")).toString();
    const QJsonObject report = body->value(QStringLiteral("report")).toObject();
    const QString kind = report.value(QStringLiteral("kind")).toString();
    if (kind != u"PDF" && kind != u"EMAIL")
        return reply(invalid(QStringLiteral("\"kind\" is \"PDF\" or \"EMAIL\"")));
    if (kind == u"PDF" && !ReportPdf::withinRowCap(report))
        return reply(invalid(QStringLiteral("The report has more than %1 figures").arg(ReportPdf::MaximumRows)));
    if (consumeFailure(context, QStringLiteral("report")))
        return reply(
            ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("The report could not be made")));

    const QByteArray logo = reportLogo(context, account->id, report);
    const QString accountId = account->id;
    const QString language = requestLanguage(request);
    if (kind == u"EMAIL") {
        if (report.value(QStringLiteral("email_recipient_emailadr")).toString().isEmpty())
            return reply(invalid(QStringLiteral("An e-mailed report needs \"email_recipient_emailadr\"")));
        if (!record(context, accountId, userId, kind, report, !logo.isEmpty(), std::nullopt))
            return reply(
                ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the report")));
        return reply(ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}}));
    }
    WorkerPool::run(context.serverThread, [=, &context]() -> WorkerPool::Continuation {
        QString error;
        const std::optional<QByteArray> pdf = ReportPdf::render(report, logo, language, &error);
        // Recorded and answered on the server's thread, which alone uses the database.
        return [=, &context] {
            if (!pdf)
                return reply(ServiceReply::error(503, ServiceCode::ServerError, error));
            if (!record(context, accountId, userId, kind, report, !logo.isEmpty(), pdf->size()))
                return reply(
                    ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot record the report")));
            reply(ServiceReply::bytes(*pdf, "application/pdf"));
        };
    });
}

ServiceReply uploadImage(const ServiceRequest& request, ServiceContext& context)
{
    const std::optional<AccountRow> account = sessionAccount(request, context.database);
    if (!account)
        return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
    const std::optional<QByteArray> boundary = MultipartForm::boundaryOf(request.header("Content-Type"));
    if (!boundary)
        return invalid(QStringLiteral("A multipart/form-data body is expected"));
    const std::optional<QList<MultipartForm::Part>> parts = MultipartForm::parse(*request.body, *boundary);
    if (!parts || parts->size() != 2)
        return invalid(QStringLiteral("Two parts are expected: \"files\" and the image"));
    const MultipartForm::Part& files = parts->at(0);
    const MultipartForm::Part& picture = parts->at(1);
    const QJsonArray entries = QJsonDocument::fromJson(MultipartForm::content(*request.body, files)).array();
    if (files.name != "files" || files.fileName != "files" || entries.size() != 1)
        return invalid(QStringLiteral("The first part is \"files\", a JSON array of one entry"));
    const QJsonObject entry = entries.at(0).toObject();
    const QString fileName = entry.value(QStringLiteral("id")).toString();
    const QString partId = entry.value(QStringLiteral("partId")).toString();
    if (entry.value(QStringLiteral("category")).toString() != u"images" || !LogoName.match(fileName).hasMatch() ||
        partId.isEmpty())
        return invalid(QStringLiteral("The entry needs \"category\" \"images\", a logo \"id\" and a \"partId\""));
    if (picture.name != partId.toUtf8() || picture.fileName != "ExportLogo.jpeg")
        return invalid(QStringLiteral("The image part is named after \"partId\", file name \"ExportLogo.jpeg\""));
    const QByteArray pictureContent = MultipartForm::content(*request.body, picture);
    if (!pictureContent.startsWith("\xFF\xD8\xFF"))
        return invalid(QStringLiteral("The image is not a JPEG"));
    if (consumeFailure(context, QStringLiteral("image")))
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("The image could not be stored"));

    Database::Statement insert(context.database,
                               "INSERT OR REPLACE INTO report_images (account_id, file_name, part_id, content, "
                               "created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, account->id)
        .bind(2, fileName)
        .bind(3, partId)
        .bind(4, QString::fromLatin1(pictureContent.toBase64()))
        .bind(5, ServiceValues::now());
    if (!insert.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot store the image"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

ServiceReply image(const ServiceRequest& request, ServiceContext& context)
{
    const QString accountId = request.arguments.value(0);
    const QString fileName = request.arguments.value(1);
    const QByteArray bytes = ServiceValues::isIdentifier(accountId) && LogoName.match(fileName).hasMatch()
                                 ? storedImage(context, accountId, fileName)
                                 : QByteArray();
    if (bytes.isEmpty())
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such image"));
    return ServiceReply::bytes(bytes, "image/jpeg");
}

ServiceReply scriptFailures(const ServiceRequest& request, ServiceContext& context)
{
    const QString kind = request.arguments.value(0);
    if (kind != u"report" && kind != u"image")
        return invalid(QStringLiteral("Failures are scripted for \"report\" or \"image\""));
    const int count = request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("count")).toInt();
    Database::Statement upsert(context.database,
                               "INSERT OR REPLACE INTO standin_failures (kind, remaining) VALUES (?, ?)");
    upsert.bind(1, kind).bind(2, count);
    if (!upsert.run())
        return ServiceReply::error(500, ServiceCode::ServerError, QStringLiteral("Cannot script the failures"));
    return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
}

} // namespace ReportRoutes
