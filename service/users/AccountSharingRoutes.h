#pragma once

class HttpServer;
struct ServiceContext;

// Sharing an account with other people, for the account's administrators: the session's
// user must be the body's "UserID" and an administrator of "AccountID".
//
// POST users/account/displayname {"AccountID", "DisplayName", "UserID"}: the name the
//   account is shown under to the people it is shared with (1 to 100 characters).
// POST users/invite {"AccountID", "Firstname", "Lastname", "UserID", "Username"}: the
//   person of the address (made when unknown; such a person cannot sign in until the
//   invitation is accepted) gets a record of the account in the pending state 0, listed
//   among the account's guests.
namespace AccountSharingRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace AccountSharingRoutes
