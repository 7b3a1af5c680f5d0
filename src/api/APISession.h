#pragma once

#include <QString>

#include <functional>

// What the requests of the open account session carry: its identifiers and
// credentials. The session layer owns the open account and registers the provider; the
// areas between it and the API (campaign templates, report exports) read the facts here,
// so that they never include the session layer.
struct APISessionFacts
{
    QString loginID;
    QString accountID;
    QString token;
    QString licenseID;
    QString licenseKey;
    // The account record's default image domain: addresses of the account's images.
    QString defaultImageDomain;
};

namespace APISession {

using Provider = std::function<APISessionFacts()>;

// Registered by the session layer when its first session opens; a null provider
// forgets it. May be called from any thread.
void setProvider(Provider provider);
// The facts of the open session; every fact empty without a session or a provider.
APISessionFacts current();

} // namespace APISession
