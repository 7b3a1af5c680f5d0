#pragma once

class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// The users API: sign-in, sign-up, password reset and sign-out.
namespace UsersRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

// POST users/login
ServiceReply login(const ServiceRequest& request, ServiceContext& context);
// POST users/
ServiceReply signUp(const ServiceRequest& request, ServiceContext& context);
// POST users/password
ServiceReply resetPassword(const ServiceRequest& request, ServiceContext& context);
// POST users/logout
ServiceReply logout(const ServiceRequest& request, ServiceContext& context);

} // namespace UsersRoutes
