#pragma once

#include <QObject>
#include <QString>

// Tells that a list is no longer queued for saving: its metadata then holds the counts of
// its stored rows, and a screen that showed the list while it saved may read them again.
// One object for the process, never destroyed; its signal may be emitted on any thread.
class ListSaveNotices : public QObject
{
    Q_OBJECT
public:
    static ListSaveNotices& instance();

signals:
    // On the thread that let the list go (the save thread, mostly).
    void listUnlocked(const QString& listID);

private:
    ListSaveNotices() = default;
};
