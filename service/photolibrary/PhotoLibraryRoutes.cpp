/*
 * Serves a made-up photo library: a JSON tree of folders, and the pictures its urls point to. The
 * tree is built anew for each request from fixed names and counts, while a picture is drawn when
 * its file name is first asked for and then kept. The handlers share one LibraryState, through
 * which the test routes read the image count and order tree failures.
 */
#include "PhotoLibraryRoutes.h"

#include "model/SessionAccount.h"
#include "pictures/LibraryPicture.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceContext.h"
#include "server/ServiceRequest.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrlQuery>

#include <memory>

namespace PhotoLibraryRoutes {
namespace {

// Used on the server's thread only.
struct LibraryState
{
    // Counts requests refused with 404 too, since the handler adds to it before checking the
    // names.
    qint64 imageRequests = 0;
    int treeFailures = 0;
    // Keyed by file name alone: the same file asked for under two accounts is drawn once.
    QHash<QString, QByteArray> pictures;
};

// The names of the library's files: nothing else is served.
const QRegularExpression FileName(QRegularExpression::anchoredPattern(QStringLiteral("p-[a-z]+-[0-9]{3}\\.jpg")));

// The folder key and index make the file name, and the index also sets the size: "land" and 8 give
// p-land-008.jpg and 24296. The key must be lower-case letters and the index at most 999, or
// FileName refuses the url given out here. The size is a listed figure, not the length of the JPEG
// served.
QJsonObject photo(const QString& accountId, const QString& name, const QString& folderKey, int index)
{
    const QString file = QStringLiteral("p-%1-%2.jpg").arg(folderKey).arg(index, 3, 10, QLatin1Char('0'));
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), QStringLiteral("photo")},
            {QStringLiteral("size"), 24000 + index * 37},
            {QStringLiteral("url"), QStringLiteral("/img/%1/library/%2").arg(accountId, file)}};
}

// Photos named "<prefix> NN.jpg", in the order given, not by name.
QJsonArray photos(const QString& accountId, const QString& prefix, const QString& folderKey, int count)
{
    QJsonArray list;
    // Counting down puts the highest number first: a count of 2 lists 02, then 01. The two-digit
    // padding is a minimum, so photo 200 is named with all three digits.
    for (int i = count; i >= 1; --i)
        list.append(
            photo(accountId, QStringLiteral("%1 %2.jpg").arg(prefix).arg(i, 2, 10, QLatin1Char('0')), folderKey, i));
    return list;
}

QJsonObject folder(const QString& name, const QJsonArray& children)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("kind"), QStringLiteral("directory")},
            {QStringLiteral("children"), children}};
}

QJsonObject tree(const QString& accountId, const QString& language)
{
    // Only the exact text "fr" selects French, and it changes just the two folder names inside
    // Food; a missing language gives the English ones.
    const bool french = language == u"fr";
    // Food mixes kinds in one list: its two photos come first, then the two folders appended
    // below.
    QJsonArray food = photos(accountId, QStringLiteral("Table"), QStringLiteral("food"), 2);
    food.append(folder(french ? QStringLiteral("Pains") : QStringLiteral("Bread"),
                       photos(accountId, QStringLiteral("Bread"), QStringLiteral("bread"), 4)));
    food.append(folder(french ? QStringLiteral("Fruits") : QStringLiteral("Fruit"),
                       photos(accountId, QStringLiteral("Fruit"), QStringLiteral("fruit"), 6)));
    // The name "../x" is only a display name: the third photo's url still ends in p-odd-003.jpg,
    // which the image route serves.
    QJsonArray odd = photos(accountId, QStringLiteral("Odd"), QStringLiteral("odd"), 2);
    // A name that would leave a folder it is joined to.
    odd.append(photo(accountId, QStringLiteral("../x"), QStringLiteral("odd"), 3));
    // The top level is neither sorted nor uniform in case, and it includes an empty folder and one
    // of 200 photos.
    const QJsonArray top{
        folder(QStringLiteral("landscapes"), photos(accountId, QStringLiteral("Landscape"), QStringLiteral("land"), 8)),
        folder(QStringLiteral("Food"), food),
        folder(QStringLiteral("abstract"), {}),
        folder(QStringLiteral("../x"), odd),
        folder(QStringLiteral("Textures"),
               photos(accountId, QStringLiteral("Texture"), QStringLiteral("texture"), 200)),
        folder(QStringLiteral("beaches"), photos(accountId, QStringLiteral("Beach"), QStringLiteral("beach"), 3)),
    };
    return {{QStringLiteral("responseElements"), top},
            {QStringLiteral("tarvonelStatus"), QStringLiteral("OK")},
            {QStringLiteral("thumbnailsDirectoryName"), QStringLiteral("thumbnails")}};
}

} // namespace

// The tree handler keeps a reference to the context, which must therefore outlive the server's use
// of these routes. The state is held by the handlers themselves through the shared pointer.
void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    const auto state = std::make_shared<LibraryState>();
    server.addRoute(
        Method::Get, QStringLiteral("/images/images/library/"), [&context, state](const ServiceRequest& request) {
            const std::optional<AccountRow> account = sessionAccount(request, context.database);
            if (!account)
                return ServiceReply::error(401, ServiceCode::InvalidSession, QStringLiteral("Unknown session"));
            // Checked after the session, so a request with an unknown session does not use up a
            // failure. With treeFailures at 2, two valid requests get 500 and the third gets the
            // tree.
            if (state->treeFailures > 0) {
                --state->treeFailures;
                return ServiceReply::error(500, ServiceCode::ServerError,
                                           QStringLiteral("The library could not be read"));
            }
            const QString language = QUrlQuery(request.url).queryItemValue(QStringLiteral("lang"));
            return ServiceReply::json(tree(account->id, language));
        });
    server.addPublicRoute(Method::Get, QStringLiteral("/*/library/*"), [state](const ServiceRequest& request) {
        ++state->imageRequests;
        const QString accountId = request.arguments.value(0);
        const QString file = request.arguments.value(1);
        // Both checks come before the cache, so only names of the library's form are drawn and
        // stored. The account is tested for its form, not looked up.
        if (!ServiceValues::isIdentifier(accountId) || !FileName.match(file).hasMatch())
            return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such image"));
        // insert() returns an iterator to the new entry, so the reply reads the picture the same
        // way whether it was cached or just drawn.
        auto found = state->pictures.find(file);
        if (found == state->pictures.end())
            found = state->pictures.insert(file, LibraryPicture::jpeg(file));
        return ServiceReply::bytes(*found, "image/jpeg");
    });
    server.addRoute(Method::Get, QStringLiteral("/standin/photolibrary"), [state](const ServiceRequest&) {
        return ServiceReply::json({{QStringLiteral("imageRequests"), state->imageRequests}});
    });
    server.addRoute(Method::Post, QStringLiteral("/standin/photolibrary"), [state](const ServiceRequest& request) {
        // Replaces the remaining count rather than adding to it. An absent body or field gives 0,
        // which ends any failures still pending.
        state->treeFailures =
            request.jsonObject().value_or(QJsonObject()).value(QStringLiteral("treeFailures")).toInt();
        return ServiceReply::json({{QStringLiteral("Code"), ServiceCode::Ok}});
    });
}

} // namespace PhotoLibraryRoutes
