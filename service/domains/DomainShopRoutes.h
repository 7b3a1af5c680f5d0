#pragma once

class HttpServer;
struct ServiceContext;

// Sending domains bought from the service with the account's domain credits
// ("DomainCredits"). The session headers "token" and "accountId" name the account.
//
// GET re/api/domains/<domain>/availability: the plain text "true" when no account
//   holds the domain and its first label does not start with "taken" (how tests ask
//   for a taken name), else "false".
// POST re/api/domains/<domain>: orders a free domain for one domain credit (402
//   without one); it joins the account's "Domains", bought, valid for a year.
// POST re/api/domains/<domain>/renew {"ExpirationDate": "yyyyMMddTHHmmssZ"}: renews a
//   bought domain of the account for a year from that date, which must be its current
//   expiry, for one domain credit.
namespace DomainShopRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace DomainShopRoutes
