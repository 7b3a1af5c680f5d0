#include "AreaSessionFacts.h"

#include "campaignmanager/CampaignSession.h"
#include "session/Session.h"
#include "storage/CampaignIndexer.h"

void registerAreaSessionFacts()
{
    // The task area, the background-save notice and the file reveal belong to the
    // screens: they keep what the shell registered before this opening.
    CampaignSession session = CampaignSession::current();
    session.currentLoginID = [] { return Session::currentLoginID(); };
    session.userSettings = [] { return Session::currentMainUserSettingEntity(); };
    session.mainMetadata = [] { return Session::currentMainMetadata(); };
    session.campSettings = [] { return Session::currentMainCampSettingsEntity(); };
    session.campaignIndexer = []() -> std::shared_ptr<Indexer> { return Session::campaignIndexer(); };
    CampaignSession::registerSession(std::move(session));
}
