#pragma once

class HttpServer;
struct ServiceContext;

// What the settings of the application change on the service: the account holder's
// contact details (users/update), his user name (users/username) and password
// (users/password/update), the account's notification recipients
// (users/account/notifications) and its signature (users/signature). Each request
// needs an open session of the user it names and, where it names an account, an
// account record of that user. Request bodies and tokens are never logged.
namespace AccountSettingsRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace AccountSettingsRoutes
