#pragma once

class HttpServer;
struct ServiceContext;

// The routing API: the upload of a campaign with its sends.
//
// POST re/api/campaigns, multipart/form-data from an open session (headers "token" and
// "accountId"): a "campaign" part, the gzip of the campaign document, and for each send
// of the document its "recipients-<send id>" part (gzip of one JSON line per recipient:
// "id", "email" when known, "fields" with text values) and every image and attachment
// part it names. The document, the lines and the send checksums are checked before
// anything is stored; the sends are then kept as "RECEIVED" (RoutingStore).
//
// Test route (only with --test-routes): POST standin/routing/failUploads
// {"count": n, "status": s} answers the next n uploads with status s (500 by default).
namespace RoutingRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace RoutingRoutes
