#pragma once

// How the web views' pictures reach the window. A web view is a Qt Quick scene inside a
// widget: drawn with OpenGL, it turns the whole window it sits in into an OpenGL window,
// whose first frames compile the driver's shaders on the GUI thread (the builder's first
// opening froze the window 140 ms on an idle machine with a software OpenGL driver, 750 ms
// on a loaded one). Drawn by Qt Quick's software renderer, the window keeps its raster
// drawing, and the web engine composes its pages on its own threads: the documents the
// views show (messages, editors) have no animation that would want the graphics card.
namespace WebViewComposition {

// Before the first web view, on the GUI thread: the software renderer, unless the person
// chose a renderer of their own (QT_QUICK_BACKEND, QSG_RHI_BACKEND).
void chooseBeforeTheFirstView();

} // namespace WebViewComposition
