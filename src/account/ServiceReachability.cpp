#include "ServiceReachability.h"

#include <atomic>

namespace {
std::atomic_bool reachable{true};
}

bool ServiceReachability::internetConnectionOK()
{
    return reachable.load();
}

void ServiceReachability::setInternetConnectionOK(bool isReachable)
{
    reachable.store(isReachable);
}
