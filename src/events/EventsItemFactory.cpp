#include "EventsItemFactory.h"

#include "ChangeFile.h"
#include "EventsContainer.h"
#include "EventsGlobal.h"
#include "EventsItem.h"
#include "EventsStopSignal.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ObjectNull.h"
#include "core/ZipArchive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace {

std::atomic<long long> firstRetryMs = 3'000;
std::atomic<long long> maximumRetryMs = 60'000;

const QString kLocalVersion = QStringLiteral("LocalVersion");
const QString kServerVersion = QStringLiteral("ServerVersion");

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

qint64 localVersionOf(const QVariantMap& record)
{
    const QVariant version = record.value(kLocalVersion);
    return ObjectNull::isNotNull(version) ? version.toLongLong() : 0;
}

// Change archives hold one file per change of every item behind: far more entries than
// a template, and files of tens of megabytes.
ZipArchive::Limits archiveLimits()
{
    ZipArchive::Limits limits;
    limits.maxEntries = 200'000;
    limits.maxTotalBytes = 4LL * 1024 * 1024 * 1024;
    return limits;
}

} // namespace

EventsItemFactory::EventsItemFactory(std::shared_ptr<EventsGlobal> global, EventsExchange exchange,
                                     EventsLogContext context, std::shared_ptr<const EventsStopSignal> stop,
                                     ContainerMaker makeContainer)
    : m_global(std::move(global))
    , m_exchange(std::move(exchange))
    , m_context(std::move(context))
    , m_stop(stop ? std::move(stop) : std::make_shared<EventsStopSignal>())
    , m_makeContainer(std::move(makeContainer))
{
}

void EventsItemFactory::setRetryDelays(RetryDelays delays)
{
    firstRetryMs = delays.first.count();
    maximumRetryMs = delays.maximum.count();
}

EventsItemFactory::RetryDelays EventsItemFactory::retryDelays()
{
    return {std::chrono::milliseconds(firstRetryMs.load()), std::chrono::milliseconds(maximumRetryMs.load())};
}

std::chrono::milliseconds EventsItemFactory::retryDelay(int failedTries, const RetryDelays& delays)
{
    std::chrono::milliseconds delay = delays.first;
    for (int i = 1; i < failedTries && delay < delays.maximum; ++i)
        delay *= 2;
    return std::min(delay, delays.maximum);
}

EventsItemFactory::Containers EventsItemFactory::makeWithEvents(const QVariantMap& queue, const QString& tempPath)
{
    QElapsedTimer timer;
    timer.start();
    const QVariantMap items = m_global ? m_global->itemsByServerIDForEvents(queue) : QVariantMap();
    if (items.isEmpty())
        return {};
    QV_LOG_DEBUG("%1 %2/%3 item(s) retrieved in %4s", m_context.prefix(), items.size(), queue.size(), seconds(timer));
    const QString archive = tempPath + QStringLiteral("/events.zip");
    if (!pullEventsWithItems(items, archive))
        return {};
    const QString folder = tempPath + QStringLiteral("/events");
    unzipAndRemoveFile(archive, folder);
    Containers containers = makeEventItemsFactoryFrom(folder, items);
    QV_LOG_DEBUG("%1 %2 Parent EventsItem(s) retrieved ", m_context.prefix(), containers.size());
    return containers;
}

void EventsItemFactory::getAllEventsVersions(std::function<void(const QVariantMap&)> success,
                                             std::function<void()> failure) const
{
    QV_LOG_DEBUG("%1 All events pulling...", m_context.prefix());
    m_exchange.getAllVersions(
        [context = m_context, success = std::move(success)](const QVariantMap& versions, int status) {
            QV_LOG_DEBUG("%1 All events pulling succeeded (%2)", context.prefix(), status);
            if (success)
                success(versions);
        },
        [context = m_context, failure = std::move(failure)](const QString& error) {
            QV_LOG_DEBUG("%1 Error all events pulling :  failure = %2", context.prefix(), error);
            if (failure)
                failure();
        });
}

