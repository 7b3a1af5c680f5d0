#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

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
// The same on the campaign's row queue, after the writes asked for before; `done` hears on
// the GUI thread whether the rows were written. Called on the GUI thread.
void setAddressOfKindsLater(std::shared_ptr<CampaignManager> campaign, bool isSendA, QList<int> kinds,
                            const QString& url, std::function<void(bool written)> done);

} // namespace LinkRows
