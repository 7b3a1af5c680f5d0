#include "TemplateRoutes.h"

#include "TemplateShelf.h"
#include "server/HttpServer.h"
#include "server/ServiceCodes.h"
#include "server/ServiceRequest.h"

#include <QHttpServerRequest>
#include <QUrlQuery>

#include <openssl/crypto.h>

namespace TemplateRoutes {
namespace {

bool sameSecret(const QString& given, const QString& expected)
{
    const QByteArray a = given.toUtf8();
    const QByteArray b = expected.toUtf8();
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool isAccountOf(const ServiceRequest& request, const Account& account)
{
    const QUrlQuery query(request.url);
    return sameSecret(query.queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded), account.email) &&
           sameSecret(query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), account.password);
}

ServiceReply refused()
{
    return ServiceReply::error(401, ServiceCode::BadAccount, QStringLiteral("Unknown template account"));
}

} // namespace

void registerRoutes(HttpServer& server, const TemplateShelf& shelf, const Account& account)
{
    using Method = QHttpServerRequest::Method;
    server.addRoute(Method::Get, QStringLiteral("/templates/catalogue"),
                    [&shelf, account](const ServiceRequest& request) { return catalogue(request, shelf, account); });
    for (const char* file : {"archive.zip", "snapshot.png", "screenshot.png", "details"}) {
        const QString name = QLatin1String(file);
        server.addRoute(Method::Get, QStringLiteral("/templates/*/") + name,
                        [&shelf, account, name](const ServiceRequest& request) {
                            return templateFile(request, shelf, account, name);
                        });
    }
    // The pictures under names of their own ("<id>-snapshot.png"), as the catalogue
    // gives them: a client caches a picture by its file name.
    server.addRoute(Method::Get, QStringLiteral("/templates/*/pictures/*"),
                    [&shelf, account](const ServiceRequest& request) {
                        const QString id = request.arguments.value(0);
                        const QString file = request.arguments.value(1);
                        for (const char* picture : {"snapshot.png", "screenshot.png"}) {
                            if (file == id + u'-' + QLatin1String(picture))
                                return templateFile(request, shelf, account, QLatin1String(picture));
                        }
                        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such picture"));
                    });
}

ServiceReply catalogue(const ServiceRequest& request, const TemplateShelf& shelf, const Account& account)
{
    if (!isAccountOf(request, account))
        return refused();
    QUrl base = request.url;
    base.setPath(QStringLiteral("/"));
    base.setQuery(QString());
    base.setFragment(QString());
    return ServiceReply::bytes(shelf.catalogueXML(base.toString()), "application/xml; charset=utf-8");
}

ServiceReply templateFile(const ServiceRequest& request, const TemplateShelf& shelf, const Account& account,
                          const QString& file)
{
    if (!isAccountOf(request, account))
        return refused();
    const TemplateShelf::Item* item = shelf.item(request.arguments.value(0));
    if (!item)
        return ServiceReply::error(404, ServiceCode::NotFound, QStringLiteral("No such template"));
    if (file == u"archive.zip")
        return ServiceReply::bytes(item->archive, "application/zip");
    if (file == u"snapshot.png")
        return ServiceReply::bytes(item->snapshot, "image/png");
    if (file == u"screenshot.png")
        return ServiceReply::bytes(item->screenshot, "image/png");
    return ServiceReply::json(item->entry);
}

} // namespace TemplateRoutes
