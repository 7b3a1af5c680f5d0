#pragma once

class Database;
class ServiceKeys;

// What the request handlers work with.
struct ServiceContext
{
    Database& database;
    const ServiceKeys& keys;
};
