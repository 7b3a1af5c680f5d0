#pragma once

#include "server/ServiceRequest.h"

class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// Campaign reports: a report rendered as a PDF document or recorded for e-mailing, and
// the logos the reports show, uploaded to the account's image library and served back.
namespace ReportRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

// POST users/stats/report: {"accountid", "userid", "report"} of the session's account.
// "report"."kind" "PDF" answers the PDF document of the report's figures (with the
// logo its "report_logo_data" names, when the account's library holds it); "EMAIL"
// records the request and answers {"Code": 0}. Every request is recorded in
// report_requests. A PDF document is drawn on the worker pool (the server answers other
// requests meanwhile); a report of more than ReportPdf::MaximumRows figures is refused.
void report(const ServiceRequest& request, ServiceContext& context, ReplySink reply);

// POST images/images: a multipart body of two parts: "files", a JSON array of one
// {"category": "images", "id": "logo_<yyyyMMdd_HHmmss>_<22 characters>.jpeg",
// "partId"}, then the JPEG under the part identifier as "ExportLogo.jpeg". Stores the
// image under its id in the account's library and answers {"Code": 0}.
ServiceReply uploadImage(const ServiceRequest& request, ServiceContext& context);

// GET <account>/images/<id>: the stored image, as image/jpeg.
ServiceReply image(const ServiceRequest& request, ServiceContext& context);

// POST standin/failures/<report|image> {"count": n}: the next n requests of that
// kind answer 500 (test routes only).
ServiceReply scriptFailures(const ServiceRequest& request, ServiceContext& context);

} // namespace ReportRoutes
