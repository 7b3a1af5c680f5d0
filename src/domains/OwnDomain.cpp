/*
 * Sets up a sending domain that the user already owns, in one of two ways: by delegating a
 * subdomain to the service's name servers, or with DNS records entered by hand. Both first have
 * the service check a TXT record derived from the account, then go on step by step, each request
 * being sent from the callback of the one before and only when that was accepted. The save comes
 * last, so a refused step stores no record. The flows end in one Outcome, and they hold the API
 * client by shared pointer until then.
 */
#include "OwnDomain.h"

#include "Domain.h"

#include "api/APIClient.h"
#include "core/JSONModel.h"
#include "core/Log.h"
#include "core/StringDomain.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QUrl>

#include <libpsl.h>

namespace OwnDomain {
namespace {

const QString ApiPrefix = QStringLiteral("re/api/");

// Lets a name stand in a path or a query value without its characters being read as separators;
// the result is plain ASCII, so fromLatin1 loses nothing.
QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// An unreadable answer, one that is not an object and one without "status" all count as not
// accepted; the text must match exactly.
bool isAccepted(const APIOperation& operation)
{
    const APIClient::JSON answer = APIClient::responseJSON(operation);
    return answer && answer->isObject() &&
           answer->toObject().value(QStringLiteral("status")).toString() == QStringLiteral("ACCEPTED");
}

QString answerText(const APIOperation& operation)
{
    return QString::fromUtf8(operation.body);
}

// A name typed by the user that may go into a request; the refusal is logged.
bool mayBeSent(const QString& name, const char* request)
{
    // The requests that call this do so themselves, although delegate and configureByHand test
    // names too, because they can also be called on their own.
    if (StringDomain::validateDomainField(name))
        return true;
    QV_LOG_WARN("Domain %1 refused: \"%2\" is not a domain name", QString::fromLatin1(request), name);
    return false;
}

const psl_ctx_t* suffixes()
{
    // The system's list when it can be read, else the one built into the library.
    static const psl_ctx_t* const context = [] {
        // Loaded once, on first use, and kept for the rest of the run, since each lookup needs the
        // context. The initialisation of a local static is thread-safe.
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return context;
}

// The text of the service's "tarvonelMessage" that tells what a failed check found.
QString reasonOf(const APIOperation& operation)
{
    const APIClient::JSON answer = APIClient::responseJSON(operation);
    if (!answer || !answer->isObject())
        return QString();
    QV_LOG_INFO("response = %1", answerText(operation));
    const QJsonValue message = answer->toObject().value(QStringLiteral("tarvonelMessage"));
    if (!message.isObject())
        return QString();
    const QJsonObject found = message.toObject();
    // A flag that is absent or not a boolean counts as false, so a missing entry is reported as a
    // missing record.
    const auto flag = [&found](const char* key) { return found.value(QLatin1String(key)).toBool(false); };
    // One of SPF and DKIM is enough. The order of the tests decides which message the user gets:
    // with DKIM true but the tracking and image flags both false, only the tracking one is named.
    if (!flag("spfDomain") && !flag("dkimDomain"))
        return QStringLiteral("UcSettingsDomainsOwn_BadConfigurationSpf");
    if (!flag("tkDomain"))
        return QStringLiteral("UcSettingsDomainsOwn_BadConfigurationTk");
    if (!flag("imgDomain"))
        return QStringLiteral("UcSettingsDomainsOwn_BadConfigurationImg");
    // All records were found, so the failure has another cause and there is no text key for it.
    return QString();
}

// The saved record from the answer ("Id", "ImgDomainName", "TrackingDomainName",
// "LastCheck" as "yyyyMMdd'T'HHmmss'Z'"); what the answer lacks is what was sent.
std::shared_ptr<Domain> savedRecord(const QByteArray& answer, const NewDomain& sent)
{
    // Wraps the bytes in an operation only so that the same JSON reader as elsewhere can be used.
    // An unreadable answer gives an empty object, and the record is then built wholly from what
    // was sent.
    APIOperation parsed;
    parsed.body = answer;
    const APIClient::JSON json = APIClient::responseJSON(parsed);
    const QJsonObject object = json && json->isObject() ? json->toObject() : QJsonObject();
    // An empty or non-text value falls back as well: "ImgDomainName":"" keeps the image host that
    // was sent.
    const auto text = [&object](const char* key, const QString& fallback) {
        const QString value = object.value(QLatin1String(key)).toString();
        return value.isEmpty() ? fallback : value;
    };
    const QString image = text("ImgDomainName", sent.imageHost);
    const QString tracking = text("TrackingDomainName", sent.trackingHost);
    // Each host goes under both of its keys, so effectiveImgDomain and effectiveTrackingDomain
    // find it at the first one. The validity is the one sent; the answer's is not read.
    QJsonObject record{{QStringLiteral("Id"), text("Id", sent.name)},
                       {QStringLiteral("Validity"), sent.validity},
                       {QStringLiteral("Purchased"), false},
                       {QStringLiteral("ImgDomain"), image},
                       {QStringLiteral("ImgDomainName"), image},
                       {QStringLiteral("TrackingDomain"), tracking},
                       {QStringLiteral("TrackingDomainName"), tracking}};
    const QDateTime lastCheck = QDateTime::fromString(object.value(QStringLiteral("LastCheck")).toString(),
                                                      QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // A date that cannot be read leaves the key out instead of costing the whole record.
    if (lastCheck.isValid())
        record.insert(QStringLiteral("LastCheck"), JSONModel::jsonValue(lastCheck));
    // "Id" is a text and "Validity" a number by construction, the two things fromJsonObject
    // insists on, so the result is not null.
    return Domain::fromJsonObject(record);
}

} // namespace

// The SHA-1 of the account identifier directly followed by the text, as 40 upper-case hex digits.
// The user puts this value into his DNS, so a change to the joining order, the encoding or the
// case would no longer match records already in place. Whoever shows the record must pass the same
// text as the flow: the first label for delegate, the whole name for configureByHand.
QString txtValue(const QString& accountID, const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((accountID + text).toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

QString txtRecord(const QString& owner, const QString& value)
{
    return QStringLiteral("%1 IN TXT \"%2\"").arg(owner, value);
}

// Two lines with the same label, one for each name server; %1 stands twice in the pattern and is
// filled in both places by the one arg call.
QString nameServerRecords(const QString& label)
{
    return QStringLiteral("%1 IN NS %2\n%1 IN NS %3")
        .arg(label, QLatin1String(NameServers[0]), QLatin1String(NameServers[1]));
}

bool isProperSubdomain(const QString& text)
{
    // libpsl expects lower-case UTF-8. The array must outlive both lookups, as their results may
    // point into it.
    const QByteArray name = text.toLower().toUtf8();
    // The library reads up to the first zero byte, so a name containing one would be judged by its
    // beginning alone.
    if (name.isEmpty() || name.contains('\0'))
        return false;
    const char* suffix = psl_unregistrable_domain(suffixes(), name.constData());
    const char* registrable = psl_registrable_domain(suffixes(), name.constData());
    // For "news.example.co.uk" the suffix is "co.uk" and the registrable name "example.co.uk", so
    // it passes. "example.co.uk" equals its registrable name and fails; "co.uk" has none and fails
    // too.
    return suffix && *suffix && registrable && *registrable && name != QByteArray(registrable);
}

Subdomain checkSubdomain(const QString& text)
{
    Subdomain found;
    found.wellFormed = StringDomain::validateDomainField(text);
    // A text that is no domain name goes no further: neither the TXT record nor a
    // request may carry it.
    found.accepted = found.wellFormed && isProperSubdomain(text);
    // The label and the parent stay empty for a refused text; callers look at `accepted` before
    // using them.
    if (!found.accepted)
        return found;
    // An accepted name lies below a registrable one, so it has a dot. "news.shop.example.com"
    // splits into "news" and "shop.example.com": only the first label is cut off.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    found.firstLabel = text.left(dot);
    found.parent = text.mid(dot + 1);
    return found;
}

// `done` must hold a function, here and in the other requests below: it is called without a test.
// It runs once, and for a refused name before this call returns.
void checkTxt(const APIClient& client, const QString& owner, const QString& txt, const QString& licenseID,
              std::function<void(bool accepted)> done)
{
    if (!mayBeSent(owner, "Check TXT")) {
        done(false);
        return;
    }
    const QJsonObject body{
        {QStringLiteral("domainName"), owner}, {QStringLiteral("txt"), txt}, {QStringLiteral("licenseId"), licenseID}};
    client.apiHttpClient().postPath(
        ApiPrefix + QStringLiteral("domains/check/txt"), body,
        [owner, done](const APIOperation& operation, const QByteArray&) {
            QV_LOG_DEBUG("Domain Check TXT for %1 => success response = %2", owner, answerText(operation));
            const bool accepted = isAccepted(operation);
            QV_LOG_INFO("Domain Check TXT for %1 status %2", owner,
                        accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("NOT ACCEPTED"));
            done(accepted);
        },
        [owner, done](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("Domain Check TXT for %1 => failure response = %2 %3", owner, answerText(operation),
                         error.description());
            done(false);
        });
}

// Has the service create its side of the delegation. Acceptance does not yet mean that the user's
// DNS points there; DomainManager::checkDelegation asks that later.
void createDelegation(const APIClient& client, const QString& name, std::function<void(bool accepted)> done)
{
    if (!mayBeSent(name, "Delegation")) {
        done(false);
        return;
    }
    const APIHttpClient& http = client.apiHttpClient();
    http.enqueue(
        http.gzipRequestWitPath(ApiPrefix + QStringLiteral("domains/%1/create/delegation").arg(segment(name)),
                                std::nullopt),
        [done](const APIOperation& operation, const QByteArray&) {
            QV_LOG_DEBUG("Domain Delegation Create => success response = %1", answerText(operation));
            const bool accepted = isAccepted(operation);
            QV_LOG_INFO("Domain Delegation Create status %1",
                        accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("NOT ACCEPTED"));
            done(accepted);
        },
        [done](const APIOperation& operation, const Error&) {
            QV_LOG_INFO("Domain Delegation Create => failure response = %1", answerText(operation));
            done(false);
        });
}

void checkConfiguration(const APIClient& client, const QString& domain, const QString& tracking, const QString& image,
                        std::function<void(const Configuration& answer)> done)
{
    // All three names go into the address, so one bad name stops the request. The empty reason
    // sets this apart from a failure the service explained.
    if (!mayBeSent(domain, "Check") || !mayBeSent(tracking, "Check") || !mayBeSent(image, "Check")) {
        done({Configuration::Failed, QString()});
        return;
    }
    const QString path = ApiPrefix + QStringLiteral("domains/%1/configuration/check?tkDomain=%2&imgDomain=%3")
                                         .arg(segment(domain), segment(tracking), segment(image));
    client.apiHttpClient().getPath(
        path, {},
        [domain, done](const APIOperation& operation, const QByteArray&) {
            QV_LOG_DEBUG("Save Domain %1 => success response = %2", domain, answerText(operation));
            const bool accepted = isAccepted(operation);
            QV_LOG_INFO("Check Domain %1 status %2", domain,
                        accepted ? QStringLiteral("ACCEPTED") : QStringLiteral("NOT ACCEPTED"));
            // A refusal in a successful response carries no reason key.
            done({accepted ? Configuration::Accepted : Configuration::NotAccepted, QString()});
        },
        [domain, done](const APIOperation& operation, const Error& error) {
            QV_LOG_ERROR("Check domain %1 => ERROR = %2", domain, error.description());
            // Only here is the body searched for the missing record, as the service's explanation
            // is read from the failed response.
            done({Configuration::Failed, reasonOf(operation)});
        });
}

// Gives null for a refused name or a failed request. The callbacks hold their own copy of the
// domain, because the answer may come after the caller's has gone.
void save(const APIClient& client, const NewDomain& domain, std::function<void(std::shared_ptr<Domain>)> done)
{
    if (!mayBeSent(domain.name, "Save") || !mayBeSent(domain.imageHost, "Save") ||
        !mayBeSent(domain.trackingHost, "Save")) {
        done(nullptr);
        return;
    }
    // The validity is stored as the caller set it, without a check here; the time of the last
    // check is simply now.
    const QJsonObject body{
        {QStringLiteral("AccountID"), domain.accountID},
        {QStringLiteral("DomainName"), domain.name},
        {QStringLiteral("ImgDomain"), domain.imageHost},
        {QStringLiteral("LastCheck"),
         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
        {QStringLiteral("TrackingDomain"), domain.trackingHost},
        {QStringLiteral("UserID"), domain.userID},
        {QStringLiteral("Validity"), domain.validity},
    };
    client.usersHttpClient().postPath(
        QStringLiteral("users/domains"), body,
        [domain, done](const APIOperation&, const QByteArray& answer) {
            QV_LOG_DEBUG("Domain Save for %1 => success response = %2", domain.name, QString::fromUtf8(answer));
            done(savedRecord(answer, domain));
        },
        [domain, done](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("Domain Save for %1 => failure response = %2", domain.name, answerText(operation));
            done(nullptr);
        });
}

// As with an order, the response itself is the acceptance: its body is logged but not read for a
// "status".
void remove(const APIClient& client, const QString& accountID, const QString& userID, const QString& name,
            std::function<void(bool accepted)> done)
{
    const QJsonObject body{{QStringLiteral("AccountID"), accountID},
                           {QStringLiteral("DomainName"), name},
                           {QStringLiteral("UserID"), userID}};
    client.usersHttpClient().postPath(
        QStringLiteral("users/domains/delete"), body,
        [done](const APIOperation& operation, const QByteArray&) {
            QV_LOG_ERROR("Domain Delete => success response = %1", answerText(operation));
            done(true);
        },
        [done](const APIOperation& operation, const Error&) {
            QV_LOG_ERROR("Domain Delete => failure response = %1", answerText(operation));
            done(false);
        });
}

namespace {

void saveAs(const std::shared_ptr<APIClient>& client, const NewDomain& domain,
            const std::function<void(const Outcome&)>& done)
{
    // The client is captured though the lambda does not use it: this keeps it alive until the
    // answer has come.
    save(*client, domain, [client, done](std::shared_ptr<Domain> saved) {
        done(saved ? Outcome{Outcome::Saved, saved, QString()} : Outcome{Outcome::SaveFailed, nullptr, QString()});
    });
}

} // namespace

// The delegation flow: TXT check, creation of the delegation, save. The domain is stored with code
// 6, delegation requested, which is what makes DomainManager::checkDomains test the delegation
// first in its later passes.
void delegate(const std::shared_ptr<APIClient>& client, const Owner& owner, const QString& subdomain,
              std::function<void(const Outcome&)> done)
{
    const Subdomain checked = checkSubdomain(subdomain);
    if (!client || !checked.accepted) {
        done({Outcome::NameRefused, nullptr, QString()});
        return;
    }
    // For "news.example.com" the hosts become "img.news.example.com" and "eye.news.example.com".
    // Both lie below the delegated name, so the user has no records of his own to add for them.
    const NewDomain domain{owner.accountID,
                           owner.userID,
                           subdomain,
                           QStringLiteral("img.") + subdomain,
                           QStringLiteral("eye.") + subdomain,
                           6};
    // The proof is looked for on the parent, because the subdomain itself is being handed over:
    // for "news.example.com" the record stands at "example.com" and its value is made from "news".
    checkTxt(*client, checked.parent, txtValue(owner.accountID, checked.firstLabel), owner.licenseID,
             [client, domain, done](bool accepted) {
                 if (!accepted) {
                     done({Outcome::TxtRefused, nullptr, QString()});
                     return;
                 }
                 // Sent only once the TXT record has shown that the account may use the parent
                 // domain. The inner `accepted` hides the outer one and speaks of the delegation.
                 createDelegation(*client, domain.name, [client, domain, done](bool accepted) {
                     if (!accepted) {
                         done({Outcome::DelegationRefused, nullptr, QString()});
                         return;
                     }
                     saveAs(client, domain, done);
                 });
             });
}

// The flow for DNS set by hand: TXT check, configuration check, save. Unlike delegate, it takes a
// registrable name such as "example.com" as well, since it does not ask for a subdomain.
void configureByHand(const std::shared_ptr<APIClient>& client, const Owner& owner, const QString& domainName,
                     const QString& trackingHost, const QString& imageHost, std::function<void(const Outcome&)> done)
{
    // All three names are tested before the first request, so a mistyped image host is reported as
    // NameRefused at once and not after the TXT check.
    const bool named = StringDomain::validateDomainField(domainName) &&
                       StringDomain::validateDomainField(trackingHost) && StringDomain::validateDomainField(imageHost);
    if (!client || !named) {
        done({Outcome::NameRefused, nullptr, QString()});
        return;
    }
    // The image host goes in before the tracking host, the reverse of this function's parameters;
    // both are texts, so a swap would still compile. Code 1, valid, is set in advance but reaches
    // the service only after the configuration check has accepted it.
    const NewDomain domain{owner.accountID, owner.userID, domainName, imageHost, trackingHost, 1};
    // Here the record stands at the domain itself, and its value is made from the whole name
    // instead of the first label.
    checkTxt(*client, domainName, txtValue(owner.accountID, domainName), owner.licenseID,
             [client, domain, done](bool accepted) {
                 if (!accepted) {
                     done({Outcome::TxtRefused, nullptr, QString()});
                     return;
                 }
                 checkConfiguration(*client, domain.name, domain.trackingHost, domain.imageHost,
                                    [client, domain, done](const Configuration& answer) {
                                        // A configuration the service did not accept is not
                                        // saved: the user corrects his DNS and checks again.
                                        if (answer.verdict != Configuration::Accepted) {
                                            // A refusal and a failed request end alike; the reason
                                            // key is empty unless the failed response named a
                                            // missing record.
                                            done({Outcome::BadConfiguration, nullptr, answer.reasonKey});
                                            return;
                                        }
                                        saveAs(client, domain, done);
                                    });
             });
}

} // namespace OwnDomain
