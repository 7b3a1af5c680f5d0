#pragma once

// Whether the service's users API host was last reported reachable by the
// application's network monitor. The sign-in reads it to choose between the online
// request and the offline check; it is true until a monitor says otherwise.
class ServiceReachability
{
public:
    static bool internetConnectionOK();
    static void setInternetConnectionOK(bool reachable);
};
