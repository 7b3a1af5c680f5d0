#pragma once

#include "EventsLogContext.h"
#include "EventsObject.h"

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace ChangeFile {
struct Text;
}

// One item of a run of the events road (a send's routing, a send, a split-test send,
// a test send, a list or a blacklist) with its change files, whose events are read on
// first use. Used by one container on one thread.
class EventsItem
{
public:
    // The item types of the item table.
    enum Type : qint64
    {
        Routing = 0,
        Send = 1,
        SplitSend = 2,
        TestSend = 3,
        List = 4,
        Blacklist = 5
    };

    // `item`: the record of EventsGlobal::itemsByServerIDForEvents ("ItemID",
    // "ParentID", "ServerID", "Type", "LocalVersion", "ServerVersion"). The files are
    // read in the order their changes were made (by version, then name), whatever the
    // order of the folder listing.
    EventsItem(const QVariantMap& item, const QStringList& files, EventsLogContext context = {});

    const QString& ID() const { return m_ID; }
    const QString& parentID() const { return m_parentID; }
    const QString& ServerID() const { return m_serverID; }
    qint64 type() const { return m_type; }
    const QStringList& files() const { return m_files; }
    // None for an item never consolidated.
    std::optional<qint64> localVersion() const { return m_localVersion; }
    qint64 serverVersion() const { return m_serverVersion; }
    const QVariantMap& item() const { return m_item; }

    // Leaves out the files of changes up to `version` (already counted), before the
    // events are read.
    void dropFilesUpTo(qint64 version);

    // The events of every file, in file order; read on the first call and kept until
    // releaseEvents. A file that cannot be read is logged and adds nothing.
    EventsList events();
    bool hasLoadedEvents() const { return m_loaded; }
    void releaseEvents();

    // The events of every file in file order, in slices of whole lines handed to
    // `onSlice` as they are read: only the slices being read are held, not kept after.
    // A file that cannot be read is logged and adds nothing.
    void forEachEventSlice(const std::function<void(EventsList&&)>& onSlice) const;

    // The events of one file; none when it cannot be read or is not change text.
    std::optional<EventsList> eventsFromFile(const QString& path) const;

private:
    QString logPrefix() const;
    // The file's text; none (logged) when it cannot be read or is not change text.
    std::optional<ChangeFile::Text> textOfFile(const QString& path) const;

    QString m_ID;
    QString m_parentID;
    QString m_serverID;
    qint64 m_type = 0;
    QStringList m_files;
    std::optional<qint64> m_localVersion;
    qint64 m_serverVersion = 0;
    QVariantMap m_item;
    EventsLogContext m_context;
    EventsList m_events;
    bool m_loaded = false;
};
