#pragma once

#include "Template.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

// The online template catalogue: an XML document whose `template` elements, wherever
// they stand, each describe one gallery template.
namespace TemplateCatalogue {

// One template per `template` element, in document order, read as the catalogue
// defines it (see templateFromElement); kinds are left at 0. Nothing for a document
// that is not XML.
QList<std::shared_ptr<Template>> templatesFromXML(const QByteArray& xml, const QString& language,
                                                  const TemplateAccount& account);

// The same, or none for a document that is not XML (an empty answer included).
std::optional<QList<std::shared_ptr<Template>>> readCatalogue(const QByteArray& xml, const QString& language,
                                                              const TemplateAccount& account);

// Whether the catalogue's entry of that name is never shown (exact comparison).
bool isHiddenName(const QString& name);

// Fetches the catalogue from its configured address (TemplateService) and hands its
// templates, each of kind 1 and none of a hidden name, to the success callback on the
// main thread. An empty answer, or one that is not an XML document, is a failure: the
// caller keeps no list and asks again next time.
using Success = std::function<void(const QList<std::shared_ptr<Template>>& templates)>;
using Failure = std::function<void(const Error& error)>;
void fetch(const TemplateAccount& account, Success success, Failure failure);

} // namespace TemplateCatalogue
