#include "StatExportEmailPdfManager.h"

#include "api/APIClient.h"
#include "api/APIHeaders.h"
#include "api/APIHttpClient.h"
#include "core/AtomicFile.h"
#include "core/DateFormatter.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTimeZone>

namespace {

const QString ReportPath = QStringLiteral("users/stats/report");
const QString ImagesPath = QStringLiteral("images/images/");
// A report of many pages of charts; beyond this it is not a report.
constexpr qint64 ReportAnswerLimit = 256 * 1024 * 1024;

// The session headers of both requests, in the order the service documents them;
// Qt adds "Accept-Encoding: gzip, deflate" itself and decodes such answers.
QNetworkRequest sessionRequest(const APISessionFacts& facts, const QUrl& url, const QByteArray& contentType)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(APIHttpClient::DefaultTimeoutMs);
    request.setRawHeader("Content-Type", contentType);
    request.setRawHeader("token", facts.token.toUtf8());
    request.setRawHeader("accountId", facts.accountID.toUtf8());
    request.setRawHeader("licenseId", facts.licenseID.toUtf8());
    request.setRawHeader("licenseKey", facts.licenseKey.toUtf8());
    request.setRawHeader("Authorization", APIHeaders::authorization());
    return request;
}

// "[aid:<account>-uid:<login>]": identifies the session in the log (no secret).
QString logPrefix(const APISessionFacts& facts)
{
    return QStringLiteral("[aid:%1-uid:%2]").arg(facts.accountID, facts.loginID);
}

QString logoTime(const DateManager* clock, const QDateTime& now)
{
    if (clock)
        return DateManager::dateStringFromDate(now, clock->formatterExportStatLogo());
    return now.toUTC().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace

StatExportEmailPdfManager::StatExportEmailPdfManager(Account account)
    : m_account(std::move(account))
{
}

APISessionFacts StatExportEmailPdfManager::facts() const
{
    return m_account.facts ? m_account.facts() : APISessionFacts{};
}

QString StatExportEmailPdfManager::frontAPIBaseURL()
{
    return APIClient::serviceBaseURL();
}

QString StatExportEmailPdfManager::reportFilePath()
{
    // A name from the strings table never leaves the temporary folder.
    QString name = QFileInfo(Strings::text(QStringLiteral("UcStatExportEmailPdf_ExportPdfFileName"))).fileName();
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("Report.pdf");
    return QDir(FileSystem::tempDirectory()).filePath(name);
}

bool StatExportEmailPdfManager::exportDictionary(const QJsonObject& report, bool byEmail, Done success,
                                                 Done failure) const
{
    Q_UNUSED(byEmail)
    const APISessionFacts facts = this->facts();
    const QJsonObject body{{QStringLiteral("accountid"), facts.accountID},
                           {QStringLiteral("userid"), facts.loginID},
                           {QStringLiteral("report"), report}};
    const APIHttpClient client(frontAPIBaseURL());
    Error error;
    const std::optional<QUrl> url = client.urlForPath(ReportPath, &error);
    const QString path = reportFilePath();
    const QString prefix = logPrefix(facts);
    auto fail = [prefix, failure](const QString& why) {
        QV_LOG_ERROR("%1 Error during download report -> %2", prefix, why);
        if (failure)
            failure();
    };
    if (!url) {
        fail(error.description());
        return true;
    }
    APIHttpClient::Request request{"POST", sessionRequest(facts, *url, "application/json"),
                                   QJsonDocument(body).toJson(QJsonDocument::Compact)};
    // The service writes the document's words, numbers and dates in the language asked.
    request.request.setRawHeader("Accept-Language", Strings::language().toUtf8());
    // The answer lands in the report file, whatever its status: a report is written there
    // as it arrives, a refusal's text once it came.
    auto store = [path](const QByteArray& answer, QString* why) { return AtomicFile::write(path, answer, why); };
    QV_LOG_INFO("%1 Report download started to %2", prefix, path);
    client.enqueue(
        request,
        [prefix, path, success](const APIOperation&, const QByteArray&) {
            QV_LOG_INFO("%1 Report downloaded successfully to %2", prefix, path);
            if (success)
                success();
        },
        [store, fail](const APIOperation& operation, const Error& failed) {
            QString ignored;
            if (operation.hasAnswer() && !operation.body.isEmpty())
                store(operation.body, &ignored);
            fail(failed.description());
        },
        NetworkQueue::Answer{ReportAnswerLimit, path});
    return true;
}

StatExportEmailPdfManager::LogoUpload StatExportEmailPdfManager::logoUpload(const APISessionFacts& facts,
                                                                            const DateManager* clock,
                                                                            const QByteArray& jpeg,
                                                                            const QDateTime& now)
{
    LogoUpload upload;
    upload.boundary = "----=_Part_0_" + UUIDShort::UUIDShortString().toLatin1();
    upload.fileName = QStringLiteral("logo_%1_%2.jpeg").arg(logoTime(clock, now), UUIDShort::UUIDShortString());
    upload.partId = UUIDShort::UUIDShortString();
    const QJsonArray files{QJsonObject{{QStringLiteral("category"), QStringLiteral("images")},
                                       {QStringLiteral("id"), upload.fileName},
                                       {QStringLiteral("partId"), upload.partId}}};
    upload.body = "\r\n--" + upload.boundary + "\r\n";
    upload.body += "Content-Disposition: form-data; name=\"files\"; filename=\"files\"\r\n\r\n";
    upload.body += QJsonDocument(files).toJson(QJsonDocument::Compact);
    upload.body += "\r\n--" + upload.boundary + "\r\n";
    upload.body +=
        "Content-Disposition: form-data; name=\"" + upload.partId.toUtf8() + "\"; filename=\"ExportLogo.jpeg\"\r\n\r\n";
    upload.body += jpeg;
    upload.body += "\r\n--" + upload.boundary + "--\r\n";
    upload.address =
        QStringLiteral("http://%1/%2/images/%3").arg(facts.defaultImageDomain, facts.accountID, upload.fileName);
    return upload;
}

QString StatExportEmailPdfManager::postImage(const QByteArray& jpeg, UploadDone finished) const
{
    const APISessionFacts facts = this->facts();
    const LogoUpload upload = logoUpload(facts, m_account.clock.get(), jpeg, QDateTime::currentDateTimeUtc());
    const APIHttpClient client(frontAPIBaseURL());
    Error error;
    const std::optional<QUrl> url = client.urlForPath(ImagesPath, &error);
    auto fail = [finished](const QString& why, const QByteArray& answer) {
        QV_LOG_ERROR("FAIL upload image for pdf report \nERROR : %1\nRESPONSE = %2)", why, QString::fromUtf8(answer));
        if (finished)
            finished(false);
    };
    if (!url) {
        fail(error.description(), {});
        return upload.address;
    }
    APIHttpClient::Request request{
        "POST", sessionRequest(facts, *url, "multipart/form-data; boundary=\"" + upload.boundary + "\""), upload.body};
    request.request.setTransferTimeout(APIHttpClient::MultipartTimeoutMs);
    client.enqueue(
        request,
        [finished](const APIOperation&, const QByteArray&) {
            QV_LOG_VERBOSE("Image for pdf report post with success");
            if (finished)
                finished(true);
        },
        [fail](const APIOperation& operation, const Error& failed) { fail(failed.description(), operation.body); });
    return upload.address;
}
