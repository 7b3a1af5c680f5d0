#include "PhotoLibraryNetwork.h"

#include "api/APIHttpClient.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"

namespace PhotoLibraryNetwork {

QString rootPath(const QString& language)
{
    return QStringLiteral("images/images/library/?lang=") + QString::fromLatin1(QUrl::toPercentEncoding(language));
}

void callRoot(const APIHttpClient& client, Success success, Failure failure)
{
    // Copied into both client callbacks, so it must own its failure callback rather than refer to
    // the parameter.
    const auto failed = [failure](const Error& error) {
        QV_LOG_ERROR("[LIBRARY] Error : %1", error.description());
        if (failure)
            failure(error);
    };
    client.getPath(
        rootPath(Strings::text(QStringLiteral("lang"))), {},
        [success, failed](const APIOperation&, const QByteArray& body) {
            Error error;
            std::optional<PhotoLibraryElements> elements = PhotoLibraryElements::fromJSON(body, &error);
            if (!elements)
                return failed(error);
            if (success)
                success(std::make_shared<PhotoLibraryElements>(std::move(*elements)));
        },
        [failed](const APIOperation&, const Error& error) { failed(error); });
}

QUrl photoURL(const PhotoLibraryElement& element, const QString& imageDomain)
{
    QUrl url = QUrl::fromEncoded(element.thumbnailUrl(imageDomain).toUtf8());
    const QString standIn = UserDefaults::value(ImageDomainURLKey).toString();
    if (standIn.isEmpty())
        return url;
    Error error;
    const std::optional<QUrl> base = APIHttpClient::checkedBaseURL(standIn, &error);
    if (!base) {
        QV_LOG_WARN("[LIBRARY] %1 is ignored: %2", ImageDomainURLKey, error.description());
        return url;
    }
    // The trailing slash goes because the photo's path brings its own: "/local/" and "/a/b.jpg"
    // give "/local/a/b.jpg".
    QString path = base->path(QUrl::FullyEncoded);
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setScheme(base->scheme());
    url.setHost(base->host());
    url.setPort(base->port());
    // Both paths are already percent-encoded, and tolerant mode keeps them so; the default mode
    // would turn "%20" into "%2520".
    url.setPath(path + url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
    return url;
}

} // namespace PhotoLibraryNetwork
