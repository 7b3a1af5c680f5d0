#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The support ticket: an upload of the day's log and a screenshot to the service,
// then the address of the support site's ticket form, pre-filled with the upload's
// reference and the user's identifiers.
//
// The form address never carries the session token: it is opened in the web
// browser, whose history, address bar and referrers would show it.
class APIClientSupport
{
public:
    // User default holding the address of the support site's ticket form; by default
    // "support/autoTicketCreation.asp" below the service base.
    static inline const QString SupportURLKey = QStringLiteral("QVSupportURL");
    static QString supportPageURL();

    using TextCallback = std::function<void(const QString& text)>;

    // POST "support/upload" (multipart/form-data, Basic authorization only, 60 s): the
    // screenshot, when given, as "myfile" "Support.jpg" (image/jpeg; the caller
    // encodes it, e.g. ImageData::JPEGdata of the window capture), then the log, when
    // a path is given, as "myfile" "<log name without extension>.zip"
    // (application/zip): the most recent part of the log as one zlib stream. The
    // success callback receives the answer's text, the failure callback the answer's
    // text (null without an answer). Callbacks run on the main thread.
    static void preuploadTicketDataWithLogs(const std::optional<QString>& logPath,
                                            const std::optional<QByteArray>& screenshotJPEG, TextCallback success,
                                            TextCallback failure);

    // Uploads, then answers the ticket form address with "lng", "soft", "data" (the
    // upload's answer, when not empty), "winver", "lid" and "aid" (each when given).
    // The failure callback receives the upload's answer text.
    static void createAutoTicketWithLogs(const std::optional<QString>& logPath,
                                         const std::optional<QByteArray>& captureJPEG,
                                         const std::optional<QString>& accountId,
                                         const std::optional<QString>& licenseId, TextCallback success,
                                         TextCallback failure);

    // The ticket form address for an upload answer.
    static QString ticketURL(const QString& uploadAnswer, const std::optional<QString>& accountId,
                             const std::optional<QString>& licenseId);
};
