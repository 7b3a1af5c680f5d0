#pragma once

class CampaignManager;

// The emptying of a campaign's recipients, before a replacing import or as the reset the
// user asks for. Off the GUI thread, while nothing else reads the campaign's recipients
// (it reads the message to tell the fields it uses).
namespace recipientsreset {

struct Cleared
{
    // How many of the removed fields the message used, counted up to 2.
    int usedFields = 0;
    // Whether every step that writes to the campaign database succeeded.
    bool stored = true;
};

// Every included and excluded record goes to its to-remove list (the save deletes the
// stored rows), the recipient fields are deleted from the campaign database and from
// the campaign, and the campaign's counts of included and excluded recipients become 0.
Cleared clear(CampaignManager& campaign);

// Clears, then recreates the campaign database's recipient tables empty (which drops
// the fields' columns too).
Cleared reset(CampaignManager& campaign);

} // namespace recipientsreset
