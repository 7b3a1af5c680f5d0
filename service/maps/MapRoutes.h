#pragma once

class HttpServer;

// The public map services the builder's map pictures use, standing in under their own
// paths (the application reaches them through its maps base address setting). They
// need no credential.
//
// GET maps/api/geocode/json?address=…&sensor=false: {"status", "results"}. An address
// containing "nowhere" answers ZERO_RESULTS, one containing "nogeometry" an OK whose
// result has no geometry; any other an OK with one result at coordinates drawn from the
// address. Without an address or sensor: 400.
//
// GET maps/api/staticmap?center=lat,lng&format=png&zoom=Z&size=WxH&markers=color:C|label:L|lat,lng
// &sensor=false: a PNG of W × H. A zoom outside 1 to 15, a size of 0 (or over 2048), a
// malformed centre or marker, an unknown colour or label: 400.
//
// Test route: GET standin/maps answers {"geocodeRequests", "staticmapRequests",
// "lastStaticmap" (the last static map query, decoded)}.
namespace MapRoutes {

void registerRoutes(HttpServer& server);

} // namespace MapRoutes
