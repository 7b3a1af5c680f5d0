#pragma once

class Database;
class RoutingClock;
class ServiceKeys;

// What the request handlers work with.
struct ServiceContext
{
    Database& database;
    const ServiceKeys& keys;
    // The time the routing service's sends move by.
    RoutingClock& routingClock;
};
