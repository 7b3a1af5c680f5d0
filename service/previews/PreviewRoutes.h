#pragma once

class HttpServer;
struct ServiceContext;

// The inbox-preview service, under the front API's "pvw/":
//  POST pvw/external//j_spring_security_check (form j_username, j_password): a redirect
//       carrying the remember-me cookie, whose value is the token of the other routes;
//       a refused sign-in is a redirect without it;
//  GET  pvw/external/account (headers username, pvw_token): {"id"};
//  GET  pvw/external/account/<id>/allcapturetype/<language>: the capture types;
//  GET  pvw/external/account/<id>/folderByName/<name>: {"id"}, or 404 with no body;
//  POST pvw/external/account/<id>/folder (header pvw_folderName): {"id"};
//  GET  pvw/external/account/<id>/folder/<folder>/test: [{"id", "description"}];
//  POST pvw/external/account/<id>/folder/<folder>/test {"dataName"}: {"id"};
//  POST pvw/external/account/<id>/folder/<folder>/test/<test>/version: {"id", "generatedId"};
//  GET  pvw/external/account/<id>/version/<version>/captureType: {"captures"}, whose states
//       move on the routing clock: waiting, acknowledged, then processed with a file;
//  GET  pvw/captures/<file>: the capture's PNG.
// Every route but the sign-in and the captures checks the token and the account.
//  POST standin/pvw/script {"finishSeconds", "finishOnCheck", "missingCaptureType",
//       "unsafeNameCaptureType", "neverFinal"}: when captures end (seconds on the clock, or
//       the version's n-th check), a capture type whose file is missing, one whose file
//       name climbs out of its folder, versions that never end.
namespace PreviewRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace PreviewRoutes
