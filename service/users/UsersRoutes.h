#pragma once

#include "server/ServiceRequest.h"

class HttpServer;
struct ServiceContext;

// The users API: sign-in, sign-up, password reset and sign-out.
namespace UsersRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

// POST users/login (answered once the password is checked, off the server thread)
void login(const ServiceRequest& request, ServiceContext& context, ReplySink reply);
// POST users/ (answered once the password is hashed, off the server thread)
void signUp(const ServiceRequest& request, ServiceContext& context, ReplySink reply);
// POST users/password
ServiceReply resetPassword(const ServiceRequest& request, ServiceContext& context);
// POST users/logout
ServiceReply logout(const ServiceRequest& request, ServiceContext& context);

} // namespace UsersRoutes
