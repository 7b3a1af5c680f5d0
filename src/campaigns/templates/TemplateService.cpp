#include "TemplateService.h"

#include "api/APIClient.h"
#include "core/UserDefaults.h"

namespace TemplateService {
namespace {

QString setting(const QString& key, const QString& fallback)
{
    const QString value = UserDefaults::value(key).toString();
    return value.isEmpty() ? fallback : value;
}

// Failures of the HTTP layer may quote the whole address, query included: only the
// status goes on.
Error withoutAddress(const APIOperation& operation, const Error& error)
{
    return Error::withDescription(error.domain.isEmpty() ? APIHttpClient::ErrorDomain : error.domain, error.code,
                                  operation.statusCode != 0
                                      ? QStringLiteral("The template service answered %1").arg(operation.statusCode)
                                      : QStringLiteral("The template service could not be reached"));
}

} // namespace

QString catalogueURL()
{
    return setting(CatalogueURLKey, APIClient::serviceBaseURL() + QStringLiteral("templates/catalogue"));
}

QVariantMap parameters(const QString& accountKey)
{
    return {
        {QStringLiteral("account"), accountKey},
        {QStringLiteral("email"), setting(EmailKey, DefaultEmail)},
        {QStringLiteral("lng"), APIClient::language()},
        {QStringLiteral("password"), setting(PasswordKey, DefaultPassword)},
    };
}

void get(const QUrl& url, const QString& accountKey, Success success, Failure failure, NetworkQueue::Answer answer)
{
    // The client's base is the catalogue address itself: it refuses an address that is
    // neither https nor loopback http, and any request outside the base's host.
    const APIHttpClient client(catalogueURL());
    client.getPath(
        url.toString(), parameters(accountKey), {},
        [success = std::move(success)](const APIOperation&, const QByteArray& body) {
            if (success)
                success(body);
        },
        [failure = std::move(failure)](const APIOperation& operation, const Error& error) {
            if (failure)
                failure(withoutAddress(operation, error));
        },
        std::move(answer));
}

} // namespace TemplateService
