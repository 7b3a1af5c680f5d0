#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class CampaignManager;
struct Error;

// The Link rows of one send's message, as the link popins change them.
namespace LinkRows {

// The identifiers of the send's HTML content and text content (empty when missing).
QStringList contentIDs(const CampaignManager& campaign, bool isSendA);

// Every link of one of the kinds in the send's two contents takes the address, in one
// transaction. False (and `error`) when it could not be written; nothing is then changed.
bool setAddressOfKinds(const CampaignManager& campaign, bool isSendA, std::initializer_list<int> kinds,
                       const QString& url, Error* error);

} // namespace LinkRows
