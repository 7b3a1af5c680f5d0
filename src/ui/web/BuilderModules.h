#pragma once

#include "campaigns/BuilderModuleObjects.h"

#include <QString>

#include <functional>

class WebBridge;

// Copying and deleting a module of the builder's document, with the images, Object or
// Image rows and Link rows it owns. Each is a short chain: the page lists the module's
// parts, the files and rows are done here, then the page changes the document.
namespace BuilderModules {

// Copies the module (its inner markup with fresh element identifiers, image copies and
// link tags with fresh identifiers) and inserts the copy just before it. `done` gets the
// copy's markup, empty when the module is not in the document or one of its images
// could not be copied: then no file, row nor element of the copy stays. The context's
// repositories and working copy must live until `done` runs.
void duplicate(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
               std::function<void(const QString& copyHtml)> done = {});

// Removes the files and rows of the module's images and the Link rows of its links,
// then the module itself. `done` gets false when the module is not in the document.
void destroy(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
             std::function<void(bool removed)> done = {});

} // namespace BuilderModules
