#pragma once

#include <QString>

#include <memory>
#include <optional>

class CampaignContentEntity;
class CampaignLinkEntity;
class CampaignRepository;

// Keeps the Link rows of one content in step with the links of its quick HTML: the
// elements "a" and "area" with an "href" and "form" with an "action", each tied to its
// row by its address and its location in the document (LibxmlTree::elementXPath). A row
// is kept, with its kind, tracking and display name, when its link is found by both,
// by the address alone (a moved link) or by the location alone (an edited address).
namespace QuickHTMLLinkManager {

// Brings the content's rows in line with the HTML, every write in one transaction; HTML
// that does not parse keeps every row, and HTML whose links all match writes nothing.
// False when the rows could not be read or written (nothing changed then).
bool careOfLinkWithHTML(const QString& html, const CampaignContentEntity& content, CampaignRepository& repository);

// A new row for a link of the content: a new short identifier, kind 3 (click), tracked
// (an empty tracking identifier). Not stored.
std::shared_ptr<CampaignLinkEntity> defaultLinkWithURL(const std::optional<QString>& url, const QString& xpath,
                                                       const QString& contentId);

} // namespace QuickHTMLLinkManager
