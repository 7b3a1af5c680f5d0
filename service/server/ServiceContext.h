#pragma once

class Database;
class QObject;
class RoutingClock;
class ServiceKeys;

// What the request handlers work with.
struct ServiceContext
{
    Database& database;
    const ServiceKeys& keys;
    // The time the routing service's sends move by.
    RoutingClock& routingClock;
    // An object of the server's thread: work finished elsewhere comes back through it
    // (the database is used on that thread only).
    QObject* serverThread = nullptr;
};
