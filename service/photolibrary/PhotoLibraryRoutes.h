#pragma once

class HttpServer;
struct ServiceContext;

// The photo library every account may use: a tree of folders and stock photos, and the
// photos themselves on the accounts' image domains.
//
// GET images/images/library/?lang=<lang>: for a session of the account (headers and
// Basic authorization as every session route), {"responseElements": [...],
// "tarvonelStatus", "thumbnailsDirectoryName"}; each element has "name" and "kind"
// ("directory" for a folder, "photo"), a folder its "children", a photo its "size" and
// its "url" ("/img/<account>/library/<file>").
//
// GET <account>/library/<file>: the photo, as image/jpeg. It needs no API credential:
// the image domains serve anyone who reads a message.
//
// Test routes: GET standin/photolibrary answers {"imageRequests": n}, the photos asked
// for since the start; POST standin/photolibrary {"treeFailures": n} makes the next n
// tree requests answer 500.
namespace PhotoLibraryRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace PhotoLibraryRoutes
