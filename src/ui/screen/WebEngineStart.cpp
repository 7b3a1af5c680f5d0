#include "WebEngineStart.h"

#include "core/Strings.h"

#include <QByteArray>

#include <unistd.h>

namespace {

// The two ways the engine is told to run without its sandbox: Qt's own variable, and the
// flag handed to the engine.
bool sandboxTurnedOff()
{
    if (!qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    return qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains(QByteArrayLiteral("--no-sandbox"));
}

} // namespace

namespace WebEngineStart {

QString cannotStartReason()
{
    // The engine refuses to start its sandbox as the super-user.
    if (::geteuid() == 0 && !sandboxTurnedOff())
        return Strings::text(QStringLiteral("UcWebViews_CannotStartAsSuperUser"));
    return {};
}

} // namespace WebEngineStart
