#pragma once

#include <QString>

#include <functional>
#include <memory>

class APIClient;
class Domain;

// A sending domain of the account holder's own, set up by delegating a subdomain to the
// service's name servers or by configuring its tracking and image hosts by hand: the
// proof of ownership (a TXT record), the name rules and the service's requests. The
// names are typed by the user: a request is only sent for names that pass
// StringDomain::validateDomainField, and names travel percent-encoded in paths.
// Each callback runs once, on the main thread.
namespace OwnDomain {

// The service's two name servers, to which a delegated subdomain points.
inline constexpr const char* NameServers[2] = {"ns1.dns.tarvonel.example", "ns2.dns.tarvonel.example"};

// SHA-1 of the UTF-8 bytes of the account's identifier followed by `text`, as 40
// upper-case hexadecimal digits.
QString txtValue(const QString& accountID, const QString& text);
// `owner IN TXT "value"`.
QString txtRecord(const QString& owner, const QString& value);
// Two lines, `label IN NS server`, one per name server.
QString nameServerRecords(const QString& label);

// What the check of a subdomain to delegate finds.
struct Subdomain
{
    // A proper subdomain of a registrable domain, written as a domain field.
    bool accepted = false;
    // Whether the text is a domain field (StringDomain::validateDomainField).
    bool wellFormed = false;
    // The text before the first dot, and the text after it (where the TXT record goes).
    QString firstLabel;
    QString parent;
};
Subdomain checkSubdomain(const QString& text);
// Whether the text is a proper subdomain of a domain one can register: its public suffix
// and its registrable domain are known and the registrable domain is not the text.
bool isProperSubdomain(const QString& text);

// The requests, through the account's clients. A name refused by the rules sends
// nothing and answers as a refusal.

// "re/api/domains/check/txt": whether the TXT record on `owner` holds `txt`.
void checkTxt(const APIClient& client, const QString& owner, const QString& txt, const QString& licenseID,
              std::function<void(bool accepted)> done);
// "re/api/domains/<name>/create/delegation".
void createDelegation(const APIClient& client, const QString& name, std::function<void(bool accepted)> done);

// The answer of a manual configuration check.
struct Configuration
{
    enum Verdict
    {
        Accepted,
        NotAccepted, // answered, without "ACCEPTED"
        Failed // no answer, or an error status
    };
    Verdict verdict = Failed;
    // On a failure, the text key of what the service found wrong ("tarvonelMessage"):
    // SPF or DKIM, the tracking host, the image host; empty when it said nothing.
    QString reasonKey;
};
// "re/api/domains/<domain>/configuration/check?tkDomain=…&imgDomain=…".
void checkConfiguration(const APIClient& client, const QString& domain, const QString& tracking, const QString& image,
                        std::function<void(const Configuration& answer)> done);

// A new domain of the account, as "users/domains" saves it.
struct NewDomain
{
    QString accountID;
    QString userID;
    QString name;
    QString imageHost;
    QString trackingHost;
    qint64 validity = 0;
};
// Saves the domain on the service; `done` gets the record to add to the account (built
// from the answer, the sent values where the answer lacks them), none on a failure.
void save(const APIClient& client, const NewDomain& domain, std::function<void(std::shared_ptr<Domain>)> done);
// "users/domains/delete".
void remove(const APIClient& client, const QString& accountID, const QString& userID, const QString& name,
            std::function<void(bool accepted)> done);

// The two ways through, each a chain of the requests above.
struct Owner
{
    QString accountID;
    QString userID;
    QString licenseID;
};
struct Outcome
{
    enum Step
    {
        Saved, // `domain` is the saved record, to add to the account
        NameRefused, // the name breaks the rules: nothing was sent
        TxtRefused,
        DelegationRefused,
        BadConfiguration, // `reasonKey` as Configuration gives it
        SaveFailed
    };
    Step step = SaveFailed;
    std::shared_ptr<Domain> domain;
    QString reasonKey;
};
// The subdomain's TXT record (on its parent) checked, its delegation asked, then the
// domain saved with the delegation requested (6), its hosts "img." and "eye." before it.
void delegate(const std::shared_ptr<APIClient>& client, const Owner& owner, const QString& subdomain,
              std::function<void(const Outcome&)> done);
// The domain's TXT record checked, then its configuration with the two hosts; only an
// accepted configuration is saved, valid (1).
void configureByHand(const std::shared_ptr<APIClient>& client, const Owner& owner, const QString& domain,
                     const QString& trackingHost, const QString& imageHost, std::function<void(const Outcome&)> done);

} // namespace OwnDomain
