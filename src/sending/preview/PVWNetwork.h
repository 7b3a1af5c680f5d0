#pragma once

#include "PVWNetworkDelegate.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct APIOperation;

// The client of the inbox-preview service, reached through the vendor's front API with
// the service account (user defaults, with defaults of their own; the password is never
// logged). A run signs in for a token, reads the service account's identifier, finds or
// makes the local account's folder, reads the capture types, finds or makes the
// campaign's test, makes a version of it (a capture request) and checks the version
// until every capture is final; the captures are then downloaded from the front API.
//
// Each request starts on the main thread and reports to the delegate there, once: its
// step's success, or its step's failure for a transport failure, an HTTP status that is
// not a success, an empty answer or an answer of the wrong kind (the folder lookup
// alone answers nothing for a non-empty answer that is not an object). Redirections
// are followed only for the sign-in's answer, which is read, never followed.
class PVWNetwork
{
public:
    // The codes of the requests.
    enum ServiceType
    {
        ProvideToken = 0,
        ProvideAccountID = 1,
        RetrieveFolder = 2,
        CreateFolder = 3,
        ListTest = 4,
        CreateTest = 5,
        CreateVersion = 6,
        RetrieveCaptureTypes = 7,
        CheckVersion = 9
    };

    inline static const QString UserNameKey = QStringLiteral("QVPreviewServiceUser");
    inline static const QString PasswordKey = QStringLiteral("QVPreviewServicePassword");
    inline static const QString DefaultUserName = QStringLiteral("previews@tarvonel.example");
    inline static const QString DefaultPassword = QStringLiteral("Rv8sTq4mZ");
    inline static const QByteArray RememberMeCookie = QByteArrayLiteral("SPRING_SECURITY_REMEMBER_ME_COOKIE");

    explicit PVWNetwork(std::weak_ptr<PVWNetworkDelegate> delegate);

    // The base of every request: the front API base followed by "pvw/external/".
    static QString APIaddress();
    // The download address of a capture; none for a name that is not a plain file name.
    static QString photoUrlForFilename(const QString& fileName);
    // <preview temporary folder>/<account>/<campaign>, created; empty when an identifier
    // is not a plain name.
    static QString pathForCampaignId(const QString& accountId, const QString& campaignId);
    // The folder of one preview run; empty as above.
    static QString pathForCampaignIdAndSendPreviewId(const QString& accountId, const QString& campaignId,
                                                     const QString& sendPreviewId);
    // The full-size capture and its thumbnail ("thumbnail-<name>") in a run's folder;
    // empty when the name is not a plain file name (no "/", "\", "..", NUL...).
    static QString capturePath(const QString& accountId, const QString& campaignId, const QString& sendPreviewId,
                               const QString& fileName);
    static QString thumbnailPath(const QString& accountId, const QString& campaignId, const QString& sendPreviewId,
                                 const QString& fileName);
    // Letters, digits, "-", "_" and "." (not first, never two in a row), at most 200.
    static bool isPlainFileName(const QString& fileName);
    // The language segment of the capture-type address for an interface language code:
    // "us" for en, de, pt and zh-hans (any case), else the code as it is.
    static QString languageSegment(const QString& languageCode);
    // The version object sent for these capture-type identifiers.
    static QJsonDocument versionBody(const QStringList& captureTypeIds);
    // The token in a sign-in answer's "Set-Cookie" header; empty when it holds none.
    static QString tokenOfSetCookie(const QByteArray& setCookie);
    // Downloads a capture from its address (photoUrlForFilename). `done` runs on the
    // network thread with the answer, at once (no answer) for a name that is not a plain
    // file name: a caller hands the bytes to its own workers.
    static void downloadCapture(const QString& fileName, std::function<void(const APIOperation&)> done);

    void provideToken();
    void provideAccountIDWithToken(const QString& token);
    void retriveCatureTypesWithToken(const QString& token, const QString& accountId);
    void retrieveFolderWithToken(const QString& token, const QString& accountId, const QString& name);
    void createFolderWithToken(const QString& token, const QString& accountId, const QString& name);
    void listTestWithToken(const QString& token, const QString& accountId, const QString& folderId);
    void createTestWithToken(const QString& token, const QString& accountId, const QString& folderId,
                             const QString& testName);
    void createVersionWithToken(const QString& token, const QString& accountId, const QString& folderId,
                                const QString& testId, const QStringList& captureTypeIds);
    void checkVersionWithToken(const QString& token, const QString& accountId, const QString& versionId);

    ServiceType serviceType() const { return m_serviceType; }
    int sendCredits() const { return m_sendCredits; }

private:
    struct Header
    {
        QByteArray name;
        QByteArray value;
    };
    void start(ServiceType type, const QByteArray& method, const QString& path, const QList<Header>& headers,
               const QByteArray& body = {});
    // Reports the end of the request of `type`.
    void finished(ServiceType type, const APIOperation& operation, const QByteArray& setCookie);
    void fail(ServiceType type);

    std::weak_ptr<PVWNetworkDelegate> m_delegate;
    ServiceType m_serviceType = ProvideToken;
    int m_sendCredits = 0;
    // Answers to a request that is no longer the last one started are dropped.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};
