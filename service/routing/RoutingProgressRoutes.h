#pragma once

class HttpServer;
struct ServiceContext;

// The routing service's answers about sends already uploaded: their progress
// (GET re/api/progress/), the winner of a split test (GET re/api/campaigns/<campaign>/sends),
// the rest of a split test sent with the winner the user picked
// (GET re/api/splitWinner/<campaign>/send/<send>) and cancellation
// (POST re/api/sends/<send>/cancel). The sends are those the upload stored (RoutingStore);
// each moves along its timeline (SendStateMachine) on the routing clock, from the first
// time the service looks at it. Each request first brings the account's sends up to that
// time, deciding the automatic split winners that are due (the split test is the one
// the campaign document describes, unless a test recorded another).
//
// Stand-in routes (only with test routes on):
//  POST standin/routing/sends {"id", "campaignId", "accountId", "kind", "displayName",
//       "recipients", "scheduledSendDate"}: a send stored as an upload stores it;
//  POST standin/routing/campaigns/<campaign>/split {"accountId", "triggerType", "delay"
//       (ISO 8601, "PT4H" or "P2D"), "automaticWinner"}: the split test of a campaign;
//  POST standin/routing/sends/<send>/script {"steps": [{"state", "at" (seconds from now),
//       "reason"}]}: the send's timeline from now on;
//  POST standin/routing/clock {"speed", "advanceSeconds"}: the routing clock.
namespace RoutingProgressRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace RoutingProgressRoutes
