#pragma once

#include <functional>
#include <memory>

struct SignInWindowLayout;

// The rest of the application, started once the first window shows, from that window
// (waiting): what it returns is kept until the event loop ends, and let go before the
// application object.
using ApplicationContinuation = std::function<std::shared_ptr<void>(std::unique_ptr<SignInWindowLayout> shown)>;

// A start: logging, the application object, the sign-in window shown waiting, then the
// continuation queued behind the window's first paint, the event loop, the exit status.
// Only what the first window needs runs before it: the continuation brings the rest.
int startApplication(int argc, char** argv, const ApplicationContinuation& continuation);
