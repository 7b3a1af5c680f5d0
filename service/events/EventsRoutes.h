#pragma once

class EventsHub;
class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// The stand-in's own control of the events websocket, for tests and demonstrations.
namespace EventsRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context, EventsHub& hub);

// POST standin/events: {"UserID", "Events": [objects]} sends one messages frame of the
// events to the user's websockets; {"UserID", "Frame": text} sends a frame as it is.
// Answers {"Code": 0, "Delivered": <websockets reached>}.
ServiceReply push(const ServiceRequest& request, EventsHub& hub);

} // namespace EventsRoutes
