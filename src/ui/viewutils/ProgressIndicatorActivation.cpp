#include "ProgressIndicatorActivation.h"

#include <QProgressBar>

namespace ProgressIndicatorActivation {

void activateProgressIndicator(QProgressBar* indicator, bool active)
{
    if (!indicator)
        return;
    if (active) {
        indicator->setRange(0, 0); // busy: the style animates it
        indicator->show();
    } else {
        indicator->hide();
        indicator->setRange(0, 1); // a range stops the busy animation
        indicator->reset();
    }
}

} // namespace ProgressIndicatorActivation
