#pragma once

#include <QStringList>

#include <functional>
#include <memory>

struct SignInWindowLayout;

// What a build adds to the application once it is wired (a test build, its driver): made
// from the command line before the launch, kept until the event loop ends, and let go
// before the application object.
using ApplicationExtension = std::function<std::shared_ptr<void>(const QStringList& arguments)>;

// The application past its first window: the wiring, the delegate's launch, the sign-in
// window taken over from the start. What it returns holds the running application.
std::shared_ptr<void> continueApplication(std::unique_ptr<SignInWindowLayout> shown,
                                          const ApplicationExtension& extension = {});

// The application's whole run in one program: the start (ApplicationStart.h), then the
// rest of the application straight away.
int runApplication(int argc, char** argv, const ApplicationExtension& extension = {});
