#pragma once

#include "TemplateMetadata.h"

#include <QList>

#include <memory>

// The saved templates of an account, found by their ".metadata" files under the
// account's Templates folder. Stateless; any thread.
namespace TemplateManager {

// Every saved template whose metadata loads, in the order of the folder walk; a
// damaged file is left out. Templates in the recycle bin are included (the gallery
// leaves them out).
QList<std::shared_ptr<TemplateMetadata>> getAllTemplateMetadataForAccountID(const QString& accountID);
// The number of ".metadata" files found, damaged ones included.
qsizetype templatesCountForAccountID(const QString& accountID);
// Gives the template a new display name and saves its metadata.
bool renameTemplate(TemplateMetadata& metadata, const QString& displayName, Error* error = nullptr);
// Removes the template's whole folder. A folder outside the account's Templates
// folder is refused. Failures are logged.
void deleteTemplate(const TemplateMetadata& metadata);

} // namespace TemplateManager
