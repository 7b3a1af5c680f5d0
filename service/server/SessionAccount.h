#pragma once

#include "model/Records.h"

#include <optional>

struct ServiceContext;
struct ServiceRequest;

// The account a request's session may work on: the session of its "token" header must
// be open and its user must hold an account record of the "accountId" header's account.
// None otherwise.
std::optional<AccountRow> sessionAccount(const ServiceRequest& request, ServiceContext& context);