bool EventsItemFactory::pullEventsWithItems(const QVariantMap& items, const QString& archivePath)
{
    m_lastTryCount = 0;
    QV_LOG_DEBUG("%1 Check events to pull started", m_context.prefix());
    QElapsedTimer timer;
    timer.start();
    QJsonObject body;
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        const QVariantMap record = it.value().toMap();
        const qint64 local = localVersionOf(record);
        if (local < record.value(kServerVersion).toLongLong())
            body.insert(it.key(), QJsonObject{{QStringLiteral("version"), local}});
    }
    QV_LOG_DEBUG("%1 Check events to pull finished in %2s with %3 items", m_context.prefix(), seconds(timer),
                 body.size());
    if (body.isEmpty()) {
        QV_LOG_DEBUG("%1 No event to pull", m_context.prefix());
        return false;
    }
    QV_LOG_VERBOSE("%1 Events pulling started with %2 items", m_context.prefix(), body.size());
    timer.restart();
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const RetryDelays delays = retryDelays();
    while (true) {
        ++m_lastTryCount;
        int progressCalls = 0;
        const auto progress = [&](qint64 bytes) {
            if (++progressCalls % 100 == 0)
                QV_LOG_DEBUG("%1 Download progress : %2", m_context.prefix(), bytes);
        };
        QV_LOG_INFO("%1 Events download started to %2", m_context.prefix(), archivePath);
        QString error;
        if (m_exchange.download(json, archivePath, *m_stop, progress, &error)) {
            QV_LOG_INFO("%1 Events downloaded successfully to %2", m_context.prefix(), archivePath);
            break;
        }
        QV_LOG_ERROR("%1 Error during download -> %2", m_context.prefix(), error);
        // The session closes: the run gives up; the items stay behind for the next session.
        if (m_stop->isRaised() || !m_stop->sleepFor(retryDelay(m_lastTryCount.load(), delays))) {
            QV_LOG_INFO("%1 Events pulling given up after %2 tries: the session is closing", m_context.prefix(),
                        m_lastTryCount.load());
            return false;
        }
    }
    QV_LOG_INFO("%1 Events pulling finished in %2s to %3", m_context.prefix(), seconds(timer), archivePath);
    return true;
}

bool EventsItemFactory::unzipAndRemoveFile(const QString& archivePath, const QString& folder)
{
    QV_LOG_INFO("%1 Events unzip started to %2", m_context.prefix(), folder);
    QElapsedTimer timer;
    timer.start();
    Error error;
    if (!ZipArchive::extract(archivePath, folder, archiveLimits(), &error)) {
        QV_LOG_ERROR("%1 Fail unzip events -> %2", m_context.prefix(), error);
        return false;
    }
    QV_LOG_INFO("%1 Events unzip finished in %2s to %3", m_context.prefix(), seconds(timer), folder);
    QFile archive(archivePath);
    if (!archive.remove())
        QV_LOG_ERROR("%1 Failed to remove events file : %2 -> %3", m_context.prefix(), archivePath,
                     archive.errorString());
    return true;
}

EventsItemFactory::Containers EventsItemFactory::makeEventItemsFactoryFrom(const QString& folder,
                                                                           const QVariantMap& items)
{
    QV_LOG_VERBOSE("%1 Make EventItems started", m_context.prefix());
    const QMap<QString, QStringList> files =
        FileSystem::filesByDirectoryFromPath(folder, QStringLiteral("diff"), QStringLiteral("diffs"));
    QV_LOG_DEBUG("%1 diffs = %2", m_context.prefix(), files.size());
    Containers containers;
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        const qint64 version = ChangeFile::versionFromFiles(it.value());
        if (!items.contains(it.key())) {
            QV_LOG_ERROR("%1 Unable to find ItemID : %2", m_context.prefix(), it.key());
            continue;
        }
        QVariantMap record = items.value(it.key()).toMap();
        record.insert(kServerVersion, version);
        const qint64 local = localVersionOf(record);
        if (local >= version) {
            QV_LOG_ERROR("%1 ItemID %2 already up to date - skipped (LocalVersion:%3, ServerVersion:%4)",
                         m_context.prefix(), it.key(), local, version);
            continue;
        }
        const QString parentID = record.value(QStringLiteral("ParentID")).toString();
        std::shared_ptr<EventsContainer>& container = containers[parentID];
        if (!container && m_makeContainer)
            container = m_makeContainer(record.value(QStringLiteral("Type")).toLongLong(), parentID);
        if (!container) {
            containers.remove(parentID);
            QV_LOG_ERROR("%1 ItemID %2 of type %3 has no container - skipped", m_context.prefix(), it.key(),
                         record.value(QStringLiteral("Type")).toLongLong());
            continue;
        }
        container->addEventsItem(std::make_shared<EventsItem>(record, it.value(), m_context));
    }
    return containers;
}
