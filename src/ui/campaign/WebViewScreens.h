#pragma once

// Registers the screens that are web views: the builder and its panels, the structures
// gallery and preview, the quick HTML and code editors of the message's HTML page, and
// the builder's openers of the templates section. The web views' module calls it as it
// loads; a build that links the web views in calls it at start-up.
void registerWebViewScreens();
