#pragma once

#include "model/Records.h"

#include <optional>

struct ServiceContext;
struct ServiceRequest;

// The account a request's session may work on: the "token" header names a session
// whose user holds a license of the account the "accountId" header names; none
// otherwise.
std::optional<AccountRow> sessionAccount(const ServiceRequest& request, ServiceContext& context);
