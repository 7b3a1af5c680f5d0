#pragma once

#include <QDeadlineTimer>

// Waits, on any thread but the saves' own, until the open session's lists, blacklists and
// campaigns are saved, or the deadline passes; each wait is logged with its end. True
// when nothing is still being saved (and without an open session).
bool waitForTheSessionSaves(QDeadlineTimer deadline);
