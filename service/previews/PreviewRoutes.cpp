/*
 * Plays an inbox-preview service over HTTP, keeping everything in memory. A client signs in for a
 * token, sends it back in the pvw_token header, finds or creates a folder, adds a test and then a
 * version listing the captures it wants. It polls that version until the captures are processed
 * and carry file names, then fetches each picture by name. One PreviewState links these steps, and
 * the script route changes how captures progress and which of them go wrong.
 */
#include "PreviewRoutes.h"

#include "pictures/LibraryPicture.h"
#include "routing/RoutingClock.h"
#include "server/HttpServer.h"
#include "server/RequestBody.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <QUuid>

#include <memory>

namespace PreviewRoutes {
namespace {

const QString ServiceUser = QStringLiteral("previews@tarvonel.example");
const QString ServicePassword = QStringLiteral("Rv8sTq4mZ");
// Compared as text with the path's account but sent as a number by the account route, so it has to
// stay all digits.
const QString AccountId = QStringLiteral("4242");
// Matches the whole name, so a path put in front of a capture's name, such as "../", makes it
// fail.
const QRegularExpression CaptureFile(
    QRegularExpression::anchoredPattern(QStringLiteral("capture-[0-9]+-[0-9]+\\.png")));

// A client the service can picture. noImage becomes a NOIMAGE entry in the parameters of the type
// list; the other types get an empty list there.
struct CaptureType
{
    int id;
    const char* description;
    bool webmail;
    bool noImage;
};

// The identifiers the application draws each client's pictures by; the no-image twin has
// one of no client of its own.
const CaptureType kTypes[] = {
    {1, "Outlook 2003", false, false}, {2, "Outlook 2007", false, false},     {8, "Thunderbird", false, false},
    {10, "Gmail", true, false},        {45, "Gmail (no images)", true, true}, {11, "Yahoo! Mail", true, false},
    {9, "Outlook.com", true, false},   {5, "Apple Mail", false, false},
};

// One request for captures, holding what captureState() needs to tell how far it has come: when it
// was made and how often it was polled.
struct Version
{
    QString folderId;
    QList<int> types;
    QDateTime created;
    int checks = 0;
};

// Used on the server's thread only.
struct PreviewState
{
    // Each successful sign-in adds one and none is removed, so earlier tokens go on working after
    // a new sign-in.
    QSet<QString> tokens;
    QHash<QString, QString> folders; // name -> id
    QHash<QString, QJsonArray> tests; // folder id -> tests
    QHash<QString, Version> versions;
    // Shared by folders, tests and versions, so no two of them have the same id. It is raised
    // before use: the first id given out is 101.
    qint64 nextId = 100;
    // Seconds from a version's creation to its captures being processed, when the clock decides.
    qint64 finishSeconds = 20;
    // The type whose pictures answer 404 although their captures are reported as processed; 0 for
    // none.
    int missingCaptureType = 0;
    // A capture type whose file name is one no file may have.
    int unsafeNameCaptureType = 0;
    // Captures end at this check of their version rather than on the clock (0: the clock).
    int finishOnCheck = 0;
    // Takes precedence over both the check count and the clock.
    bool neverFinal = false;

