#pragma once

#include "api/APISession.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class DateManager;

// Hands the report of one campaign to the service's statistics report endpoint, which
// renders it as a PDF document (kept in the report file of the temporary folder) or
// e-mails it, as the report's "kind" says; and uploads a custom logo for the report to
// the account's image library.
//
// Requests go to the front API base (the service address; the "QVApiURL" override of
// the main API does not apply). They carry the session's token and license key: no
// header is ever logged. Outcomes are delivered on the main thread.
class StatExportEmailPdfManager
{
public:
    using Done = std::function<void()>;
    using UploadDone = std::function<void(bool uploaded)>;

    // The account the reports are made for.
    struct Account
    {
        // Its identifiers and credentials, read at each request.
        std::function<APISessionFacts()> facts;
        // Dates in the user's time zone; UTC without one.
        std::shared_ptr<DateManager> clock;
    };
    explicit StatExportEmailPdfManager(Account account = {});

    // A logo upload, built before it is sent.
    struct LogoUpload
    {
        // "logo_<yyyyMMdd_HHmmss UTC>_<short identifier>.jpeg"
        QString fileName;
        // The form name of the image part.
        QString partId;
        QByteArray boundary;
        QByteArray body;
        // "http://<default image domain>/<account>/images/<file name>"
        QString address;
    };

    // The front API base address.
    static QString frontAPIBaseURL();
    // Where a downloaded report is kept: the file named by the localized
    // "UcStatExportEmailPdf_ExportPdfFileName" in the temporary folder.
    static QString reportFilePath();

    // POST users/stats/report of {"accountid", "userid", "report"}, in the interface's
    // language ("Accept-Language"). The answer's body,
    // whatever its status, replaces the report file. success once the service accepted
    // the report (status 200–299) and its answer is stored; failure otherwise, the
    // detail in the log. The e-mail flag changes nothing: the report names its kind.
    // Returns at once; always true.
    bool exportDictionary(const QJsonObject& report, bool byEmail, Done success, Done failure) const;

    // Starts the upload of the logo (its JPEG bytes) and returns the address the
    // report refers to it by. `finished` tells whether the service stored it: a report
    // must not go out with the address of a logo that failed.
    QString postImage(const QByteArray& jpeg, UploadDone finished) const;

    // The upload of a logo at a given time, for the account.
    static LogoUpload logoUpload(const APISessionFacts& account, const DateManager* clock, const QByteArray& jpeg,
                                 const QDateTime& now);

private:
    APISessionFacts facts() const;

    Account m_account;
};
