#include "EventsMetadataWatcher.h"

#include "core/DataKind.h"
#include "core/Dispatch.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>

namespace {

const QString MetadataName = QStringLiteral(".metadata");

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

std::shared_ptr<EventsMetadataWatcher> EventsMetadataWatcher::make(const QString& accountID)
{
    // The watcher is the main thread's (its signals arrive there); it starts watching once
    // the main thread gets to it. Until then the changes say "everything", so nothing
    // that changes meanwhile is missed.
    auto* made = new EventsMetadataWatcher(accountID);
    const auto build = [made] {
        made->m_watcher = new QFileSystemWatcher();
        QObject::connect(made->m_watcher, &QFileSystemWatcher::directoryChanged,
                         [made](const QString& path) { made->folderChanged(path); });
        QObject::connect(made->m_watcher, &QFileSystemWatcher::fileChanged,
                         [made](const QString& path) { made->fileChanged(path); });
        made->watchKindFolders();
    };
    runOnMainThreadAsync(build);
    return std::shared_ptr<EventsMetadataWatcher>(made, [](EventsMetadataWatcher* watcher) {
        if (onMainThread() || !QCoreApplication::instance())
            delete watcher;
        else
            runOnMainThreadAsync([watcher] { delete watcher; });
    });
}

EventsMetadataWatcher::EventsMetadataWatcher(QString accountID)
    : m_accountID(std::move(accountID))
{
    m_changes.everything = true;
    for (const DataKind kind : {DataKind::Campaigns, DataKind::Lists, DataKind::Blacklists}) {
        const QString folder = FileSystem::pathForKind(kind, m_accountID);
        if (!folder.isEmpty())
            m_kindFolders.append(QDir::cleanPath(folder));
    }
    if (!m_kindFolders.isEmpty())
        m_accountFolder = QFileInfo(m_kindFolders.first()).absolutePath();
}

EventsMetadataWatcher::~EventsMetadataWatcher()
{
    delete m_watcher;
}

EventsMetadataChanges EventsMetadataWatcher::takeChanges()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_changes, EventsMetadataChanges());
}

void EventsMetadataWatcher::addPath(const QString& path)
{
    if (m_watcher->files().contains(path) || m_watcher->directories().contains(path))
        return;
    if (!m_watcher->addPath(path)) {
        // Out of watches (a system limit): the registration walks every folder.
        std::lock_guard lock(m_mutex);
        if (!m_changes.everything)
            QV_LOG_WARN("[EVENTS] Cannot watch %1: the next run looks at every folder", path);
        m_changes.everything = true;
    }
}

void EventsMetadataWatcher::watchKindFolders()
{
    if (!m_accountFolder.isEmpty() && QFileInfo(m_accountFolder).isDir())
        addPath(m_accountFolder);
    for (const QString& kindFolder : std::as_const(m_kindFolders)) {
        if (!QFileInfo(kindFolder).isDir())
            continue;
        addPath(kindFolder);
        for (const QString& name : QDir(kindFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            watchObjectFolder(kindFolder + u'/' + name);
    }
}

void EventsMetadataWatcher::watchObjectFolder(const QString& folder)
{
    if (m_watcher->directories().contains(folder))
        return;
    addPath(folder);
    const QString metadata = folder + u'/' + MetadataName;
    if (QFileInfo::exists(metadata))
        addPath(metadata);
    markChanged(folder);
}

void EventsMetadataWatcher::folderChanged(const QString& path)
{
    const QString folder = QDir::cleanPath(path);
    if (folder == m_accountFolder) {
        // A kind folder may have just been made.
        watchKindFolders();
        return;
    }
    if (m_kindFolders.contains(folder)) {
        // An object folder appeared (a new one is watched and reported) or went.
        for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            watchObjectFolder(folder + u'/' + name);
        return;
    }
    // Inside an object folder: its metadata was written anew (saved through a rename).
    const QString metadata = folder + u'/' + MetadataName;
    if (QFileInfo::exists(metadata))
        addPath(metadata);
    markChanged(folder);
}

void EventsMetadataWatcher::fileChanged(const QString& path)
{
    // A file replaced by a rename is no longer watched: watch the new one.
    if (QFileInfo::exists(path))
        addPath(path);
    markChanged(QFileInfo(path).absolutePath());
}

void EventsMetadataWatcher::markChanged(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    std::lock_guard lock(m_mutex);
    m_changes.folders.insert(folder);
}
