// The application module's one entry, which the program resolves once its sign-in window
// shows: the rest of the application, from that window.
#include "ApplicationMain.h"

#include "ui/shell/login/SignInWindowLayout.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void tarvonel_continue_application(SignInWindowLayout* shown, std::shared_ptr<void>* running)
{
    *running = continueApplication(std::unique_ptr<SignInWindowLayout>(shown));
}
