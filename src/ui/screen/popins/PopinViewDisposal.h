#pragma once

class QWidget;

namespace PopinViewDisposal {

// Hides the view and deletes it from the event loop (at once without an application):
// a popin may be let go from inside one of its own buttons' handlers.
void dispose(QWidget* view);

} // namespace PopinViewDisposal
