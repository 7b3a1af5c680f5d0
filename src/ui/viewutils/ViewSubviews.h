#pragma once

class QWidget;

// Emptying a view, from any thread: the work runs on the main thread and these
// return once it is done. The child widgets are taken out of the view at once and
// deleted from the event loop; a caller that keeps one takes it out first.
namespace ViewSubviews {

void removeAllSubviews(QWidget* widget);
// The same, hiding each child first.
void removeAndHideAllSubviews(QWidget* widget);

} // namespace ViewSubviews
