#pragma once

class QVAppDelegate;

// Every registration of the application, in one place: the session's builder and the
// shell that the account session talks to, the popins' host, the task area of the
// lower areas, the home screen, the navigator's destinations and the campaign pages,
// the quit and sign-out questions. main() calls it once, before the launch; nothing
// else registers. A destination whose screen is not built yet stays unregistered, so
// that every control leading to it is hidden.
void wireApplication(QVAppDelegate& delegate);
