/*
 * Prepares a support ticket in two stages: it uploads the log and a screenshot, then builds the
 * address of the support page with the server's answer to that upload in its query.
 * createAutoTicketWithLogs() chains the two, and its success callback receives the finished URL.
 * Work and callbacks outlive the call that started them, so the lambdas hold copies of what they
 * need.
 */
#include "APIClientSupport.h"

#include "SupportLogExcerpt.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/MultipartFormData.h"
#include "core/Dispatch.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "core/UserDefaults.h"
#include "core/VersionOSX.h"

#include <QFileInfo>

namespace {

// Gives a null string, not just an empty one, when the server did not answer; the failure log
// below relies on that to print "(null)".
QString answerText(const APIOperation& operation)
{
    return operation.hasAnswer() ? QString::fromUtf8(operation.body) : QString();
}

} // namespace

QString APIClientSupport::supportPageURL()
{
    // A configured address replaces the default entirely. The default path is appended without a
    // slash, so the base URL has to end with one.
    const QString configured = UserDefaults::value(SupportURLKey).toString();
    if (!configured.isEmpty())
        return configured;
    return APIClient::serviceBaseURL() + QStringLiteral("support/autoTicketCreation.asp");
}

// Either attachment may be left out, and with neither the upload request is still sent. The call
// returns before the outcome is known, which arrives through one of the two callbacks; each may be
// empty.
void APIClientSupport::preuploadTicketDataWithLogs(const std::optional<QString>& logPath,
                                                   const std::optional<QByteArray>& screenshotJPEG,
                                                   TextCallback success, TextCallback failure)
{
    // Reading and compressing the log takes a moment: never on the caller's thread.
    runInBackground([logPath, screenshotJPEG, success = std::move(success), failure = std::move(failure)] {
        MultipartFormData form;
        if (screenshotJPEG) {
            QV_LOG_DEBUG("screen");
            form.addFile(QStringLiteral("myfile"), QStringLiteral("Support.jpg"), "image/jpeg", *screenshotJPEG);
        }
        if (logPath) {
            const SupportLogExcerpt::Excerpt excerpt = SupportLogExcerpt::compressedTail(*logPath);
            QV_LOG_DEBUG("logs - %1", excerpt.sentBytes);
            // Both files go under the field "myfile" and differ by file name. completeBaseName()
            // drops just the last suffix, so "app.1.log" is sent as "app.1.zip".
            form.addFile(QStringLiteral("myfile"), QFileInfo(*logPath).completeBaseName() + QStringLiteral(".zip"),
                         "application/zip", excerpt.compressed);
        }

        const APIHttpClient client(APIClient::serviceBaseURL());
        APIHttpClient::Request request = client.gzipRequestWitPath(QStringLiteral("support/upload"), std::nullopt);
        // The content type names the boundary that separates the parts of the body, so header and
        // body must come from the same form, after the files have been added.
        request.request.setRawHeader("Content-Type", form.contentType());
        request.body = form.body();
        // The callbacks are captured by value, as this background function may have ended by the
        // time the answer comes.
        client.enqueue(
            request,
            [success](const APIOperation& operation, const QByteArray&) {
                QV_LOG_DEBUG("preuploadTicketData success");
                if (success)
                    success(answerText(operation));
            },
            [failure](const APIOperation& operation, const Error&) {
                const QString text = answerText(operation);
                QV_LOG_ERROR("preuploadTicketData => failure response = %1",
                             text.isNull() ? QStringLiteral("(null)") : text);
                if (failure)
                    failure(text);
            });
    });
}

// Optional values are left out of the query when absent. With the answer "42", license "L1" and no
// account, the parameters gain data=42 and lid=L1 but no aid.
QString APIClientSupport::ticketURL(const QString& uploadAnswer, const std::optional<QString>& accountId,
                                    const std::optional<QString>& licenseId)
{
    QVariantMap parameters{
        {QStringLiteral("lng"), APIClient::language()},
        {QStringLiteral("soft"), APIClient::soft()},
        {QStringLiteral("winver"), VersionOSX::versionNumber()},
    };
    if (!uploadAnswer.isEmpty())
        parameters.insert(QStringLiteral("data"), uploadAnswer);
    if (licenseId)
        parameters.insert(QStringLiteral("lid"), *licenseId);
    if (accountId)
        parameters.insert(QStringLiteral("aid"), *accountId);
    return Functions::addQueryStringToUrlString(supportPageURL(), parameters);
}

void APIClientSupport::createAutoTicketWithLogs(const std::optional<QString>& logPath,
                                                const std::optional<QByteArray>& captureJPEG,
                                                const std::optional<QString>& accountId,
                                                const std::optional<QString>& licenseId, TextCallback success,
                                                TextCallback failure)
{
    QV_LOG_DEBUG("logs length = %1", logPath ? logPath->size() : 0);
    // The ticket URL needs the upload's answer, so it is built inside the success callback. A
    // failed upload yields no URL: the failure callback gets the server's text, or a null string
    // when there was no answer.
    preuploadTicketDataWithLogs(
        logPath, captureJPEG,
        [accountId, licenseId, success](const QString& answer) {
            const QString url = ticketURL(answer, accountId, licenseId);
            QV_LOG_DEBUG("url = %1", url);
            if (success)
                success(url);
        },
        [failure](const QString& answer) {
            QV_LOG_DEBUG("failure %1", answer);
            if (failure)
                failure(answer);
        });
}
