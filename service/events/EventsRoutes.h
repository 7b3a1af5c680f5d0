#pragma once

class EventsHub;
class EventsStore;
class HttpServer;
struct ServiceContext;
struct ServiceReply;
struct ServiceRequest;

// The events store and the stand-in's own control of the events websocket.
namespace EventsRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context, EventsHub& hub, EventsStore& store);

// GET eventstore/data/<user id> (headers "token", "accountId"): the newest version of
// every item of the account, {"<server id>/diffs": {"version": n}}.
ServiceReply versions(const ServiceRequest& request, ServiceContext& context, EventsStore& store);
// PUT eventstore/data/<user id> with {"<server id>": {"version": n}}: the "events.zip"
// of the newer change files.
ServiceReply download(const ServiceRequest& request, ServiceContext& context, EventsStore& store);

// POST standin/events: {"UserID", "Events": [objects]} sends one messages frame of the
// events to the user's websockets; {"UserID", "Frame": text} sends a frame as it is.
// Answers {"Code": 0, "Delivered": <websockets reached>}.
ServiceReply push(const ServiceRequest& request, EventsHub& hub);
// POST standin/events/changes: {"AccountID", "ServerID", "Events": [objects of texts]}
// adds one change file to the item (a list, a blacklist, a send's routing) and
// announces it. Answers {"Code": 0, "Version": n}. With {"AccountID", "Changes":
// {"<server id>": [events]}} several items at once, announced in one frame; answers
// {"Code": 0, "Versions": {"<server id>": n}}.
ServiceReply addChanges(const ServiceRequest& request, EventsStore& store);
// POST standin/events/outage: {"Failures": n}: the next n downloads answer 503.
ServiceReply outage(const ServiceRequest& request, EventsStore& store);
// POST standin/events/close: {"UserID"}: the service closes the user's websockets.
// Answers {"Code": 0, "Closed": n}.
ServiceReply close(const ServiceRequest& request, EventsHub& hub);

} // namespace EventsRoutes
