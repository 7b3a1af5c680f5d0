#pragma once

#include <QStringList>

#include <functional>
#include <memory>

// What a build adds to the application once it is wired (a test build, its driver): made
// from the command line before the launch, kept until the event loop ends, and let go
// before the application object.
using ApplicationExtension = std::function<std::shared_ptr<void>(const QStringList& arguments)>;

// The application's whole run: logging, the application object, the wiring, the event
// loop, the exit status.
int runApplication(int argc, char** argv, const ApplicationExtension& extension = {});
