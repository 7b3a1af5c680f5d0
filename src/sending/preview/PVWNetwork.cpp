#include "PVWNetwork.h"

#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "api/NetworkQueue.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "core/LogSecrets.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

const char* startLine(PVWNetwork::ServiceType type)
{
    switch (type) {
    case PVWNetwork::ProvideToken:
        return "provideToken BEGIN";
    case PVWNetwork::ProvideAccountID:
        return "provideAccountID BEGIN";
    case PVWNetwork::RetrieveFolder:
        return "retrieveFolder BEGIN";
    case PVWNetwork::CreateFolder:
        return "createFolder BEGIN";
    case PVWNetwork::ListTest:
        return "listTest BEGIN";
    case PVWNetwork::CreateTest:
        return "createTest BEGIN";
    case PVWNetwork::CreateVersion:
        return "createVersion BEGIN";
    case PVWNetwork::RetrieveCaptureTypes:
        return "retriveCatureTypes BEGIN";
    case PVWNetwork::CheckVersion:
        return "checkVersion BEGIN";
    }
    return "";
}

QString serviceUserName()
{
    return UserDefaults::value(PVWNetwork::UserNameKey, PVWNetwork::DefaultUserName).toString();
}

QString servicePassword()
{
    return UserDefaults::value(PVWNetwork::PasswordKey, PVWNetwork::DefaultPassword).toString();
}

// The address of a path below the front API's base.
QString frontAPIAddress(const QString& path)
{
    QString base = APIClient::serviceBaseURL();
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + path;
}

// An identifier's decimal text, whether the service wrote it as a number or a text.
QString idText(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

// A path piece the service or the user gave: percent-encoded, so that it stays one piece.
QString piece(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

PVWNetwork::PVWNetwork(std::weak_ptr<PVWNetworkDelegate> delegate)
    : m_delegate(std::move(delegate))
{
}

QString PVWNetwork::APIaddress()
{
    return frontAPIAddress(QStringLiteral("pvw/external/"));
}

QString PVWNetwork::photoUrlForFilename(const QString& fileName)
{
    if (!isPlainFileName(fileName))
        return {};
    return frontAPIAddress(QStringLiteral("pvw/captures/") + fileName);
}

bool PVWNetwork::isPlainFileName(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.size() > 200 || fileName.startsWith(u'.') || fileName.contains(u".."))
        return false;
    for (const QChar c : fileName) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'-' || u == u'_' || u == u'.';
        if (!plain)
            return false;
    }
    return true;
}

QString PVWNetwork::pathForCampaignId(const QString& accountId, const QString& campaignId)
{
    if (!FilePath::isSafeComponent(accountId) || !FilePath::isSafeComponent(campaignId))
        return {};
    const QString path = FilePath::join(FileSystem::get_temp_PVW_path(), accountId, campaignId);
    FilePath::makePath(path);
    return path;
}

QString PVWNetwork::pathForCampaignIdAndSendPreviewId(const QString& accountId, const QString& campaignId,
                                                      const QString& sendPreviewId)
{
    const QString campaign = pathForCampaignId(accountId, campaignId);
    if (campaign.isEmpty() || !FilePath::isSafeComponent(sendPreviewId))
        return {};
    return FilePath::join(campaign, sendPreviewId);
}

QString PVWNetwork::capturePath(const QString& accountId, const QString& campaignId, const QString& sendPreviewId,
                                const QString& fileName)
{
    const QString run = pathForCampaignIdAndSendPreviewId(accountId, campaignId, sendPreviewId);
    if (run.isEmpty() || !isPlainFileName(fileName))
        return {};
    return FilePath::join(run, fileName);
}

QString PVWNetwork::thumbnailPath(const QString& accountId, const QString& campaignId, const QString& sendPreviewId,
                                  const QString& fileName)
{
    const QString run = pathForCampaignIdAndSendPreviewId(accountId, campaignId, sendPreviewId);
    if (run.isEmpty() || !isPlainFileName(fileName))
        return {};
    return FilePath::join(run, QStringLiteral("thumbnail-%1").arg(fileName));
}

QString PVWNetwork::languageSegment(const QString& languageCode)
{
    const QString lower = languageCode.toLower();
    if (lower == u"en" || lower == u"de" || lower == u"pt" || lower == u"zh-hans")
        return QStringLiteral("us");
    return languageCode;
}

QJsonDocument PVWNetwork::versionBody(const QStringList& captureTypeIds)
{
    QJsonArray captures;
    for (const QString& id : captureTypeIds) {
        // The identifier as a 32-bit integer, written as text: what is not a number is 0.
        const QString text = QString::number(qint32(id.trimmed().toInt()));
        captures.append(QJsonObject{{QStringLiteral("captureType"), QJsonObject{{QStringLiteral("id"), text}}}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("generatedId"), QStringLiteral("toCreate")},
                                     {QStringLiteral("description"), QStringLiteral("test")},
                                     {QStringLiteral("captures"), captures}});
}

