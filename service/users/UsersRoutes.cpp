/*
 * Connects the paths of the users API to their handlers and has the settings and sharing routes
 * add theirs.
 */
#include "UsersRoutes.h"

#include "AccountSettingsRoutes.h"
#include "AccountSharingRoutes.h"

#include "server/HttpServer.h"
#include "server/ServiceContext.h"

namespace UsersRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    // Wraps a plain handler function so that it fits a route taking just the request. The result
    // holds its own copy of the function pointer and a reference to the context, which must
    // outlive the server's routes.
    auto bind = [&context](ServiceReply (*handler)(const ServiceRequest&, ServiceContext&)) {
        return [handler, &context](const ServiceRequest& request) { return handler(request, context); };
    };
    // The same for handlers that answer later: they receive the reply sink itself and may call it
    // after returning.
    auto bindDeferred = [&context](void (*handler)(const ServiceRequest&, ServiceContext&, ReplySink)) {
        return [handler, &context](const ServiceRequest& request, ReplySink reply) {
            handler(request, context, std::move(reply));
        };
    };
    server.addDeferredRoute(Method::Post, QStringLiteral("/users/login"), bindDeferred(login));
    server.addDeferredRoute(Method::Post, QStringLiteral("/users/"), bindDeferred(signUp));
    server.addRoute(Method::Post, QStringLiteral("/users/password"), bind(resetPassword));
    server.addRoute(Method::Post, QStringLiteral("/users/logout"), bind(logout));
    AccountSettingsRoutes::registerRoutes(server, context);
    AccountSharingRoutes::registerRoutes(server, context);
}

} // namespace UsersRoutes
