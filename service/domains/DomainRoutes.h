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
// POST users/domains ("AccountID", "DomainName", hosts, dates, "Validity"): the code is
//   the service's to give: a record may claim the valid code (1) only when the
//   domain's last configuration check was accepted.
//
// With the test routes:
// POST standin/domains/verdicts {"Domain", "Configuration": "accepted" | "refused" |
//   "garbled" | "failed", "Delegation": "accepted" | "pending"}: how the checks of that
//   domain answer from now on (by default: accepted for the account's domains).
// GET standin/domains/checks: {"checks": [{"kind", "path"}]}, the checks received in
//   order, each with its path and query as they arrived (still encoded).
namespace DomainRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace DomainRoutes