QString PVWNetwork::tokenOfSetCookie(const QByteArray& setCookie)
{
    // Several cookies come joined by line ends; their attributes by ";".
    QByteArray joined = setCookie;
    joined.replace('\n', ';');
    for (const QByteArray& cookie : joined.split(';')) {
        if (cookie.contains(RememberMeCookie))
            return QString::fromUtf8(cookie.split('=').last().trimmed());
    }
    return {};
}

void PVWNetwork::downloadCapture(const QString& fileName, std::function<void(const APIOperation&)> done)
{
    const QString address = photoUrlForFilename(fileName);
    Error error;
    if (address.isEmpty() || !APIHttpClient::checkedBaseURL(address, &error)) {
        QV_LOG_ERROR("PVW capture %1 not downloaded: %2", fileName, error.description());
        done(APIOperation{});
        return;
    }
    const QUrl url(address);
    NetworkQueue::start(
        "GET", url, [url](QNetworkAccessManager& manager) { return manager.get(QNetworkRequest(url)); },
        [done = std::move(done)](APIOperation operation) { done(operation); },
        NetworkQueue::Answer{NetworkQueue::ImageAnswerLimit, {}});
}

void PVWNetwork::provideToken()
{
    // The user name's "@" written "%40"; the password as it is.
    QString user = serviceUserName();
    user.replace(u'@', QStringLiteral("%40"));
    const QByteArray form = "j_username=" + user.toUtf8() + "&j_password=" + servicePassword().toUtf8() +
                            "&_spring_security_remember_me=true";
    start(ProvideToken, "POST", QStringLiteral("/j_spring_security_check"), {}, form);
}

void PVWNetwork::provideAccountIDWithToken(const QString& token)
{
    start(ProvideAccountID, "GET", QStringLiteral("account"),
          {{"username", serviceUserName().toUtf8()}, {"pvw_token", token.toUtf8()}});
}

void PVWNetwork::retriveCatureTypesWithToken(const QString& token, const QString& accountId)
{
    const QString language = languageSegment(Strings::text(QStringLiteral("lang")));
    start(RetrieveCaptureTypes, "GET",
          QStringLiteral("account/%1/allcapturetype/%2").arg(piece(accountId), piece(language)),
          {{"pvw_token", token.toUtf8()}});
}

void PVWNetwork::retrieveFolderWithToken(const QString& token, const QString& accountId, const QString& name)
{
    start(RetrieveFolder, "GET", QStringLiteral("account/%1/folderByName/%2").arg(piece(accountId), piece(name)),
          {{"pvw_token", token.toUtf8()}});
}

void PVWNetwork::createFolderWithToken(const QString& token, const QString& accountId, const QString& name)
{
    start(CreateFolder, "POST", QStringLiteral("account/%1/folder").arg(piece(accountId)),
          {{"pvw_token", token.toUtf8()}, {"pvw_folderName", name.toUtf8()}});
}

void PVWNetwork::listTestWithToken(const QString& token, const QString& accountId, const QString& folderId)
{
    start(ListTest, "GET", QStringLiteral("account/%1/folder/%2/test").arg(piece(accountId), piece(folderId)),
          {{"pvw_token", token.toUtf8()}});
}

void PVWNetwork::createTestWithToken(const QString& token, const QString& accountId, const QString& folderId,
                                     const QString& testName)
{
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("dataName"), testName}}).toJson(QJsonDocument::Compact);
    start(CreateTest, "POST", QStringLiteral("account/%1/folder/%2/test").arg(piece(accountId), piece(folderId)),
          {{"pvw_token", token.toUtf8()}, {"pvw_nbCaptures", "1"}}, body);
}

void PVWNetwork::createVersionWithToken(const QString& token, const QString& accountId, const QString& folderId,
                                        const QString& testId, const QStringList& captureTypeIds)
{
    m_sendCredits = int(captureTypeIds.size());
    start(CreateVersion, "POST",
          QStringLiteral("account/%1/folder/%2/test/%3/version").arg(piece(accountId), piece(folderId), piece(testId)),
          {{"pvw_token", token.toUtf8()}}, versionBody(captureTypeIds).toJson(QJsonDocument::Compact));
}

void PVWNetwork::checkVersionWithToken(const QString& token, const QString& accountId, const QString& versionId)
{
    start(CheckVersion, "GET",
          QStringLiteral("account/%1/version/%2/captureType").arg(piece(accountId), piece(versionId)),
          {{"pvw_token", token.toUtf8()}});
}

