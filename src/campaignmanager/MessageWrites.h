#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The writes of a send's message still under way (the builder's recording of its
// document, rows and captures, which ends in the background after the builder is
// left): what replaces the message waits until they are over, so that none of them
// lands after it. Main thread only.
class MessageWrites
{
public:
    // A write of the send's message starts; each begin is ended once.
    void begin(const QString& sendID);
    void end(const QString& sendID);
    bool isPending(const QString& sendID) const { return m_pending.value(sendID) > 0; }
    // `then` runs at once when no write of the send is under way, else once the last
    // one ends.
    void whenSettled(const QString& sendID, std::function<void()> then);

private:
    QHash<QString, int> m_pending;
    QHash<QString, QList<std::function<void()>>> m_waiters;
};
