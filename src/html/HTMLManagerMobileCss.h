#pragma once

#include <QString>

#include <optional>

struct _xmlNode;

// The narrow-screen style sheet of a builder message, computed from the sizes,
// paddings and borders the editor wrote into the document. Stateless; any thread.
namespace HTMLManager {

// Rules that fit the container, the main table, every module, column table, column
// and floating image and every wide button into `mobileWidth` pixels, then set
// ".contenu" text (and 14-pixel header and footer links) to 12 pixels. With
// `withDesktopRules`, the desktop style sheet comes first and the mobile rules are
// wrapped in a max-width 479px media query. Nothing when the HTML is empty or lacks the
// container table (#conteneur) or the main table (#table_global). A rule that would
// divide by a width that is not positive is left out.
std::optional<QString> getCssResponsive(const QString& html, qint64 mobileWidth, bool withDesktopRules);

// Whether the node lies inside the candidate (the same node met, walking up, before a
// body element). A body candidate contains nothing.
bool isHisChild(_xmlNode* candidate, _xmlNode* node);

} // namespace HTMLManager
