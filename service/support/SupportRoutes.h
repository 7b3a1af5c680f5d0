#pragma once

class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// The support desk: uploads of a log and a screenshot before a ticket is opened.
namespace SupportRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

// POST support/upload: multipart/form-data whose file parts are all named "myfile".
// Records each part (name, type, size, SHA-256; for a ".zip" part, the size and
// SHA-256 of its zlib stream once inflated, or -1 when it is not one) under a new
// reference and answers {"Code": 0, "Reference": "<reference>"}.
ServiceReply upload(const ServiceRequest& request, ServiceContext& context);

} // namespace SupportRoutes