void PVWNetwork::start(ServiceType type, const QByteArray& method, const QString& path, const QList<Header>& headers,
                       const QByteArray& body)
{
    QV_LOG_DEBUG("%1", QString::fromLatin1(startLine(type)));
    m_serviceType = type;
    const int generation = ++*m_generation;
    const std::weak_ptr<int> alive = m_generation;
    const auto report = [this, type, generation, alive](const APIOperation& operation, const QByteArray& setCookie) {
        const std::shared_ptr<int> current = alive.lock();
        if (current && *current == generation)
            finished(type, operation, setCookie);
    };

    Error error;
    const std::optional<QUrl> base = APIHttpClient::checkedBaseURL(APIaddress(), &error);
    if (!base) {
        QV_LOG_ERROR("PVW FAIL = %1", error.description());
        runOnMainThreadAsync([report] { report(APIOperation{}, {}); });
        return;
    }
    // Appended as it stands: the sign-in's path starts with "/" after the base's own.
    const QUrl url(base->toString() + path);
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type",
                         type == ProvideToken ? "application/x-www-form-urlencoded" : "application/json");
    for (const Header& header : headers)
        request.setRawHeader(header.name, header.value);
    if (type == ProvideToken)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    auto setCookie = std::make_shared<QByteArray>();
    NetworkQueue::start(
        method, url,
        [request, method, body, setCookie](QNetworkAccessManager& manager) {
            QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
            QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                             [reply, setCookie] { *setCookie = reply->rawHeader("Set-Cookie"); });
            return reply;
        },
        [report, setCookie](APIOperation operation) {
            runOnMainThreadAsync(
                [report, setCookie, operation = std::move(operation)] { report(operation, *setCookie); });
        });
}

void PVWNetwork::finished(ServiceType type, const APIOperation& operation, const QByteArray& setCookie)
{
    const std::shared_ptr<PVWNetworkDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (type == ProvideToken) {
        const bool redirected = operation.statusCode >= 300 && operation.statusCode <= 399;
        const QString token = redirected ? tokenOfSetCookie(setCookie) : QString();
        if (token.isEmpty()) {
            QV_LOG_ERROR("PVWdidProvideToken FAIL (status %1)", operation.statusCode);
            delegate->PVWdidFailProvidingToken();
        } else {
            // Masked in every log line from now on, whoever logs it.
            LogSecrets::add(token);
            delegate->PVWdidProvideToken(token);
        }
        return;
    }
    if (!operation.hasAnswer() || !operation.succeeded()) {
        QV_LOG_ERROR("PVW FAIL = %1", operation.error.description());
        return fail(type);
    }
    if (operation.body.isEmpty())
        return fail(type);
    const QJsonDocument answer = JsonText::read(operation.body);
    const auto failWithBody = [&](const char* line) {
        QV_LOG_ERROR("%1 %2", QString::fromLatin1(line), QString::fromUtf8(operation.body.left(2000)));
        fail(type);
    };
    switch (type) {
    case ProvideAccountID:
        if (!answer.isObject())
            return failWithBody("PVWNetwork connectionDidFinishLoading PVW_SERVICE_ACCOUNTID ERROR :");
        return delegate->PVWdidProvideAccountID(idText(answer.object()));
    case RetrieveFolder:
        // A folder of another kind of answer is not the folder: nothing is reported.
        if (answer.isObject())
            delegate->PVWdidRetrieveFolder(idText(answer.object()));
        else
            QV_LOG_ERROR("PVWNetwork folder answer is not an object: ignored");
        return;
    case CreateFolder:
        if (!answer.isObject())
            return failWithBody("PVWNetwork connectionDidFinishLoading PVW_SERVICE_FOLDERCREATION ERROR :");
        return delegate->PVWdidCreateFolder(idText(answer.object()));
    case ListTest:
        if (!answer.isArray())
            return fail(type);
        return delegate->PVWdidListTests(answer.array());
    case CreateTest:
        if (!answer.isObject())
            return fail(type);
        return delegate->PVWdidcreateTest(idText(answer.object()));
    case CreateVersion:
        if (!answer.isObject())
            return fail(type);
        return delegate->PVWdidcreateVersion(
            idText(answer.object()), answer.object().value(QStringLiteral("generatedId")).toString(), m_sendCredits);
    case RetrieveCaptureTypes: {
        if (!answer.isArray())
            return failWithBody("PVWNetwork connectionDidFinishLoading PVW_SERVICE_CAPTURETYPES ERROR :");
        QList<PVWCaptureType> types;
        for (const QJsonValue& value : answer.array())
            types.append(PVWCaptureType::fromObject(value.toObject()));
        return delegate->PVWdidRetrieveCaptureTypes(types);
    }
    case CheckVersion: {
        const QJsonValue captures = answer.object().value(QStringLiteral("captures"));
        if (!answer.isObject() || !captures.isArray())
            return fail(type);
        return delegate->PVWdidCheckVersionWithResultingArray(captures.toArray());
    }
    case ProvideToken:
        return;
    }
}

void PVWNetwork::fail(ServiceType type)
{
    const std::shared_ptr<PVWNetworkDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return;
    switch (type) {
    case ProvideToken:
        return delegate->PVWdidFailProvidingToken();
    case ProvideAccountID:
        return delegate->PVWdidFailProvidingAccountID();
    case RetrieveFolder:
        return delegate->PVWdidFailRetrieveFolder();
    case CreateFolder:
        return delegate->PVWdidFailCreatingFolder();
    case ListTest:
        return delegate->PVWdidFailListingTests();
    case CreateTest:
        return delegate->PVWdidFailCreatingTest();
    case CreateVersion:
        return delegate->PVWdidFailCreatingVersion();
    case RetrieveCaptureTypes:
        return delegate->PVWdidFailRetrievingCaptureTypes();
    case CheckVersion:
        return delegate->PVWdidFailCheckingVersion();
    }
}