    QString newId() { return QString::number(++nextId); }
};

QPair<QByteArray, QByteArray> header(const QByteArray& name, const QByteArray& value)
{
    return {name, value};
}

ServiceReply refused()
{
    return ServiceReply::error(401, ServiceCode::InvalidRequest, QStringLiteral("Not signed in"));
}

ServiceReply array(const QJsonArray& items)
{
    return ServiceReply::bytes(QJsonDocument(items).toJson(QJsonDocument::Compact), "application/json");
}

// The token and the account of a request are the service's.
bool allowed(const PreviewState& state, const ServiceRequest& request)
{
    // Takes the account from the path's first wildcard, so a route relying on this check must keep
    // the account there.
    return state.tokens.contains(QString::fromUtf8(request.header("pvw_token"))) &&
           request.arguments.value(0) == AccountId;
}

// Works out the state on demand from the version and the script settings; nothing is stored, so
// changing a setting also affects versions already created. The order of the tests is their
// precedence: neverFinal, then finishOnCheck, then the clock.
QString captureState(const PreviewState& state, const Version& version, const QDateTime& now)
{
    if (state.neverFinal)
        return QStringLiteral("CAPTURE_WAITING_FOR_PROCESSING");
    // The caller has already counted the current poll: with finishOnCheck at 3, polls 1 and 2
    // answer acknowledged and the third answers processed.
    if (state.finishOnCheck > 0)
        return version.checks >= state.finishOnCheck ? QStringLiteral("CAPTURE_PROCESSED_BY_VM")
                                                     : QStringLiteral("CAPTURE_AKNOWLEDGED_BY_VM");
    // With the default 20 seconds, ages 0 to 9 are waiting, 10 to 19 acknowledged, and 20 onwards
    // processed. A finishSeconds of 0 makes a new version processed at its first poll.
    const qint64 age = version.created.secsTo(now);
    if (age < state.finishSeconds / 2)
        return QStringLiteral("CAPTURE_WAITING_FOR_PROCESSING");
    if (age < state.finishSeconds)
        return QStringLiteral("CAPTURE_AKNOWLEDGED_BY_VM");
    return QStringLiteral("CAPTURE_PROCESSED_BY_VM");
}

} // namespace

// Registers the client's routes and the script route around one shared state. The version handlers
// keep a pointer to the context's clock, so the context must outlive them.
void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    const auto state = std::make_shared<PreviewState>();
    // Versions are stamped and aged by this same clock, so moving it moves the captures along
    // without real waiting.
    RoutingClock* clock = &context.routingClock;

