#pragma once

#include "core/Error.h"

#include <QString>

class CampaignContentEntity;
class CampaignRepository;

// The Link rows of a content kept in step with the links of its HTML: after every
// save of the message, rows whose link is still there are refreshed, rows of new
// links inserted and rows of links that left the document deleted.
namespace SendLinkTable {

// Rebuilds the Link rows of the content from the HTML file. Rows of ordinary links
// get the address, kind and tracking mark of their tag (a tag with an "IsFollowed"
// value is tracked); rows of unsubscribe and web-copy links only their address, and
// none is created for them. Display names, analytics contents and locations set
// elsewhere are kept. All writes go in one transaction. A missing or unreadable file
// (or a failed read of the rows) is an error: the rows stay as they were.
bool makeLinks(const CampaignContentEntity& content, const QString& htmlFilePath, CampaignRepository& repository,
               Error* error = nullptr);

} // namespace SendLinkTable
