#pragma once

class HttpServer;
struct ServiceContext;

// The main API's checks of an account's sending domains, and the users API's save of a
// domain record. The session headers "token" and "accountId" name an open session and
// an account its user may open; the domain must be one of that account's "Domains".
// Each check is recorded.
//
// GET re/api/domains/<domain>/configuration/check?tkDomain=…&imgDomain=…
// POST re/api/domains/<domain>/checker/delegation
// POST re/api/domains/check/txt {"domainName", "txt", "licenseId"}: whether the TXT
//   record of the owner holds the value; an accepted check proves the account holds the
//   owner and the domains under it.
// POST re/api/domains/<subdomain>/create/delegation: accepted once the parent is proven.
// A configuration check is accepted for the account's domains and for proven ones; a
//   wrong configuration is answered 400 with what was found ("tarvonelMessage":
//   "spfDomain", "dkimDomain", "tkDomain", "imgDomain").
// POST users/domains ("AccountID", "DomainName", hosts, dates, "Validity"): the code is
//   the service's to give: a record may claim the valid code (1) only when the
//   domain's last configuration check was accepted. Answers the saved "Id",
//   "TrackingDomainName", "ImgDomainName" and "LastCheck" ("yyyyMMdd'T'HHmmss'Z'").
// POST users/domains/delete ("AccountID", "DomainName"): a domain not bought.
//
// With the test routes:
// POST standin/domains/verdicts {"Domain", "Configuration": "accepted" | "refused" |
//   "garbled" | "failed" | "spf" | "tracking" | "image", "Delegation": "accepted" |
//   "pending", "Txt": "accepted" | "missing", "Create": "accepted" | "refused"}: how the
//   checks of that domain (the owner for "Txt") answer from now on (by default:
//   accepted).
// GET standin/domains/checks: {"checks": [{"kind", "path", "body"}]}, the checks
//   received in order, each with its path and query as they arrived (still encoded) and
//   the TXT check's body.
namespace DomainRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace DomainRoutes
