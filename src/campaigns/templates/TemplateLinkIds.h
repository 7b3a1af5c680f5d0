#pragma once

#include <QHash>
#include <QString>

// The link identifiers of a template's content files, renewed when the template is
// copied, so that the copy's links never share rows with the original's.
namespace TemplateLinkIds {

// The text with every link tag ([[{"link":{…"ID":…}}]], in its stored or attribute
// form) given a new identifier: the same old identifier gets the same new one in every
// text sharing `renewed`, where fresh ones are added. Only the identifier's value
// changes: the rest of each tag, and the text around the tags, keep their exact text.
// Field and system tags, and tags that do not read as JSON, are left as they are.
QString renew(const QString& text, QHash<QString, QString>& renewed);

} // namespace TemplateLinkIds
