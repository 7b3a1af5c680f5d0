#pragma once

class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// The main API's checks of an account's sending domains. The session headers "token"
// and "accountId" name an open session and an account its user may open; the domain
// must be one of that account's "Domains". Each check is recorded.
namespace DomainRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

// GET re/api/domains/<domain>/configuration/check?tkDomain=…&imgDomain=…
ServiceReply checkConfiguration(const ServiceRequest& request, ServiceContext& context);
// POST re/api/domains/<domain>/checker/delegation
ServiceReply checkDelegation(const ServiceRequest& request, ServiceContext& context);

} // namespace DomainRoutes
