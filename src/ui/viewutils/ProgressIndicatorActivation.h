#pragma once

class QProgressBar;

// Busy spinners: a progress bar in its busy (no range) mode.
namespace ProgressIndicatorActivation {

// True shows the spinner and starts it; false hides it and stops it.
void activateProgressIndicator(QProgressBar* indicator, bool active);

} // namespace ProgressIndicatorActivation
