#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QString>

// Waits, on any thread but the saves' own, until the open session's lists, blacklists and
// campaigns are saved, or the deadline passes; each wait is logged with its end. True
// when nothing is still being saved (and without an open session).
bool waitForTheSessionSaves(QDeadlineTimer deadline);

// One piece of work of the open session that an exit still waits for: a list, a
// blacklist or a campaign being saved (by its name, empty when it has none), or the task
// notices' work or the periodic tasks still running.
struct SaveUnderWay
{
    enum class Kind
    {
        List,
        Blacklist,
        Campaign,
        Tasks
    };
    Kind kind;
    QString name;

    bool operator==(const SaveUnderWay&) const = default;
};

// What a sign-out or a quit waits for now, in the order it waits: the lists, the
// blacklists, the campaigns, then the tasks. Empty without an open session. Any thread.
QList<SaveUnderWay> savesUnderWay();