    server.addPublicRoute(
        Method::Post, QStringLiteral("/pvw/external//j_spring_security_check"), [state](const ServiceRequest& request) {
            const QUrlQuery form(QString::fromUtf8(request.body->all()));
            // Full decoding lets a user name whose @ was sent as %40 compare equal to the
            // constant.
            const bool known = form.queryItemValue(QStringLiteral("j_username"), QUrl::FullyDecoded) == ServiceUser &&
                               form.queryItemValue(QStringLiteral("j_password"), QUrl::FullyDecoded) == ServicePassword;
            // The redirect and session cookie are the same whether or not the credentials match.
            // Only the remember-me cookie added below tells a client that it is signed in, so the
            // status alone proves nothing.
            ServiceReply reply = ServiceReply::bytes({}, "text/plain", 302);
            reply.headers.append(header("Location", "/pvw/external/home"));
            reply.headers.append(
                header("Set-Cookie", "JSESSIONID=s" + QByteArray::number(state->nextId) + "; Path=/; HttpOnly"));
            if (known) {
                // Id128 writes 32 hexadecimal digits without braces or dashes, so the token fits
                // in a cookie and a header as it is.
                const QString token = QUuid::createUuid().toString(QUuid::Id128);
                state->tokens.insert(token);
                reply.headers.append(header("Set-Cookie", "SPRING_SECURITY_REMEMBER_ME_COOKIE=" + token.toLatin1() +
                                                              "; Path=/; HttpOnly"));
            }
            return reply;
        });
    server.addPublicRoute(Method::Get, QStringLiteral("/pvw/external/account"), [state](const ServiceRequest& request) {
        // This path has no account in it, so allowed() cannot be used; the user name header is
        // checked beside the token instead.
        if (!state->tokens.contains(QString::fromUtf8(request.header("pvw_token"))) ||
            request.header("username") != ServiceUser.toUtf8())
            return refused();
        return ServiceReply::json({{QStringLiteral("id"), AccountId.toLongLong()}});
    });
    server.addPublicRoute(
        Method::Get, QStringLiteral("/pvw/external/account/*/allcapturetype/*"),
        [state](const ServiceRequest& request) {
            if (!allowed(*state, request))
                return refused();
            QJsonArray types;
            for (const CaptureType& type : kTypes) {
                QJsonArray parameters;
                if (type.noImage)
                    parameters.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("NOIMAGE")}});
                types.append(QJsonObject{{QStringLiteral("id"), type.id},
                                         {QStringLiteral("description"), QLatin1String(type.description)},
                                         {QStringLiteral("webmail"), type.webmail},
                                         {QStringLiteral("parameters"), parameters}});
            }
            return array(types);
        });
    server.addPublicRoute(
        Method::Get, QStringLiteral("/pvw/external/account/*/folderByName/*"), [state](const ServiceRequest& request) {
            if (!allowed(*state, request))
                return refused();
            // The name arrives percent-encoded in the path, while folders are stored under the
            // plain name from the creation header; without decoding, a name with a space would not
            // be found. Stored ids are never empty, so an empty result means an unknown folder.
            const QString id = state->folders.value(QUrl::fromPercentEncoding(request.arguments.value(1).toUtf8()));
            if (id.isEmpty())
                return ServiceReply::bytes({}, "application/json", 404);
            return ServiceReply::json({{QStringLiteral("id"), id.toLongLong()}});
        });
    server.addPublicRoute(
        Method::Post, QStringLiteral("/pvw/external/account/*/folder"), [state](const ServiceRequest& request) {
            if (!allowed(*state, request))
                return refused();
            const QString name = QString::fromUtf8(request.header("pvw_folderName"));
            if (name.isEmpty())
                return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("A folder needs a name"));
            // operator[] adds an empty id for a new name, which is then filled in through the
            // reference. Creating a folder under an existing name therefore returns its first id
            // and makes no second folder.
            QString& id = state->folders[name];
            if (id.isEmpty())
                id = state->newId();
            return ServiceReply::json({{QStringLiteral("id"), id.toLongLong()}});
        });
    server.addPublicRoute(Method::Get, QStringLiteral("/pvw/external/account/*/folder/*/test"),
                          [state](const ServiceRequest& request) {
                              if (!allowed(*state, request))
                                  return refused();
                              // A folder without tests, or an id never given out, answers an empty
                              // list rather than 404.
                              return array(state->tests.value(request.arguments.value(1)));
                          });
    server.addPublicRoute(
        Method::Post, QStringLiteral("/pvw/external/account/*/folder/*/test"), [state](const ServiceRequest& request) {
            const std::optional<QJsonObject> body = request.jsonObject();
            if (!allowed(*state, request))
                return refused();
            if (!body || body->value(QStringLiteral("dataName")).toString().isEmpty())
                return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("A test needs a name"));
            const QString id = state->newId();
            // The list is keyed by the id as written in the path and is created by the first test
            // added to it.
            state->tests[request.arguments.value(1)].append(
                QJsonObject{{QStringLiteral("id"), id.toLongLong()},
                            {QStringLiteral("description"), body->value(QStringLiteral("dataName"))}});
            return ServiceReply::json({{QStringLiteral("id"), id.toLongLong()}});
        });
    server.addPublicRoute(
        Method::Post, QStringLiteral("/pvw/external/account/*/folder/*/test/*/version"),
        [state, clock](const ServiceRequest& request) {
            if (!allowed(*state, request))
                return refused();
            const std::optional<QJsonObject> body = request.jsonObject();
            if (!body)
                return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("No version"));
            // The creation time is taken here, so the wait for the captures starts with this
            // request; checks starts at 0.
            Version version{request.arguments.value(1), {}, clock->now()};
            // Type ids are read as JSON strings, "10" becoming 10, although the type list and the
            // poll answer write them as numbers.
            for (const QJsonValue& capture : body->value(QStringLiteral("captures")).toArray())
                version.types.append(capture.toObject()
                                         .value(QStringLiteral("captureType"))
                                         .toObject()
                                         .value(QStringLiteral("id"))
                                         .toString()
                                         .toInt());
            // A version without captures is refused before it takes an id or is stored.
            if (version.types.isEmpty())
                return ServiceReply::error(400, ServiceCode::InvalidRequest, QStringLiteral("No capture asked"));
            const QString id = state->newId();
            state->versions.insert(id, version);
            return ServiceReply::json({{QStringLiteral("id"), id.toLongLong()},
                                       {QStringLiteral("generatedId"), QStringLiteral("pvw-%1").arg(id)}});
        });
    server.addPublicRoute(Method::Get, QStringLiteral("/pvw/external/account/*/version/*/captureType"),
                          [state, clock](const ServiceRequest& request) {
                              if (!allowed(*state, request))
                                  return refused();
                              const QString id = request.arguments.value(1);
                              const auto found = state->versions.find(id);
                              if (found == state->versions.end())
                                  return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No version"));
                              // Counted before the state is worked out, so that finishOnCheck at 1
                              // finishes on the very first poll. The iterator refers to the stored
                              // version, which keeps the count for the next poll.
                              ++found->checks;
                              // Worked out once per poll, so all captures of a version change
                              // state together.
                              const QString stateText = captureState(*state, *found, clock->now());
                              QJsonArray captures;
                              for (const int type : found->types) {
                                  QJsonObject capture{
                                      {QStringLiteral("captureType"), QJsonObject{{QStringLiteral("id"), type}}},
                                      {QStringLiteral("state"), stateText}};
                                  // A file name appears only once the capture is processed: type
                                  // 10 of version 105 gives capture-105-10.png. For
                                  // unsafeNameCaptureType the name starts with "../" instead,
                                  // which lets a client's handling of such a name be tried.
                                  if (stateText == u"CAPTURE_PROCESSED_BY_VM")
                                      capture.insert(QStringLiteral("fileName"),
                                                     type == state->unsafeNameCaptureType
                                                         ? QStringLiteral("../capture-%1-%2.png").arg(id).arg(type)
                                                         : QStringLiteral("capture-%1-%2.png").arg(id).arg(type));
                                  captures.append(capture);
                              }
                              return ServiceReply::json({{QStringLiteral("captures"), captures}});
                          });
    server.addPublicRoute(Method::Get, QStringLiteral("/pvw/captures/*"), [state](const ServiceRequest& request) {
        const QString file = request.arguments.value(0);
        // The dash in the suffix keeps types apart: with 10 missing, capture-105-10.png is refused
        // but capture-105-110.png is not. Names are checked for form only and not against stored
        // versions, so another well-formed name gets a picture.
        if (!CaptureFile.match(file).hasMatch() ||
            (state->missingCaptureType != 0 && file.endsWith(QStringLiteral("-%1.png").arg(state->missingCaptureType))))
            return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such capture"));
        return ServiceReply::bytes(LibraryPicture::capturePng(file), "image/png");
    });
    server.addRoute(Method::Post, QStringLiteral("/standin/pvw/script"), [state](const ServiceRequest& request) {
        // Each setting falls back to its current value, so a script may send only what it changes,
        // and an empty body changes nothing. Earlier settings stay until they are sent again:
        // going back to the clock takes an explicit finishOnCheck of 0.
        const QJsonObject body = request.jsonObject().value_or(QJsonObject());
        state->finishSeconds = body.value(QStringLiteral("finishSeconds")).toInteger(state->finishSeconds);
        state->missingCaptureType = body.value(QStringLiteral("missingCaptureType")).toInt(state->missingCaptureType);
        state->neverFinal = body.value(QStringLiteral("neverFinal")).toBool(state->neverFinal);
        state->finishOnCheck = body.value(QStringLiteral("finishOnCheck")).toInt(state->finishOnCheck);
        state->unsafeNameCaptureType =
            body.value(QStringLiteral("unsafeNameCaptureType")).toInt(state->unsafeNameCaptureType);
        return ServiceReply::json({});
    });
}

} // namespace PreviewRoutes
