#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

// What the service checks of each send document it receives, so that a routing that
// writes a wrong document is refused as the online service would refuse it:
// - every "{{…}}" of the subject, the addresses and both versions is a placeholder
//   the service knows, and each link, cloud image and embedded image it names is
//   listed by the document;
// - no stored merge tag ("[[{") is left in those texts;
// - each version's "urls" entries have an identifier (unique) and an address;
// - the recipient is "{{recipient.email}}";
// - each named image and attachment part was uploaded;
// - the checksum is the SHA-1 (base64) of subject "|¤|" html "|¤|" text "|¤|" size.
namespace SendDocumentCheck {

// The problems of one send document, empty when it is accepted. `uploadedParts` are
// the names of the file parts of the request.
QStringList problemsOfSend(const QJsonObject& send, const QSet<QString>& uploadedParts);

// The problems of every document of a campaign document's "sends", each prefixed with
// its send's identifier.
QStringList problemsOfCampaign(const QJsonObject& campaign, const QSet<QString>& uploadedParts);

// The checksum the document should carry.
QString expectedChecksum(const QJsonObject& send);

} // namespace SendDocumentCheck
