#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace ApplicationRelaunch {

// Starts a new instance of this executable with the same arguments, then ends this
// process at once (exit status 0) after telling the application it is about to quit
// and writing out the log. When the new instance cannot be started, the failure goes
// to the system log and the application keeps running.
void relaunch();

// The steps of relaunch() with the program, its arguments and the way this process
// ends given. Returns false when the program could not be started; `terminate` is
// then not called.
bool relaunchWith(const QString& program, const QStringList& arguments, const std::function<void()>& terminate);

} // namespace ApplicationRelaunch
