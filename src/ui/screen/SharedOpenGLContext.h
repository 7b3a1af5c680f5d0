#pragma once

// The OpenGL context every context of the process shares with, which the web engine
// needs before it loads: made when it is first needed rather than with the application
// object, so a start that shows no web view makes no OpenGL context (on a display, its
// driver's libraries and threads would come before the first window). The attribute
// that tells Qt's own OpenGL users to share with it is set with it.
namespace SharedOpenGLContext {

// The part that must run on the GUI thread: sets the sharing attribute. Before a
// worker thread makes the context.
void prepare();

// Makes the context once, on the calling thread, and hands it to the GUI thread. On a
// worker thread only where the platform makes OpenGL contexts on any thread: elsewhere
// the call on the GUI thread makes it. As Qt's own, it is set even when the platform
// makes none (the offscreen platform): the web engine then renders without OpenGL. A
// second caller waits for the first. It is let go as the application object goes, after
// the web engine.
void ensure();

} // namespace SharedOpenGLContext
