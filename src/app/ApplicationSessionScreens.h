#pragma once

#include "ui/blacklists/BlacklistsSessionScreens.h"
#include "ui/lists/ListsSessionScreens.h"

// An account session's screens as the application makes them: the lists side and the
// blacklists side, each with its save thread, which the sign-out waits for.
class ApplicationSessionScreens : public ListsSessionScreens
{
public:
    BlacklistsSessionScreens& blacklists() { return m_blacklists; }

    bool isSavingBlacklist() const override { return m_blacklists.isSavingBlacklist(); }
    QStringList savingBlacklistNames() const override { return m_blacklists.savingBlacklistNames(); }
    void setBlacklistsNeedRefresh() override { m_blacklists.setBlacklistsNeedRefresh(); }

private:
    BlacklistsSessionScreens m_blacklists;
};
