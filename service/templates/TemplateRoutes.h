#pragma once

class HttpServer;
class TemplateShelf;
struct ServiceReply;
struct ServiceRequest;

#include <QString>

// The template catalogue of the stand-in: the catalogue document, and each template's
// archive and pictures. Every request names the service account for template requests
// with its "email" and "password" query parameters, which must be the configured ones.
namespace TemplateRoutes {

struct Account
{
    QString email;
    QString password;
};

void registerRoutes(HttpServer& server, const TemplateShelf& shelf, const Account& account);

// GET templates/catalogue
ServiceReply catalogue(const ServiceRequest& request, const TemplateShelf& shelf, const Account& account);
// GET templates/<id>/archive.zip, snapshot.png, screenshot.png, details, and
// templates/<id>/pictures/<id>-snapshot.png and <id>-screenshot.png
ServiceReply templateFile(const ServiceRequest& request, const TemplateShelf& shelf, const Account& account,
                          const QString& file);

} // namespace TemplateRoutes
