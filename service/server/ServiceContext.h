#pragma once

class Database;
class QObject;
class ServiceKeys;

// What the request handlers work with.
struct ServiceContext
{
    Database& database;
    const ServiceKeys& keys;
    // An object of the server's thread: work finished elsewhere comes back through it
    // (the database is used on that thread only).
    QObject* serverThread = nullptr;
};
