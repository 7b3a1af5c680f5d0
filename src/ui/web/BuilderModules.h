#pragma once

#include "campaigns/BuilderModuleObjects.h"

#include <QString>

#include <functional>

class WebBridge;

// Copying and deleting a module of the builder's document, with the images, Object or
// Image rows and Link rows it owns. Each is a short chain: the page lists the module's
// parts, the files and rows are done where the document's rows live (a campaign's or a
// working copy's queue), then the page changes the document.
namespace BuilderModules {

// Does the files and rows of a step with the context where they live, then `done` on
// the GUI thread: false when the work failed or could not run.
using RowWork = std::function<bool(const BuilderModuleObjects::Context& context)>;
using RowRunner = std::function<void(RowWork work, std::function<void(bool ran)> done)>;
// A runner that does the work at once, on the calling thread, with that context.
RowRunner runInPlace(const BuilderModuleObjects::Context& context);

// Copies the module (its inner markup with fresh element identifiers, image copies and
// link tags with fresh identifiers) and inserts the copy just before it. `done` gets the
// copy's markup, empty when the module is not in the document or one of its images
// could not be copied: then no file, row nor element of the copy stays. The context's
// repositories and working copy must live until `done` runs.
void duplicate(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
               std::function<void(const QString& copyHtml)> done = {});
// The same, the files and rows done through the runner (the page waits for them).
void duplicate(WebBridge& bridge, const QString& moduleId, RowRunner rows,
               std::function<void(const QString& copyHtml)> done = {});

// Removes the files and rows of the module's images and the Link rows of its links,
// then the module itself. `done` gets false when the module is not in the document.
void destroy(WebBridge& bridge, const QString& moduleId, const BuilderModuleObjects::Context& context,
             std::function<void(bool removed)> done = {});
// The same, the files and rows removed through the runner before the module leaves the
// page.
void destroy(WebBridge& bridge, const QString& moduleId, RowRunner rows, std::function<void(bool removed)> done = {});

} // namespace BuilderModules
