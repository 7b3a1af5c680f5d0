/*
 * Fetches an RSS feed on a timer or on request, picks the highest version above the running one
 * and hands it to a callback. checkForUpdates starts a request unless one is still pending,
 * finished reads the answer and newestUpdate parses it. The settings and the date of the last
 * check live in the user defaults, so the schedule carries over from one run to the next.
 */
#include "SoftwareUpdater.h"

#include "core/Log.h"
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

namespace {

constexpr int RequestTimeoutMs = 30'000;

// Turns "1.10.2" into 1, 10, 2. A part without leading digits counts as 0, so "1..2" gives 1, 0,
// 2.
QList<int> versionNumbers(const QString& version)
{
    QList<int> numbers;
    for (const QString& part : version.trimmed().split(u'.')) {
        // "2rc1" counts as 2: the leading digits.
        qsizetype digits = 0;
        while (digits < part.size() && part.at(digits).isDigit())
            ++digits;
        numbers.append(part.left(digits).toInt());
    }
    return numbers;
}

std::chrono::milliseconds interval()
{
    // Zero, negative or unreadable settings become one day, which keeps the timer from firing
    // without pause.
    const int days = std::max(1, UserDefaults::value(SoftwareUpdater::CheckIntervalKey, 1).toInt());
    return std::chrono::hours(24 * days);
}

} // namespace

SoftwareUpdater::SoftwareUpdater(QObject* parent)
    : QObject(parent)
{
    // Single-shot and restarted after each check, so a changed interval is read again for the next
    // wait.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        checkForUpdates();
        m_timer.start(interval());
    });
}

SoftwareUpdater::~SoftwareUpdater()
{
    // Aborting a running reply emits finished at once, so our slot still runs here, while the
    // members exist, and leaves at its error branch.
    if (m_reply)
        m_reply->abort();
}

void SoftwareUpdater::configure(const QString& feedURL, bool automaticChecks, int intervalDays)
{
    // At the start, on the GUI thread: the file's flush is left to the defaults' queue.
    UserDefaults::setValuesLater(
        {{FeedURLKey, feedURL}, {AutomaticChecksKey, automaticChecks}, {CheckIntervalKey, intervalDays}});
}

QUrl SoftwareUpdater::feedURL()
{
    return QUrl(UserDefaults::value(FeedURLKey).toString());
}

bool SoftwareUpdater::isAcceptedURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // A host name gives a null address, so besides "localhost" only a literal loopback address
    // passes.
    const QHostAddress address(url.host());
    return url.host() == u"localhost" || (!address.isNull() && address.isLoopback());
}

void SoftwareUpdater::startScheduledChecks(std::chrono::milliseconds delay)
{
    if (!UserDefaults::value(AutomaticChecksKey, false).toBool())
        return;
    const QDateTime last = UserDefaults::value(LastCheckKey).toDateTime();
    const QDateTime due = last.isValid() ? last.addMSecs(interval().count()) : QDateTime();
    const qint64 untilDue = due.isValid() ? QDateTime::currentDateTimeUtc().msecsTo(due) : 0;
    // With a delay of 10 seconds and a one-day interval, a check made 20 hours ago leaves 4 hours
    // to wait. One made 30 hours ago gives a negative value and no recorded check gives 0, so the
    // delay is used.
    m_timer.start(std::max<qint64>(delay.count(), untilDue));
}

void SoftwareUpdater::checkForUpdates()
{
    const QUrl url = feedURL();
    if (!isAcceptedURL(url)) {
        QV_LOG_WARN("[UPDATE] Feed address refused: %1", url.toString());
        return;
    }
    if (m_reply)
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    // Recorded before the answer arrives, so a failed request also counts as a check and the
    // schedule does not repeat it at the next start.
    UserDefaults::setValuesLater({{LastCheckKey, QDateTime::currentDateTimeUtc()}});
    QNetworkRequest request(url);
    request.setTransferTimeout(RequestTimeoutMs);
    // A redirection may not leave https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaximumFeedSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void SoftwareUpdater::finished(QNetworkReply* reply)
{
    // Deletion waits for the event loop because the reply is still emitting its signal. m_reply
    // then becomes null by itself, which lets the next check start.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        QV_LOG_INFO("[UPDATE] No update information: %1", reply->errorString());
        return;
    }
    const QByteArray feed = reply->read(MaximumFeedSize);
    const std::optional<Update> update = newestUpdate(feed, QCoreApplication::applicationVersion());
    if (!update) {
        QV_LOG_INFO("[UPDATE] %1 is up to date", QCoreApplication::applicationVersion());
        return;
    }
    QV_LOG_INFO("[UPDATE] Version %1 is available: %2", update->version, update->page.toString());
    if (m_updateFound)
        m_updateFound(*update);
}

std::optional<SoftwareUpdater::Update> SoftwareUpdater::newestUpdate(const QByteArray& feed,
                                                                     const QString& currentVersion)
{
    QXmlStreamReader xml(feed);
    std::optional<Update> newest;
    std::optional<Update> item;
    QString page;
    QString element;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            element = xml.name().toString();
            if (element == u"item") {
                item = Update{};
                page.clear();
            } else if (item && element == u"enclosure" && item->version.isEmpty()) {
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name() == u"version")
                        item->version = attribute.value().toString().trimmed();
                }
            }
            break;
        case QXmlStreamReader::Characters:
            if (!item)
                break;
            // Text can arrive in several pieces, so it is appended, and the link becomes a URL
            // only when the item ends.
            if (element == u"version")
                item->version += xml.text().toString().trimmed();
            else if (element == u"link")
                page += xml.text();
            else if (element == u"title")
                item->title += xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"item" && item) {
                item->page = QUrl(page.trimmed());
                item->title = item->title.trimmed();
                const bool usable = !item->version.isEmpty() && isAcceptedURL(item->page) &&
                                    compareVersions(item->version, currentVersion) > 0;
                if (usable && (!newest || compareVersions(item->version, newest->version) > 0))
                    newest = item;
                item.reset();
            }
            // Keeps the white space after a closing tag from being added to that element's text.
            element.clear();
            break;
        default:
            break;
        }
    }
    // A broken or cut-off feed gives nothing, even when complete items came before the error.
    if (xml.hasError())
        return std::nullopt;
    return newest;
}

int SoftwareUpdater::compareVersions(const QString& a, const QString& b)
{
    const QList<int> left = versionNumbers(a);
    const QList<int> right = versionNumbers(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // value() gives 0 past the end of a list, so "2" equals "2.0". "2.0rc1" equals it too and
        // is not newer.
        const int x = left.value(i);
        const int y = right.value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}
