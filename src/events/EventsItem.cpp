#include "EventsItem.h"

#include "ChangeFile.h"
#include "EventsParser.h"

#include "core/Log.h"
#include "core/ObjectNull.h"

#include <QElapsedTimer>

namespace {

std::optional<qint64> optionalInteger(const QVariant& value)
{
    return ObjectNull::isNotNull(value) ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

EventsItem::EventsItem(const QVariantMap& item, const QStringList& files, EventsLogContext context)
    : m_ID(item.value(QStringLiteral("ItemID")).toString())
    , m_parentID(item.value(QStringLiteral("ParentID")).toString())
    , m_serverID(item.value(QStringLiteral("ServerID")).toString())
    , m_type(item.value(QStringLiteral("Type")).toLongLong())
    , m_files(ChangeFile::sortedByVersion(files))
    , m_localVersion(optionalInteger(item.value(QStringLiteral("LocalVersion"))))
    , m_serverVersion(item.value(QStringLiteral("ServerVersion")).toLongLong())
    , m_item(item)
    , m_context(std::move(context))
{
}

QString EventsItem::logPrefix() const
{
    return m_context.itemPrefix(m_ID, m_parentID, m_type);
}

EventsList EventsItem::events()
{
    if (m_loaded)
        return m_events;
    QElapsedTimer total;
    total.start();
    EventsList events;
    for (const QString& path : std::as_const(m_files)) {
        QElapsedTimer timer;
        timer.start();
        if (std::optional<EventsList> fileEvents = eventsFromFile(path))
            events.append(std::move(*fileEvents));
        QV_LOG_INFO("%1 Events parsing finished in %2s", logPrefix(), seconds(timer));
    }
    QV_LOG_INFO("%1 Events loading finished in %2s", logPrefix(), seconds(total));
    m_events = std::move(events);
    m_loaded = true;
    return m_events;
}

void EventsItem::releaseEvents()
{
    m_events = EventsList();
    m_loaded = false;
}

std::optional<ChangeFile::Text> EventsItem::textOfFile(const QString& path) const
{
    QElapsedTimer timer;
    timer.start();
    ChangeFile::Failure failure = ChangeFile::Failure::Unreadable;
    QString description;
    std::optional<ChangeFile::Text> text = ChangeFile::read(path, &failure, &description);
    if (!text) {
        if (failure == ChangeFile::Failure::Unreadable)
            QV_LOG_ERROR("%1 Error read data diff : %2 -> %3", logPrefix(), path, description);
        else
            QV_LOG_ERROR("%1 Unable to read event diff : %2 (%3)", logPrefix(), path, description);
        return std::nullopt;
    }
    QV_LOG_INFO("%1 Events file loaded in %2s", logPrefix(), seconds(timer));
    return text;
}

void EventsItem::forEachEventSlice(const std::function<void(EventsList&&)>& onSlice) const
{
    for (const QString& path : m_files) {
        QElapsedTimer timer;
        timer.start();
        std::optional<ChangeFile::Text> text = textOfFile(path);
        if (!text)
            continue;
        const qsizetype count = EventsParser::parseInSlices(text->bytes, onSlice, std::move(text->owner));
        QV_LOG_INFO("%1 %2 event(s) read in slices in %3s", logPrefix(), count, seconds(timer));
    }
}

std::optional<EventsList> EventsItem::eventsFromFile(const QString& path) const
{
    std::optional<ChangeFile::Text> text = textOfFile(path);
    if (!text)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    EventsList events = EventsParser::parse(text->bytes, &m_context, std::move(text->owner));
    QV_LOG_INFO("%1 %2 event(s) parsed in %3s", logPrefix(), events.size(), seconds(timer));
    return events;
}

void EventsItem::dropFilesUpTo(qint64 version)
{
    m_files.removeIf([version](const QString& path) { return ChangeFile::versionOfFile(path) <= version; });
}
