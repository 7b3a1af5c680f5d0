#pragma once

#include "Template.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

// The online template catalogue: an XML document whose `template` elements, wherever
// they stand, each describe one gallery template.
namespace TemplateCatalogue {

// One template per `template` element, in document order, read as the catalogue
// defines it (see templateFromElement); kinds are left at 0. Nothing for a document
// that is not XML.
QList<std::shared_ptr<Template>> templatesFromXML(const QByteArray& xml, const QString& language,
                                                  const TemplateAccount& account);

// Fetches the catalogue from its configured address (TemplateService) and hands its
// templates, each of kind 1, to the success callback on the main thread.
using Success = std::function<void(const QList<std::shared_ptr<Template>>& templates)>;
using Failure = std::function<void(const Error& error)>;
void fetch(const TemplateAccount& account, Success success, Failure failure);

} // namespace TemplateCatalogue
