#include "UsersRoutes.h"

#include "server/HttpServer.h"
#include "server/ServiceContext.h"

namespace UsersRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context)
{
    using Method = QHttpServerRequest::Method;
    auto bind = [&context](ServiceReply (*handler)(const ServiceRequest&, ServiceContext&)) {
        return [handler, &context](const ServiceRequest& request) { return handler(request, context); };
    };
    server.addRoute(Method::Post, QStringLiteral("/users/login"), bind(login));
    server.addRoute(Method::Post, QStringLiteral("/users/"), bind(signUp));
    server.addRoute(Method::Post, QStringLiteral("/users/password"), bind(resetPassword));
    server.addRoute(Method::Post, QStringLiteral("/users/logout"), bind(logout));
}

} // namespace UsersRoutes
