#pragma once

class HttpServer;
struct ServiceContext;

// The shop of the users API and the account refresh, played here in place of the
// payment provider: the card on file is the account's "CreditCard" text, and no card
// number ever reaches the service.
//
// POST users/session: the sign-in record (user, token, account records) of the
//   session named by the "token" header, as the sign-in gives it.
// POST users/purchase?<one-click parameters> {"AccountID", "UserID" | "Nb"}: the
//   session's user must hold a record of the account, and the account a card on file.
//   "Product=Credits&Step=<index>&Validity=Month|Year" adds that pack's credits of the
//   account's shop (in its currency) to the user's record of the account ("UserID"
//   must be the session's user); "Product=Domain" adds "Nb" (1 to 10) domain credits
//   to the account.
namespace ShopRoutes {

void registerRoutes(HttpServer& server, ServiceContext& context);

} // namespace ShopRoutes
