#pragma once

#include <QString>

#include <functional>
#include <memory>

class StoreManager;

// Sharing the open account with other people through the users API: its display name
// ("users/account/displayname") and the invitations ("users/invite"). After the
// service accepted, the session's account records are refreshed before `done` runs, so
// that the caller shows the new name or the new guest. Callbacks run on the main
// thread. Request bodies are never logged: they carry people's names and addresses.
namespace AccountSharing {

enum class Outcome
{
    Refused, // the service refused or could not be reached: nothing changed
    Refreshed, // accepted, and the session's records show it
    NotRefreshed // accepted, but the refresh failed: the records are as before
};
using Done = std::function<void(Outcome)>;

void changeDisplayName(const std::shared_ptr<StoreManager>& manager, const QString& name, Done done);

struct Invitation
{
    QString firstname;
    QString lastname;
    QString username;
};
void invite(const std::shared_ptr<StoreManager>& manager, const Invitation& invitation, Done done);

} // namespace AccountSharing
